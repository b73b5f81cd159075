// Sections (search for the name in brackets):
//   [TABLES]   the proportions of the three bikes and the three horses
//   [LOFTS]    rings along a curve in the yz plane, the round parts' meshes
//   [BIKES]    wheels, tank, seat, fairing, forks, exhaust and the rider in a one-piece suit
//   [HORSES]   body, neck, head, mane, tail, jointed legs and the jockey
//   [SHADOW]   the soft round shadow under a rider
#include "scenes/rider_models.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/picture_paint.h"
#include "scenes/scene_kit.h"

namespace rider_models {

namespace {

using pf::Color;
using pf::Engine;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::Vec3;
using kit::part;

// [TABLES]

constexpr std::array<BikeShape, kShapes> kBikeShapes = {{
    {1.45f, 0.66f, 0.95f, 1.15f, 1, 28},  // sport
    {1.5f, 0.8f, 1.1f, 1.35f, 0, 12},     // trail
    {1.8f, 0.7f, 0.8f, 1.25f, 0.6f, 4},   // cruiser
}};

constexpr std::array<HorseShape, kShapes> kHorseShapes = {{
    {1.6f, 1.7f, 0.7f, 0.95f},    // thoroughbred
    {1.75f, 1.95f, 0.85f, 0.9f},  // draught
    {1.3f, 1.4f, 0.62f, 0.8f},    // pony
}};

// [LOFTS]

// A ring across the curve: its centre on the yz plane, its half-width along x and its
// half-height across the curve.
struct Ring {
  float z, y, hw, hh;
};

// Rings joined into a skin, each turned to face along the curve, `shift` sideways. An arc
// short of a full turn leaves an open sheet (a saddle cloth), from `from` to `to` radians, 0
// along +x and a quarter turn across the curve's upper side. Generated meshes are drawn from
// both sides, so the sheet needs no back.
struct Loft {
  std::vector<Ring> rings;
  int sides;
  float shift = 0;
  float from = 0, to = 2 * pf::kPi;
};

void add_loft(pf::Mesh& m, const Loft& l) {
  const size_t n = l.rings.size(), across = static_cast<size_t>(l.sides) + 1;
  const auto first = static_cast<uint32_t>(m.positions.size());
  std::vector<Vec3> centres;
  for (size_t i = 0; i < n; ++i) {
    const Ring& a = l.rings[i > 0 ? i - 1 : 0];
    const Ring& b = l.rings[i + 1 < n ? i + 1 : i];
    float tz = b.z - a.z, ty = b.y - a.y, len = std::sqrt(tz * tz + ty * ty);
    if (len < 1e-6f) tz = 1, ty = 0, len = 1;
    // Across the curve, towards its upper side when it runs along +z.
    const float uz = -ty / len, uy = tz / len;
    const Ring& r = l.rings[i];
    centres.push_back({l.shift, r.y, r.z});
    for (size_t k = 0; k < across; ++k) {
      float t = l.from + (l.to - l.from) * static_cast<float>(k) / static_cast<float>(l.sides);
      float c = std::cos(t), s = std::sin(t);
      m.positions.push_back({l.shift + r.hw * c, r.y + uy * r.hh * s, r.z + uz * r.hh * s});
      m.normals.push_back({});
      m.uvs.push_back({static_cast<float>(k) / static_cast<float>(l.sides), static_cast<float>(i) / static_cast<float>(n - 1)});
    }
  }
  auto add = [&](uint32_t a, uint32_t b, uint32_t c, Vec3 axis) {
    Vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
    Vec3 face = pf::cross(pb - pa, pc - pa);
    if (face.length() < 1e-9f) return;  // a cell closing to a point
    // Outwards is away from the curve.
    if (pf::dot(face, (pa + pb + pc) * (1.0f / 3) - axis) < 0) {
      face = -face;
      std::swap(b, c);
    }
    for (uint32_t v : {a, b, c}) m.normals[v] = m.normals[v] + face;
    m.indices.insert(m.indices.end(), {a, b, c});
  };
  auto at = [&](size_t ring, size_t step) { return first + static_cast<uint32_t>(ring * across + step); };
  for (size_t i = 0; i + 1 < n; ++i) {
    Vec3 axis = (centres[i] + centres[i + 1]) * 0.5f;
    for (size_t k = 0; k < static_cast<size_t>(l.sides); ++k) {
      add(at(i, k), at(i, k + 1), at(i + 1, k + 1), axis);
      add(at(i, k), at(i + 1, k + 1), at(i + 1, k), axis);
    }
  }
  // A closed ring's first and last points are one place: one normal, so no seam shows.
  if (l.to - l.from > 2 * pf::kPi - 1e-3f)
    for (size_t i = 0; i < n; ++i) {
      Vec3 both = m.normals[at(i, 0)] + m.normals[at(i, across - 1)];
      m.normals[at(i, 0)] = m.normals[at(i, across - 1)] = both;
    }
  for (size_t v = first; v < m.normals.size(); ++v)
    m.normals[v] = m.normals[v].length() > 1e-9f ? m.normals[v].normalized() : Vec3::up();
}

// Lofts that never move apart, in one mesh: one draw for all of them.
std::shared_ptr<pf::Mesh> loft(GameObject& near, const std::string& name, const std::vector<Loft>& pieces) {
  return near.scene()->meshes().get(name, [&] {
    auto m = std::make_shared<pf::Mesh>();
    m->name = name;
    for (const Loft& l : pieces) add_loft(*m, l);
    return m;
  });
}

std::shared_ptr<pf::Mesh> loft(GameObject& near, const std::string& name, const std::vector<Ring>& rings, int sides,
                               float from = 0, float to = 2 * pf::kPi) {
  return loft(near, name, std::vector<Loft>{{rings, sides, 0, from, to}});
}

GameObject& mesh_part(Engine& e, const char* name, std::shared_ptr<pf::Mesh> mesh, const Mat& m, Vec3 pos,
                      GameObject& parent, Vec3 euler = {}) {
  GameObject& o = e.create_object(name, &parent);
  o.transform().set_local_position(pos);
  o.transform().set_local_euler_angles(euler);
  auto& r = o.add<pf::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = m;
  return o;
}

GameObject& pivot(Engine& e, const char* name, Vec3 pos, GameObject& parent, Vec3 euler = {}) {
  GameObject& o = e.create_object(name, &parent);
  o.transform().set_local_position(pos);
  o.transform().set_local_euler_angles(euler);
  return o;
}

// A round primitive (capsule or cylinder) from one point to another, `thick` across.
GameObject& limb(Engine& e, const char* name, PrimitiveMesh mesh, const Mat& m, Vec3 from, Vec3 to, float thick,
                 GameObject& parent) {
  Vec3 d = to - from;
  float len = d.length();
  Vec3 n = len > 1e-6f ? d * (1 / len) : Vec3::up();
  float pitch = std::acos(std::clamp(n.y, -1.0f, 1.0f)) * pf::kRad2Deg;
  float yaw = std::atan2(n.x, n.z) * pf::kRad2Deg;
  // Capsules' round ends overlap the joints; cylinders end flush.
  float half = mesh == PrimitiveMesh::capsule ? len / 2 + thick * 0.3f : len / 2;
  return part(e, name, mesh, m, (from + to) * 0.5f, {thick, half, thick}, &parent, {pitch, yaw, 0});
}

// [BIKES]

// A wheel: a pivot on the axle that the bike rolls about its x axis, with tyre, rim, hub and
// spokes that show it turning.
GameObject& wheel(Engine& e, const char* name, float diameter, float z, GameObject& body, const BikePaint& p) {
  GameObject& w = pivot(e, name, {0, diameter / 2, z}, body);
  part(e, "Tyre", PrimitiveMesh::cylinder, p.tyre, {}, {diameter, 0.075f, diameter}, &w, {0, 0, 90});
  part(e, "Rim", PrimitiveMesh::cylinder, p.rim, {}, {diameter * 0.7f, 0.082f, diameter * 0.7f}, &w, {0, 0, 90});
  part(e, "Hub", PrimitiveMesh::cylinder, p.chrome, {}, {diameter * 0.2f, 0.1f, diameter * 0.2f}, &w, {0, 0, 90});
  for (int k = 0; k < 3; ++k)
    part(e, "Spoke", PrimitiveMesh::box, p.chrome, {}, {0.17f, diameter * 0.66f, 0.04f}, &w,
         {static_cast<float>(k) * 60, 0, 0});
  return w;
}

// The rider, in its own axes (leaning forward): suit and helmet make up "Rider", the group a
// skin dresses; visor, gloves and boots lean with it in "RiderGear" beside it. Hands reach the
// grips and feet the pegs wherever the bike has them.
GameObject& bike_rider(Engine& e, GameObject& body, const BikeShape& s, const RiderPaint& p) {
  float half = s.wheelbase / 2, r = s.wheel / 2;
  Vec3 seat{0, s.seat_height + 0.02f, -half * 0.3f};
  GameObject& figure = pivot(e, "Rider", seat, body, {s.lean, 0, 0});
  GameObject& gear = pivot(e, "RiderGear", seat, body, {s.lean, 0, 0});
  pf::Quat back = pf::Quat::euler({s.lean, 0, 0}).inverse();
  auto local = [&](Vec3 on_bike) { return back * (on_bike - seat); };
  const Vec3 upright{-s.lean, 0, 0};  // a part that keeps level while the body leans

  part(e, "Torso", PrimitiveMesh::capsule, p.suit, {0, 0.36f, 0}, {0.36f, 0.27f, 0.26f}, &figure);
  Vec3 head{0, 0.82f, 0.03f};
  part(e, "Helmet", PrimitiveMesh::sphere, p.helmet, head, {0.31f, 0.31f, 0.33f}, &figure);
  part(e, "HelmetStripe", PrimitiveMesh::sphere, p.suit, head + Vec3{0, 0.02f, 0}, {0.08f, 0.32f, 0.34f}, &figure);
  part(e, "Visor", PrimitiveMesh::sphere, p.visor, head + back * Vec3{0, 0.01f, 0.12f}, {0.25f, 0.14f, 0.15f}, &gear,
       upright);
  for (float side : {-1.0f, 1.0f}) {
    Vec3 shoulder{0.19f * side, 0.56f, 0.02f};
    Vec3 grip = local({0.3f * side, s.bar_height + 0.02f, half - 0.2f});
    Vec3 elbow = (shoulder + grip) * 0.5f + Vec3{0.07f * side, -0.06f, 0};
    limb(e, "Arm", PrimitiveMesh::capsule, p.suit, shoulder, elbow, 0.12f, figure);
    limb(e, "Forearm", PrimitiveMesh::capsule, p.suit, elbow, grip, 0.1f, figure);
    part(e, "Glove", PrimitiveMesh::sphere, p.glove, grip, {0.1f, 0.1f, 0.1f}, &gear);
    Vec3 hip{0.13f * side, 0.06f, 0};
    Vec3 knee = local({0.21f * side, s.seat_height - 0.02f, seat.z + 0.36f});
    Vec3 peg = local({0.18f * side, r + 0.1f, seat.z + 0.08f});
    limb(e, "Thigh", PrimitiveMesh::capsule, p.suit, hip, knee, 0.16f, figure);
    limb(e, "Shin", PrimitiveMesh::capsule, p.suit, knee, peg, 0.13f, figure);
    part(e, "Boot", PrimitiveMesh::box, p.glove, peg + back * Vec3{0, 0, 0.05f}, {0.11f, 0.12f, 0.24f}, &gear, upright);
  }
  return figure;
}

}  // namespace

const BikeShape& bike_shape(int shape) { return kBikeShapes[static_cast<size_t>(std::clamp(shape, 0, kShapes - 1))]; }
const HorseShape& horse_shape(int shape) { return kHorseShapes[static_cast<size_t>(std::clamp(shape, 0, kShapes - 1))]; }

BikePaint bike_paint(pf::Scene& sc, Mat paint) {
  return {std::move(paint),
          kit::material(sc, "RiderTyre", Color::rgb(26, 26, 29)),
          kit::material(sc, "RiderSteel", Color::rgb(176, 180, 190)),
          kit::material(sc, "RiderChrome", Color::rgb(222, 224, 232)),
          kit::material(sc, "RiderEngine", Color::rgb(70, 72, 80)),
          kit::material(sc, "RiderSeat", Color::rgb(40, 32, 28)),
          kit::material(sc, "RiderHeadlight", Color::rgb(255, 240, 170)),
          kit::material(sc, "RiderTailLight", Color::rgb(230, 30, 30))};
}

RiderPaint rider_paint(pf::Scene& sc, Mat suit, Mat helmet) {
  return {std::move(suit), std::move(helmet), kit::material(sc, "RiderVisor", Color::rgb(30, 36, 52)),
          kit::material(sc, "RiderGlove", Color::rgb(34, 34, 38))};
}

HorsePaint horse_paint(pf::Scene& sc, Mat coat, Mat mane, Mat cloth) {
  return {std::move(coat), std::move(mane), kit::material(sc, "HorseHoof", Color::rgb(48, 40, 36)),
          kit::material(sc, "HorseTack", Color::rgb(96, 56, 30)), std::move(cloth),
          kit::material(sc, "HorseEye", Color::rgb(16, 12, 10))};
}

JockeyPaint jockey_paint(pf::Scene& sc, Mat silks, Mat cap) {
  return {std::move(silks), std::move(cap), kit::material(sc, "JockeyBreeches", Color::rgb(240, 238, 230)),
          kit::material(sc, "RiderGlove", Color::rgb(34, 34, 38)),
          kit::material(sc, "RiderSkinTone", Color::rgb(226, 186, 152))};
}

Bike bike(Engine& e, GameObject& body, int shape, const BikePaint& p, const RiderPaint* rider, bool smoke) {
  const BikeShape& s = bike_shape(shape);
  const std::string tag = std::to_string(std::clamp(shape, 0, kShapes - 1));
  float r = s.wheel / 2, half = s.wheelbase / 2;
  Bike out;
  out.front = &wheel(e, "FrontWheel", s.wheel, half, body, p);  // child 0 of the body
  out.rear = &wheel(e, "RearWheel", s.wheel, -half, body, p);   // child 1
  if (smoke) out.smoke = &pivot(e, "ExhaustSmoke", {0.22f, r + 0.05f, -half - 0.15f}, body, {-60, 0, 0});

  // The frame from the steering head to the swing-arm pivot, the arm out to the rear axle.
  Vec3 head{0, s.bar_height - 0.12f, half - 0.22f}, swing{0, r + 0.1f, -0.15f};
  limb(e, "Frame", PrimitiveMesh::cylinder, p.paint, head, swing + Vec3{0, 0.12f, 0}, 0.12f, body);
  for (float side : {-1.0f, 1.0f})
    limb(e, "SwingArm", PrimitiveMesh::cylinder, p.rim, swing + Vec3{0.1f * side, 0, 0}, {0.1f * side, r, -half}, 0.06f,
         body);
  part(e, "Engine", PrimitiveMesh::box, p.engine, {0, r + 0.12f, 0.06f}, {0.3f, 0.3f, 0.46f}, &body);
  part(e, "Cylinders", PrimitiveMesh::cylinder, p.rim, {0, r + 0.3f, 0.16f}, {0.26f, 0.1f, 0.26f}, &body, {-20, 0, 0});

  // Tank, seat and tail: one smooth line from the steering head to the tail light. The
  // painted shell (tank, tail and any fairing) is one mesh.
  float top = s.seat_height, f = s.fairing, nose = s.bar_height - 0.2f;
  std::vector<Loft> shell = {{{{half * 0.72f, top + 0.02f, 0, 0},
                               {half * 0.68f, top + 0.02f, 0.12f, 0.1f},
                               {half * 0.52f, top + 0.01f, 0.2f, 0.15f},
                               {half * 0.3f, top - 0.01f, 0.21f, 0.15f},
                               {half * 0.1f, top - 0.03f, 0.16f, 0.11f},
                               {half * 0.02f, top - 0.04f, 0.11f, 0.06f},
                               {0, top - 0.04f, 0, 0}},
                              12},
                             {{{-half * 0.45f, top - 0.04f, 0, 0},
                               {-half * 0.48f, top - 0.04f, 0.15f, 0.07f},
                               {-half * 0.8f, top + 0.02f, 0.12f, 0.06f},
                               {-half - 0.08f, top + 0.07f, 0.07f, 0.04f},
                               {-half - 0.1f, top + 0.07f, 0, 0}},
                              10}};
  // A fairing: a nose cone round the lamp, open behind the bars.
  if (f > 0)
    shell.push_back({{{half + 0.12f, nose, 0, 0},
                      {half + 0.1f, nose + 0.01f, 0.15f, 0.14f * f + 0.04f},
                      {half - 0.04f, nose + 0.03f, 0.25f, 0.24f * f + 0.05f},
                      {half - 0.26f, nose - 0.02f, 0.24f, 0.26f * f + 0.05f}},
                     12,
                     0,
                     -0.6f,
                     pf::kPi + 0.6f});
  mesh_part(e, "Shell", loft(body, "BikeShell" + tag, shell), p.paint, {}, body);
  mesh_part(e, "Seat",
            loft(body, "BikeSeat" + tag,
                 {{half * 0.08f, top, 0, 0},
                  {half * 0.05f, top, 0.13f, 0.05f},
                  {-half * 0.3f, top + 0.01f, 0.16f, 0.06f},
                  {-half * 0.62f, top + 0.04f, 0.13f, 0.05f},
                  {-half * 0.66f, top + 0.04f, 0, 0}},
                 10),
            p.seat, {}, body);
  part(e, "TailLight", PrimitiveMesh::box, p.tail_light, {0, top + 0.08f, -half - 0.1f}, {0.14f, 0.05f, 0.04f}, &body,
       {-12, 0, 0});

  // Forks from the steering head to the front axle, bars on top, the lamp in front.
  for (float side : {-1.0f, 1.0f})
    limb(e, "Fork", PrimitiveMesh::cylinder, p.chrome, {0.1f * side, s.bar_height - 0.06f, half - 0.2f},
         {0.1f * side, r, half}, 0.055f, body);
  part(e, "Handlebar", PrimitiveMesh::cylinder, p.rim, {0, s.bar_height, half - 0.2f}, {0.045f, 0.34f, 0.045f}, &body,
       {0, 0, 90});
  for (float side : {-1.0f, 1.0f})
    part(e, "Grip", PrimitiveMesh::cylinder, p.tyre, {0.3f * side, s.bar_height, half - 0.2f}, {0.06f, 0.06f, 0.06f},
         &body, {0, 0, 90});
  part(e, "Headlight", PrimitiveMesh::sphere, p.lamp, {0, s.bar_height - 0.22f, half + 0.04f}, {0.19f, 0.19f, 0.12f},
       &body);
  if (f > 0) {
    part(e, "Screen", PrimitiveMesh::sphere, rider ? rider->visor : p.tyre,
         {0, nose + 0.24f * f + 0.1f, half - 0.1f}, {0.34f, 0.05f, 0.3f}, &body, {-35, 0, 0});
  } else {
    part(e, "Fender", PrimitiveMesh::box, p.paint, {0, s.wheel + 0.05f, half + 0.05f}, {0.2f, 0.04f, 0.6f}, &body,
         {-10, 0, 0});
    part(e, "NumberPlate", PrimitiveMesh::box, p.paint, {0, s.bar_height - 0.16f, half - 0.1f}, {0.3f, 0.24f, 0.03f},
         &body, {-20, 0, 0});
  }
  // The pipe from the engine back to the silencer under the tail.
  Vec3 bend{0.17f, r + 0.02f, 0.1f}, can{0.22f, r + 0.14f, -half * 0.55f}, end{0.23f, r + 0.22f, -half - 0.05f};
  limb(e, "Exhaust", PrimitiveMesh::cylinder, p.chrome, {0.1f, r + 0.15f, 0.3f}, bend, 0.06f, body);
  limb(e, "Exhaust", PrimitiveMesh::cylinder, p.chrome, bend, can, 0.06f, body);
  limb(e, "Silencer", PrimitiveMesh::capsule, p.chrome, can, end, 0.14f, body);

  if (rider) out.rider = out.suit = &bike_rider(e, body, s, *rider);
  return out;
}

// [HORSES]

namespace {

// A leg from the hip pivot: upper leg to the joint, then the joint's pivot with the lower leg
// and hoof, which bends. `fore` legs have a slim forearm and a knee; hind legs a deep thigh and
// a hock.
void horse_leg(Engine& e, Horse& out, size_t i, Vec3 hip, float k, const std::string& tag, const HorsePaint& p) {
  static constexpr const char* kNames[4] = {"LegFL", "LegFR", "LegHL", "LegHR"};
  const bool fore = i < 2;
  const float length = hip.y, joint = length * (fore ? 0.47f : 0.52f), hoof_h = 0.1f * k;
  GameObject& leg = pivot(e, kNames[i], hip, *out.coat);
  float top_w = fore ? 0.1f : 0.11f, top_d = fore ? 0.13f : 0.2f;
  mesh_part(e, "Upper",
            loft(leg, std::string(fore ? "HorseForearm" : "HorseThigh") + tag,
                 {{0, 0.14f, 0, 0},
                  {0, 0.12f, top_w * k, top_d * k},
                  {fore ? 0.01f : -0.03f, -(length - joint) * 0.45f, top_w * 0.85f * k, top_d * 0.85f * k},
                  {0, -(length - joint), 0.055f * k, 0.065f * k},
                  {0, -(length - joint) - 0.03f * k, 0, 0}},
                 10),
            p.coat, {}, leg);
  GameObject& knee = pivot(e, "Knee", {0, -(length - joint), 0}, leg);
  float lower = joint - hoof_h;
  mesh_part(e, "Lower",
            loft(knee, "HorseCannon" + tag,
                 {{0, 0.03f * k, 0, 0},
                  {0, 0.02f * k, 0.05f * k, 0.06f * k},
                  {0, -lower * 0.55f, 0.04f * k, 0.045f * k},
                  {0, -lower * 0.85f, 0.05f * k, 0.058f * k},
                  {0.0f, -lower, 0.045f * k, 0.05f * k},
                  {0.0f, -lower - 0.02f * k, 0, 0}},
                 8),
            p.coat, {}, knee);
  mesh_part(e, "Hoof",
            loft(knee, "HorseHoof" + tag,
                 {{0.01f, -lower + 0.01f, 0, 0},
                  {0.01f, -lower, 0.05f * k, 0.055f * k},
                  {0.02f, -lower - hoof_h * 0.6f, 0.062f * k, 0.07f * k},
                  {0.025f, -joint, 0.066f * k, 0.076f * k},
                  {0.025f, -joint, 0, 0}},
                 10),
            p.hoof, {}, knee);
  out.legs[i] = &leg;
  out.knees[i] = &knee;
}

// A point on the neck's crest line, `t` from its root (0) to the poll (1).
struct Neck {
  Vec3 root, poll;
  float depth0, depth1;
  Vec3 at(float t) const {
    Vec3 p = pf::lerp(root, poll, t);
    p.z -= 0.08f * std::sin(t * pf::kPi) * (poll.y - root.y);  // the crest arches back
    return p;
  }
  float depth(float t) const { return depth0 + (depth1 - depth0) * t; }
};

}  // namespace

Horse horse(Engine& e, GameObject& root, int shape, const HorsePaint& p, const JockeyPaint& j) {
  const HorseShape& s = horse_shape(shape);
  const std::string tag = std::to_string(std::clamp(shape, 0, kShapes - 1));
  const float half = s.length / 2, g = s.girth / 2, k = s.height / 1.6f;
  const float centre = s.height - g;  // of the body: the legs reach up into it
  Horse out;
  out.body = &pivot(e, "Body", {}, root);
  out.coat = &pivot(e, "Coat", {}, *out.body);

  // The body: round rump, belly a little slimmer than the deep chest, narrower than it is deep.
  constexpr float w = 0.8f;
  struct Slice {
    float z, y, hw, hh;
  };
  static constexpr Slice kBody[] = {{-1.13f, 0.3f, 0, 0},       {-1.1f, 0.28f, 0.42f, 0.46f}, {-1.0f, 0.2f, 0.72f, 0.8f},
                                    {-0.82f, 0.13f, 0.86f, 0.93f}, {-0.55f, 0.06f, 0.84f, 0.96f}, {-0.2f, 0.0f, 0.76f, 0.95f},
                                    {0.15f, 0.0f, 0.8f, 0.99f},    {0.45f, 0.05f, 0.88f, 1.0f},   {0.75f, 0.12f, 0.86f, 0.94f},
                                    {0.98f, 0.2f, 0.66f, 0.78f},   {1.1f, 0.26f, 0.36f, 0.46f},   {1.13f, 0.28f, 0, 0}};
  std::vector<Ring> body;
  for (const Slice& c : kBody) body.push_back({c.z * half, centre + c.y * g, c.hw * g * w, c.hh * g});

  // The neck rises forward from the chest to the poll; the head hangs from the poll to the
  // muzzle.
  Neck neck{{0, s.height - 0.1f * k, half * 0.78f}, {0, s.height + 0.72f * s.neck, half * 0.78f + 0.5f * s.neck},
            0.62f * g, 0.3f * g};
  std::vector<Ring> neck_rings = {{neck.root.z - 0.04f, neck.root.y - 0.04f, 0, 0}};
  for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
    Vec3 c = neck.at(t);
    neck_rings.push_back({c.z, c.y, (0.5f - 0.22f * t) * g, neck.depth(t)});
  }
  Vec3 last = neck.at(1);
  neck_rings.push_back({last.z + 0.03f, last.y + 0.04f, 0, 0});

  const float head_len = 0.62f * s.neck;
  const Vec3 down{0, -0.8f, 0.6f};  // the head's line, poll to muzzle
  auto along = [&](float t) { return neck.poll + down * (head_len * t); };
  std::vector<Ring> head_rings;
  static constexpr float kHead[][3] = {{-0.06f, 0, 0},      {0.0f, 0.11f, 0.13f}, {0.25f, 0.12f, 0.17f}, {0.55f, 0.09f, 0.11f},
                                       {0.88f, 0.085f, 0.1f}, {1.0f, 0.06f, 0.075f}, {1.04f, 0, 0}};
  for (const auto& h : kHead) {
    Vec3 c = along(h[0]);
    head_rings.push_back({c.z, c.y, h[1] * k, h[2] * k});
  }
  // Body, neck, head and ears never move apart: one mesh.
  std::vector<Loft> figure = {{body, 14}, {neck_rings, 12}, {head_rings, 12}};
  for (float side : {-1.0f, 1.0f}) {
    Vec3 base = neck.poll + Vec3{0.06f * side * k, 0.06f * k, -0.02f};
    figure.push_back({{{base.z, base.y - 0.02f, 0, 0},
                       {base.z, base.y, 0.03f * k, 0.035f * k},
                       {base.z + 0.02f, base.y + 0.13f * k, 0, 0}},
                      6,
                      base.x});
  }
  mesh_part(e, "Figure", loft(*out.coat, "HorseFigure" + tag, figure), p.coat, {}, *out.coat);
  for (float side : {-1.0f, 1.0f}) {
    part(e, "Eye", PrimitiveMesh::sphere, p.eye, along(0.22f) + Vec3{0.115f * side * k, 0.02f, 0}, {0.05f, 0.05f, 0.05f},
         out.body);
  }
  part(e, "Nostril", PrimitiveMesh::sphere, p.hoof, along(0.99f), {0.1f * k, 0.05f * k, 0.04f}, out.body, {-53, 0, 0});

  // Mane along the crest, a forelock at the poll, and a full tail from the dock.
  std::vector<Ring> mane;
  for (float t : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
    Vec3 c = neck.at(t);
    mane.push_back({c.z - neck.depth(t) * 0.78f, c.y + neck.depth(t) * 0.5f, (0.035f + 0.015f * t) * k,
                    t == 0.0f || t == 1.0f ? 0.0f : 0.08f * k});
  }
  part(e, "Forelock", PrimitiveMesh::sphere, p.mane, along(0.05f) + Vec3{0, 0.02f, 0.06f}, {0.1f * k, 0.08f * k, 0.14f * k},
       out.body, {40, 0, 0});
  Vec3 dock{0, centre + 0.62f * g, -half * 1.06f};
  std::vector<Ring> tail;
  static constexpr float kTail[][4] = {{0, 0, 0, 0},          {0.02f, -0.02f, 0.05f, 0.05f}, {-0.1f, -0.12f, 0.065f, 0.065f},
                                       {-0.18f, -0.35f, 0.09f, 0.08f}, {-0.2f, -0.62f, 0.095f, 0.085f}, {-0.17f, -0.88f, 0.06f, 0.06f},
                                       {-0.15f, -0.95f, 0, 0}};
  for (const auto& t : kTail) tail.push_back({dock.z + t[0] * k, dock.y + t[1] * k, t[2] * k, t[3] * k});
  mesh_part(e, "Hair", loft(*out.body, "HorseHair" + tag, {{mane, 6}, {tail, 8}}), p.mane, {}, *out.body);

  // Saddle cloth over the back, the saddle on it, a noseband.
  std::vector<Ring> cloth;
  for (float z : {-0.28f, 0.16f}) cloth.push_back({z * half, centre, 0.8f * g * w * 1.06f, 0.98f * g * 1.04f});
  mesh_part(e, "SaddleCloth", loft(*out.body, "HorseCloth" + tag, cloth, 10, -0.08f * pf::kPi, 1.08f * pf::kPi), p.cloth,
            {}, *out.body);
  part(e, "Saddle", PrimitiveMesh::sphere, p.tack, {0, s.height + 0.01f, -0.04f}, {g * 0.95f, 0.12f, 0.5f}, out.body);
  part(e, "Bridle", PrimitiveMesh::box, p.tack, along(0.75f), {0.19f * k, 0.04f, 0.16f * k}, out.body, {-53, 0, 0});

  // Legs: front left, front right, hind left, hind right, as the gait expects them.
  float spread = 0.48f * g * w;
  for (size_t i = 0; i < 4; ++i)
    horse_leg(e, out, i, {(i % 2 == 0 ? -spread : spread), centre, (i < 2 ? 0.72f : -0.72f) * half}, k, tag, p);

  // The jockey on the saddle: crouched over the withers, knees bent up, hands at the neck.
  Vec3 seat{0, s.height + 0.05f, -0.04f};
  GameObject& jockey = pivot(e, "Jockey", seat, *out.body);
  auto local = [&](Vec3 on_horse) { return on_horse - seat; };
  Vec3 hips{0, 0.1f, -0.06f}, shoulders{0, 0.5f, 0.2f};
  limb(e, "Torso", PrimitiveMesh::capsule, j.silks, hips, shoulders, 0.32f, jockey);
  part(e, "Head", PrimitiveMesh::sphere, j.face, {0, 0.67f, 0.31f}, {0.2f, 0.21f, 0.2f}, &jockey);
  part(e, "Cap", PrimitiveMesh::sphere, j.cap, {0, 0.72f, 0.29f}, {0.23f, 0.17f, 0.25f}, &jockey);
  part(e, "CapPeak", PrimitiveMesh::box, j.cap, {0, 0.7f, 0.43f}, {0.17f, 0.025f, 0.1f}, &jockey, {-10, 0, 0});
  for (float side : {-1.0f, 1.0f}) {
    Vec3 hip{0.13f * side, 0.07f, -0.04f}, knee{(g * w + 0.06f) * side, 0.02f, 0.3f},
        foot{(g * w + 0.1f) * side, -0.36f, 0.08f};
    limb(e, "Leg", PrimitiveMesh::capsule, j.breeches, hip, knee, 0.15f, jockey);
    limb(e, "Shin", PrimitiveMesh::capsule, j.boot, knee, foot, 0.12f, jockey);
    part(e, "Boot", PrimitiveMesh::box, j.boot, foot + Vec3{0, -0.02f, 0.05f}, {0.1f, 0.1f, 0.2f}, &jockey);
    Vec3 shoulder{0.17f * side, 0.46f, 0.18f};
    Vec3 hand = local(neck.at(0.3f) + Vec3{0.09f * side, neck.depth(0.3f) * 0.2f, -0.1f});
    Vec3 elbow = (shoulder + hand) * 0.5f + Vec3{0.06f * side, -0.1f, 0};
    limb(e, "Arm", PrimitiveMesh::capsule, j.silks, shoulder, elbow, 0.11f, jockey);
    limb(e, "Forearm", PrimitiveMesh::capsule, j.silks, elbow, hand, 0.095f, jockey);
    part(e, "Hand", PrimitiveMesh::sphere, j.boot, hand, {0.085f, 0.085f, 0.085f}, &jockey);
  }
  out.jockey = &jockey;
  return out;
}

// [SHADOW]

namespace {

GameObject& shadow(Engine& e, GameObject& root, float length, float width, float alpha) {
  if (!e.textures().find("RiderShadow"))
    e.textures().add("RiderShadow", paint::picture(64, 64, [](float x, float y) {
                       // Dark in the middle, fading smoothly to nothing at the rim.
                       float d = std::clamp(1 - (x * x + y * y), 0.0f, 1.0f);
                       return Color{1, 1, 1, d * d * (3 - 2 * d)};
                     }));
  auto m = kit::material(*root.scene(), "RiderShadow", Color{0, 0, 0, alpha}, "RiderShadow");
  m->unlit = true;
  // A quad faces -z; laid flat it faces the sky, a little above the ground.
  return part(e, "Shadow", PrimitiveMesh::quad, m, {0, 0.03f, 0}, {width, length, 1}, &root, {90, 0, 0});
}

}  // namespace

GameObject& bike_shadow(Engine& e, GameObject& root, int shape, float alpha) {
  return shadow(e, root, bike_shape(shape).wheelbase + 0.8f, 0.8f, alpha);
}

GameObject& horse_shadow(Engine& e, GameObject& root, int shape, float alpha) {
  const HorseShape& s = horse_shape(shape);
  return shadow(e, root, s.length * 1.6f, s.girth * 1.5f, alpha);
}

}  // namespace rider_models
