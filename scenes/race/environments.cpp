// The race world's environments.
//
// Sections (search for the name in brackets):
//   [PICTURES]  procedural textures: road surfaces, kerbs, ground, facades, chequer
//   [LOOKS]     materials and skies per environment
//   [SHARED]    ground, sun and air of each environment
//   [LINING]    what stands beside a route: streets and buildings, dunes, cacti and palms,
//               snow banks and firs, jungle trees
//   [TREES]     the shapes trees take: broadleaf, cypress, fir, palm
//   [BUILDINGS] what is drawn on a city block: tanks, setbacks, shops, crowns and masts
//   [CITY]      the city's day, snow and night looks with their controls, and its searchlights
//               over the opening straight
//   [BUILDERS]  what the track builder calls: materials, route strips, an environment, a
//               route's lining
#include "scenes/race/environments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "frontend/choice_row.h"
#include "platform/physics/physics.h"
#include "riders/follow_cameras.h"
#include "scenery/environment_look.h"
#include "scenery/scenery_effects.h"
#include "scenes/front_look.h"
#include "scenes/picture_paint.h"
#include "scenes/scene_kit.h"

namespace race {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;
using pf::SceneBuilder;
using pf::Vec3;

namespace {

// [PICTURES]

// A plain blend: std::lerp's care for exact ends costs a tenth of the race's load here.
float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float noise01(int x, int y, uint32_t seed) {
  return static_cast<float>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xffff) / 65535.0f;
}
// Smooth value noise that wraps every `period` pixels, so textures tile. Pictures are painted
// from their corner, so x and y are never negative, and the cast is the floor.
float smooth_noise(float x, float y, int period, uint32_t seed) {
  int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto wrap = [period](int i) { return ((i % period) + period) % period; };
  const int i0 = wrap(x0), i1 = wrap(x0 + 1), j0 = wrap(y0), j1 = wrap(y0 + 1);
  auto s = [](float t) { return t * t * (3 - 2 * t); };
  float a = noise01(i0, j0, seed), b = noise01(i1, j0, seed), c = noise01(i0, j1, seed), d = noise01(i1, j1, seed);
  return lerp(lerp(a, b, s(fx)), lerp(c, d, s(fx)), s(fy));
}

Color mix(Color a, Color b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), 1};
}

// An opaque picture of the library, painted once: `px`(x, y) colours it by pixel.
template <class Px>
void make_texture(pf::TextureLibrary& lib, const std::string& name, int w, int h, const Px& px) {
  if (lib.find(name)) return;
  lib.add(name, paint::pixels(w, h, [&](int x, int y) {
            Color c = px(x, y);
            c.a = 1;
            return c;
          }));
}

// Grainy ground: two colours mixed by two octaves of noise.
void grain(pf::TextureLibrary& lib, const std::string& name, Color a, Color b, uint32_t seed) {
  make_texture(lib, name, 64, 64, [=](int x, int y) {
    // 64 pixels divided by 8 make 8 cells, the same as the period, so the broad octave tiles at
    // the picture's edges. The two weights add up to 1, which keeps n within 0..1 for mix.
    float n = 0.65f * smooth_noise(static_cast<float>(x) / 8, static_cast<float>(y) / 8, 8, seed) +
              0.35f * noise01(x, y, seed + 1);
    return mix(a, b, n);
  });
}

// A road surface; u runs across the track (0 left kerb, 1 right kerb), v along it.
void road_surface(pf::TextureLibrary& lib, const std::string& name, Color base, Color speck, Color line, bool dashes, bool ruts, uint32_t seed) {
  make_texture(lib, name, 64, 128, [=](int x, int y) {
    // A cell is 4 pixels here and the period 16 cells, so the broad noise repeats every 64 pixels:
    // once across the picture and twice along its 128 rows. Both ends still join when the road
    // repeats it.
    float n = 0.7f * smooth_noise(static_cast<float>(x) / 4, static_cast<float>(y) / 4, 16, seed) +
              0.3f * noise01(x, y, seed + 3);
    Color c = mix(base, speck, n * 0.8f);
    if (ruts) {  // two worn lanes where the wheels and hooves run
      for (float lane : {0.3f, 0.7f}) {
        // The wear is strongest at the lane's centre and fades to nothing at 0.06 of the road's
        // width. Column 18 lies at 0.281, which is 0.019 from the left lane, so it takes about
        // 0.31 of the speck colour.
        float d = std::fabs(static_cast<float>(x) / 64 - lane);
        if (d < 0.06f) c = mix(c, speck, 0.45f * (1 - d / 0.06f));
      }
    }
    // The two middle columns carry the centre line: 36 painted rows, then 28 bare ones, twice in
    // the picture's length. Lines are set after the noise and the ruts, so neither tints them.
    if (dashes && x >= 31 && x <= 32 && (y % 64) < 36) c = line;
    if (x <= 1 || x >= 62) c = line;  // edge lines
    return c;
  });
}

// The roads, kerbs and lines.
void make_road_pictures(pf::TextureLibrary& lib) {
  // City roads in the three looks.
  road_surface(lib, "RaceAsphalt", Color::rgb(62, 64, 70), Color::rgb(92, 94, 100), Color::rgb(235, 235, 225), true, false, 11);
  road_surface(lib, "RaceAsphaltSnow", Color::rgb(150, 156, 166), Color::rgb(225, 230, 238), Color::rgb(240, 240, 245), true,
               true, 12);
  road_surface(lib, "RaceAsphaltNight", Color::rgb(30, 32, 40), Color::rgb(48, 50, 60), Color::rgb(230, 200, 90), true, false,
               13);
  road_surface(lib, "RaceSandTrack", Color::rgb(196, 160, 112), Color::rgb(170, 132, 88), Color::rgb(222, 196, 150), false,
               true, 14);
  road_surface(lib, "RaceSnowTrack", Color::rgb(214, 224, 236), Color::rgb(176, 190, 210), Color::rgb(236, 242, 250), false,
               true, 15);
  road_surface(lib, "RaceJungleTrack", Color::rgb(110, 82, 54), Color::rgb(84, 62, 40), Color::rgb(130, 100, 66), false, true,
               16);
  // Kerb stones: red and white blocks along the route.
  make_texture(lib, "RaceKerb", 8, 64, [](int, int y) {
    return (y / 16) % 2 ? Color::rgb(200, 40, 40) : Color::rgb(240, 240, 240);
  });
  make_texture(lib, "RaceRope", 8, 64, [](int, int y) {
    return (y / 16) % 2 ? Color::rgb(30, 90, 170) : Color::rgb(240, 240, 240);
  });
  make_texture(lib, "RaceChequer", 32, 32, [](int x, int y) {
    return ((x / 8) + (y / 8)) % 2 ? Color::rgb(20, 20, 22) : Color::rgb(245, 245, 245);
  });
  make_texture(lib, "RacePavement", 32, 32, [](int x, int y) {
    Color c = mix(Color::rgb(170, 170, 166), Color::rgb(190, 190, 186), noise01(x / 4, y / 4, 21));
    if (x % 16 == 0 || y % 16 == 0) c = Color::rgb(130, 130, 128);
    return c;
  });
}

// The grounds and the facades.
void make_ground_pictures(pf::TextureLibrary& lib) {
  grain(lib, "RaceGrass", Color::rgb(78, 140, 60), Color::rgb(110, 170, 72), 31);
  grain(lib, "RaceGrassSnow", Color::rgb(225, 232, 240), Color::rgb(200, 210, 222), 32);
  grain(lib, "RaceGrassNight", Color::rgb(30, 60, 34), Color::rgb(44, 78, 44), 33);
  grain(lib, "RaceSand", Color::rgb(226, 190, 132), Color::rgb(206, 166, 110), 34);
  grain(lib, "RaceSnow", Color::rgb(238, 242, 248), Color::rgb(210, 220, 234), 35);
  grain(lib, "RaceJungleFloor", Color::rgb(46, 96, 42), Color::rgb(70, 120, 50), 36);
  grain(lib, "RaceRock", Color::rgb(120, 110, 100), Color::rgb(150, 140, 128), 37);
  // Facades: rows of windows; lit at night, frosted in the snow.
  auto facade = [&lib](const std::string& name, Color wall, Color glass, Color lit, float lit_share) {
    make_texture(lib, name, 128, 128, [=](int x, int y) {
      const int cx = x % 32, cy = y % 32;
      bool window = cx >= 8 && cx <= 23 && cy >= 7 && cy <= 24;
      if (!window) return cy == 27 || cy == 28 ? mix(wall, Color::black(), 0.18f) : wall;  // a sill under each row
      Color pane = noise01(x / 32, y / 32, 41) < lit_share ? lit : glass;
      if (cx == 15 || cx == 16) return mix(wall, Color::black(), 0.3f);  // the frame's mullion
      return mix(pane, Color::white(), cy < 12 ? 0.15f : 0);
    });
  };
  facade("RaceWindows", Color::rgb(235, 235, 235), Color::rgb(90, 120, 150), Color::rgb(150, 190, 220), 0.3f);
  facade("RaceWindowsSnow", Color::rgb(245, 248, 252), Color::rgb(150, 170, 190), Color::rgb(200, 215, 230), 0.2f);
  facade("RaceWindowsNight", Color::rgb(70, 72, 90), Color::rgb(30, 34, 50), Color::rgb(255, 215, 120), 0.55f);
  facade("RaceTower", Color::rgb(200, 210, 220), Color::rgb(70, 110, 150), Color::rgb(120, 170, 210), 0.5f);
  facade("RaceTowerSnow", Color::rgb(230, 236, 244), Color::rgb(140, 160, 185), Color::rgb(190, 205, 225), 0.3f);
  facade("RaceTowerNight", Color::rgb(50, 55, 75), Color::rgb(25, 30, 48), Color::rgb(255, 225, 140), 0.6f);
}

void make_pictures(pf::TextureLibrary& lib) {
  make_road_pictures(lib);
  make_ground_pictures(lib);
}

// [LOOKS]

std::shared_ptr<pf::SkyMaterial> make_sky(const std::string& name, Color top, Color bottom, pf::SkyClouds clouds) {
  auto s = std::make_shared<pf::SkyMaterial>();
  s->name = name;
  s->top = top;
  s->bottom = bottom;
  s->gradient = true;
  s->clouds = clouds;
  return s;
}

// The pictures go into the engine's library once; the materials into the scene's.
TrackLook make_track_look(SceneBuilder& b, Env env) {
  make_pictures(pictures(b));
  auto post = race_material(b, "RacePost", Color::rgb(70, 72, 80));
  auto banner = race_material(b, "RaceBanner", Color::rgb(210, 40, 40));
  auto chequer = race_material(b, "RaceChequerLine", Color::white(), "RaceChequer");
  switch (env) {
    case Env::city:
      return {race_material(b, "Road", Color::white(), "RaceAsphalt"), race_material(b, "RaceKerbCity", Color::white(), "RaceKerb"),
              race_material(b, "RaceWallCity", Color::rgb(200, 200, 205)),
              race_material(b, "RacePavementCity", Color::white(), "RacePavement"), chequer, post, banner};
    case Env::jungle:
      return {race_material(b, "RaceRoadJungle", Color::white(), "RaceJungleTrack"),
              race_material(b, "RaceKerbJungle", Color::rgb(120, 90, 60)), race_material(b, "RaceWallJungle", Color::rgb(96, 70, 44)),
              nullptr, chequer, race_material(b, "RacePostJungle", Color::rgb(96, 70, 44)),
              race_material(b, "RaceBannerJungle", Color::rgb(240, 170, 40))};
    case Env::desert:
      return {race_material(b, "RaceRoadDesert", Color::white(), "RaceSandTrack"),
              race_material(b, "RaceKerbDesert", Color::rgb(170, 120, 80)), race_material(b, "RaceWallDesert", Color::rgb(186, 140, 96)),
              nullptr, chequer, race_material(b, "RacePostDesert", Color::rgb(120, 84, 56)),
              race_material(b, "RaceBannerDesert", Color::rgb(230, 120, 30))};
    case Env::snow:
      return {race_material(b, "RaceRoadSnow", Color::white(), "RaceSnowTrack"),
              race_material(b, "RaceKerbSnow", Color::white(), "RaceRope"), race_material(b, "RaceWallSnow", Color::rgb(235, 240, 248)),
              nullptr, chequer, race_material(b, "RacePostSnow", Color::rgb(60, 70, 90)),
              race_material(b, "RaceBannerSnow", Color::rgb(40, 110, 200))};
  }
  return {};
}

std::shared_ptr<pf::SkyMaterial> make_env_sky(Env env) {
  switch (env) {
    case Env::city:
      return make_sky("RaceSkyCity", Color::rgb(64, 124, 206), Color::rgb(196, 218, 238), pf::SkyClouds::scattered);
    case Env::jungle:
      return make_sky("RaceSkyJungle", Color::rgb(70, 140, 170), Color::rgb(196, 228, 196), pf::SkyClouds::scattered);
    case Env::desert:
      return make_sky("RaceSkyDesert", Color::rgb(84, 146, 222), Color::rgb(248, 218, 170), pf::SkyClouds::clear);
    case Env::snow:
      return make_sky("RaceSkySnow", Color::rgb(140, 162, 192), Color::rgb(232, 238, 246), pf::SkyClouds::overcast);
  }
  return nullptr;
}

// The city materials that the day, snow and night looks retexture.
struct CityMaterials {
  // Slot i holds the material called buildz followed by i + 1, and build_city_looks copies the
  // slots one by one into the fields buildz1 to buildz6. The count of six is therefore fixed by
  // those fields and by the six tints in city_materials.
  std::array<std::shared_ptr<pf::Material>, 6> buildz;
  std::shared_ptr<pf::Material> tower, grass1, grass2;
};

CityMaterials city_materials(SceneBuilder& b) {
  make_pictures(pictures(b));
  CityMaterials c;
  const Color tints[] = {Color::rgb(232, 196, 160), Color::rgb(190, 206, 226), Color::rgb(236, 224, 196),
                           Color::rgb(200, 150, 130), Color::rgb(210, 214, 200), Color::rgb(170, 180, 196)};
  for (size_t i = 0; i < 6; ++i)
    c.buildz[i] = race_material(b, "buildz" + std::to_string(i + 1), tints[i], "RaceWindows");
  // The tower, grass1 and the six walls all start with the day pictures. Only the tints differ
  // between the walls, because they share one window picture.
  c.tower = race_material(b, "SkyScrp", Color::white(), "RaceTower");
  c.grass1 = race_material(b, "Grass1", Color::white(), "RaceGrass");
  c.grass2 = race_material(b, "Grass2", Color::rgb(200, 230, 190), "RaceGrass");
  return c;
}

// [SHARED]

constexpr float kGroundHalf = 3000;  // every route stays well inside
// With a half-size of 3000 each cell is 100 units wide, and the grid has 61 by 61 corners.
constexpr int kGroundCells = 60;

std::shared_ptr<pf::Mesh> ground_mesh(SceneBuilder& b) {
  return b.meshes().get("RaceGround", [] {
    auto m = std::make_shared<pf::Mesh>();
    m->name = "RaceGround";
    const float cell = 2 * kGroundHalf / kGroundCells;
    for (int r = 0; r <= kGroundCells; ++r)
      for (int c = 0; c <= kGroundCells; ++c) {
        float x = -kGroundHalf + static_cast<float>(c) * cell, z = -kGroundHalf + static_cast<float>(r) * cell;
        m->positions.push_back({x, 0, z});
        m->normals.push_back(Vec3::up());
        m->uvs.push_back({x / 24, z / 24});
      }
    const uint32_t row = kGroundCells + 1;
    for (uint32_t r = 0; r < kGroundCells; ++r)
      for (uint32_t c = 0; c < kGroundCells; ++c) {
        uint32_t i = r * row + c;
        m->indices.insert(m->indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
      }
    return m;
  });
}

// One row of kAir: the light and haze that build_environment copies into an environment's sun and
// its EnvironmentLook. The rows are filled by position, so the order of the fields matters.
struct Air {
  Color sun, fog, ambient;
  float sun_intensity, fog_start, fog_end;
  Vec3 sun_angles;
};

// Rows are picked by the numeric value of EnvSlot and follow the same order as kNames in
// build_environment: city, jungle, desert, snow. A new environment has to be added at the same
// place in all of these lists.
constexpr Air kAir[kEnvCount] = {
    {Color::rgb(255, 246, 228), Color::rgb(186, 204, 224), Color::rgb(112, 116, 128), 1.05f, 120, 620, {50, -30, 0}},
    {Color::rgb(240, 255, 220), Color::rgb(150, 190, 150), Color::rgb(90, 110, 90), 0.95f, 60, 380, {60, 40, 0}},
    {Color::rgb(255, 236, 200), Color::rgb(236, 208, 164), Color::rgb(130, 116, 100), 1.2f, 110, 640, {40, 60, 0}},
    {Color::rgb(230, 238, 255), Color::rgb(222, 230, 242), Color::rgb(150, 156, 172), 0.9f, 70, 460, {35, -60, 0}},
};

// [LINING]

// A small deterministic random source per level.
struct Dice {
  // The generator's whole state. Zero would stay zero through the shifts and yield only zeros, so
  // it must start from something else; line_route adds 1 to its product, which starts seed 0 from
  // 1.
  uint32_t s;
  float next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 possible, so range
    // can return either of its ends. Every draw moves the state on: adding, dropping or reordering
    // one call changes everything placed after it in that level.
    return static_cast<float>(s & 0xffffff) / 16777215.0f;
  }
  float range(float a, float b) { return a + (b - a) * next(); }
};

// Keeps props off the track where the route bends back near itself.
struct Clearance {
  // Held by reference, so the route must outlive this object. The lining functions keep it as a
  // local beside a route that their caller owns.
  const Route& route;
  float half_width;
  bool clear(Vec3 p, float radius) const {
    const auto& s = route.samples();
    // Compares ground distance only, on every fourth sample, so a call costs a quarter of the
    // samples at most. Squares are compared to spare the root.
    for (size_t i = 0; i < s.size(); i += 4) {
      float dx = s[i].x - p.x, dz = s[i].z - p.z;
      // The margin of 2 is included for every prop, so something that belongs close to the road
      // passes a negative radius. A lamp stands 1.4 beyond the edge: with radius 0 it would need 2
      // and be refused everywhere, with -1 it needs only 1.
      float need = half_width + radius + 2;
      if (dx * dx + dz * dz < need * need) return false;
    }
    return true;
  }
};

std::shared_ptr<pf::Mesh> cone_mesh(SceneBuilder& b) {
  return b.meshes().get("RaceCone", [] {
    auto m = std::make_shared<pf::Mesh>();
    m->name = "RaceCone";
    constexpr int kSides = 10;
    for (int i = 0; i < kSides; ++i) {
      float a0 = static_cast<float>(i) * 2 * pf::kPi / kSides, a1 = static_cast<float>(i + 1) * 2 * pf::kPi / kSides;
      Vec3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
      Vec3 tip{0, 1, 0};
      uint32_t base = static_cast<uint32_t>(m->positions.size());
      m->positions.insert(m->positions.end(), {p0, tip, p1});
      Vec3 n = cross(tip - p0, p1 - p0).normalized();
      if (n.y < 0) n = -n;
      m->normals.insert(m->normals.end(), {n, Vec3{0, 1, 0}, n});
      m->uvs.insert(m->uvs.end(), {{0, 0}, {0.5f, 1}, {1, 0}});
      m->indices.insert(m->indices.end(), {base, base + 1, base + 2});
    }
    return m;
  });
}

GameObject& mesh_prop(SceneBuilder& b, const std::string& name, std::shared_ptr<pf::Mesh> mesh,
                      std::shared_ptr<pf::Material> mat, Vec3 pos, Vec3 scale, GameObject* parent) {
  GameObject& o = b.object(name, parent);
  // Position and scale are local to the parent: under an unscaled parent they are plain units,
  // under a scaled one they are multiplied by its scale.
  o.transform().set_local_position(pos);
  o.transform().set_local_scale(scale);
  auto& r = o.add<pf::MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = std::move(mat);
  return o;
}

// Faces a prop along the route so buildings line up with the street.
float heading(const Route& route, float at) {
  Vec3 f = route.forward(at);
  // Yaw is measured from +z towards +x, hence x before z: a route running along +z gives 0 and one
  // running along +x gives 90.
  return std::atan2(f.x, f.z) * pf::kRad2Deg;
}

// What kind, size and tint a tree or a building gets is picked from where it stands, never
// from the lining's dice: the dice place everything (and the city's solid blocks) exactly as
// they always have, and the same place always grows the same tree. `salt` keeps the picks of
// one place apart.
float pick(Vec3 at, uint32_t salt) {
  const auto cell = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v * 4))); };
  return static_cast<float>(hash(cell(at.x), cell(at.z), salt) & 0xffff) / 65536.0f;
}
// One of `n` by a pick.
size_t pick_of(Vec3 at, uint32_t salt, size_t n) {
  return std::min(n - 1, static_cast<size_t>(pick(at, salt) * static_cast<float>(n)));
}

// [TREES] the shapes trees take, each under a root standing at its foot.

// A broad crown of two or three overlapping clumps on a short trunk.
void broadleaf(SceneBuilder& b, GameObject& tree, float s, const std::shared_ptr<pf::Material>& trunk,
               const std::shared_ptr<pf::Material>& leaves, bool three) {
  kit::prop(b, "TreeTrunk", PrimitiveMesh::cylinder, trunk, {0, 1.4f, 0}, {0.4f, 1.4f, 0.4f}, &tree);
  kit::prop(b, "TreeTop", PrimitiveMesh::sphere, leaves, {0, 2.8f + s / 2, 0}, {s, s * 1.05f, s}, &tree);
  kit::prop(b, "TreeClump", PrimitiveMesh::sphere, leaves, {s * 0.42f, 2.5f + s * 0.35f, s * 0.1f}, {s * 0.72f, s * 0.66f, s * 0.72f},
            &tree);
  if (three)
    kit::prop(b, "TreeClump", PrimitiveMesh::sphere, leaves, {-s * 0.36f, 2.7f + s * 0.42f, -s * 0.22f},
              {s * 0.66f, s * 0.62f, s * 0.66f}, &tree);
}

// A tall narrow cypress: a column of dark needles from near the ground.
void cypress(SceneBuilder& b, GameObject& tree, float s, const std::shared_ptr<pf::Material>& trunk,
             const std::shared_ptr<pf::Material>& leaves) {
  kit::prop(b, "TreeTrunk", PrimitiveMesh::cylinder, trunk, {0, 0.6f, 0}, {0.34f, 0.6f, 0.34f}, &tree);
  kit::prop(b, "Cypress", PrimitiveMesh::sphere, leaves, {0, 1 + s * 1.25f, 0}, {s * 0.62f, s * 2.6f, s * 0.62f}, &tree);
}

// A fir of stacked cones, each with a cap of snow; `tiers` narrow towards the top.
void fir(SceneBuilder& b, GameObject& tree, float h, int tiers, const std::shared_ptr<pf::Material>& trunk,
         const std::shared_ptr<pf::Material>& needles, const std::shared_ptr<pf::Material>& snow) {
  kit::prop(b, "Trunk", PrimitiveMesh::cylinder, trunk, {0, 0.9f, 0}, {0.5f, 0.9f, 0.5f}, &tree);
  const float tf = static_cast<float>(tiers);
  for (int k = 0; k < tiers; ++k) {
    const float kf = static_cast<float>(k) * 3 / tf;  // 0 to 3 whatever the tiers, as a three-tier fir
    const float w = h * (0.55f - 0.13f * kf) * (tiers > 3 ? 0.8f : 1.0f);
    const float y = 1.2f + kf * h * 0.24f;
    const float tall = h * (tiers > 3 ? 0.32f : 0.42f);
    mesh_prop(b, "Needles", cone_mesh(b), needles, {0, y, 0}, {w, tall, w}, &tree);
    mesh_prop(b, "Snowcap", cone_mesh(b), snow, {0, y + tall * 0.72f, 0}, {w * 0.42f, tall * 0.31f, w * 0.42f}, &tree);
  }
}

// A palm: a trunk bending away in two segments and a crown of drooping fronds round a knot of
// coconuts. `lean` is the bend's heading, degrees.
void palm(SceneBuilder& b, GameObject& tree, float h, float lean, const std::shared_ptr<pf::Material>& trunk,
          const std::shared_ptr<pf::Material>& fronds, const std::shared_ptr<pf::Material>& nuts) {
  tree.transform().set_local_euler_angles({0, lean, 0});
  const float half = h / 2;
  kit::prop(b, "PalmTrunk", PrimitiveMesh::cylinder, trunk, {0, half / 2, 0}, {0.5f, half / 2, 0.5f}, &tree)
      .transform()
      .set_local_euler_angles({0, 0, -4});
  const float bend = 14;
  const Vec3 mid{half * std::sin(4 * pf::kDeg2Rad), half, 0};
  const Vec3 top = mid + Vec3{half * std::sin(bend * pf::kDeg2Rad), half * std::cos(bend * pf::kDeg2Rad), 0};
  kit::prop(b, "PalmTrunk", PrimitiveMesh::cylinder, trunk, (mid + top) * 0.5f, {0.4f, half / 2, 0.4f}, &tree)
      .transform()
      .set_local_euler_angles({0, 0, -bend});
  kit::prop(b, "Coconuts", PrimitiveMesh::sphere, nuts, top - Vec3{0, 0.2f, 0}, {0.9f, 0.7f, 0.9f}, &tree);
  constexpr int kFronds = 5;
  for (int k = 0; k < kFronds; ++k) {
    const float yaw = static_cast<float>(k) * 360.0f / kFronds + 17;
    const Vec3 out{std::sin(yaw * pf::kDeg2Rad), 0, std::cos(yaw * pf::kDeg2Rad)};
    kit::prop(b, "Frond", PrimitiveMesh::sphere, fronds, top + out * 1.5f + Vec3{0, -0.35f, 0}, {0.9f, 0.16f, 3.4f}, &tree)
        .transform()
        .set_local_euler_angles({24, yaw, 0});
  }
}

// [BUILDINGS] what is drawn on a city block besides its walls: its box and collider stay as
// they are, so only drawn parts are added, each sized in world units.
struct Dressing {
  std::shared_ptr<pf::Material> roof, tank, metal, glass, beacon;
  std::array<std::shared_ptr<pf::Material>, 3> awnings;
};

Dressing dressing(SceneBuilder& b) {
  return {race_material(b, "RaceRoof", Color::rgb(90, 92, 100)),
          race_material(b, "RaceWaterTank", Color::rgb(150, 104, 70)),
          race_material(b, "RaceRoofMetal", Color::rgb(120, 126, 138)),
          race_material(b, "RaceShopGlass", Color::rgb(44, 60, 80)),
          race_material(b, "RaceBeacon", Color::rgb(255, 70, 60), {}, true),
          {race_material(b, "RaceAwningRed", Color::rgb(220, 70, 60)), race_material(b, "RaceAwningGreen", Color::rgb(60, 160, 110)),
           race_material(b, "RaceAwningBlue", Color::rgb(60, 120, 210))}};
}

// `size` is the block's (width, height, depth); `street` the side of it that faces the road,
// in its own axes (x or z, plus or minus); `wall` its facade, for a setback storey.
void dress_building(SceneBuilder& b, GameObject& bld, Vec3 size, Vec3 street, bool tower,
                    const std::shared_ptr<pf::Material>& wall, const Dressing& d) {
  // A part at `centre` (world units from the block's centre) of `extent` (world units).
  auto part = [&](const char* name, PrimitiveMesh kind, const std::shared_ptr<pf::Material>& mat, Vec3 centre,
                  Vec3 extent) -> GameObject& {
    return kit::prop(b, name, kind, mat, {centre.x / size.x, centre.y / size.y, centre.z / size.z},
                     {extent.x / size.x, extent.y / size.y, extent.z / size.z}, &bld);
  };
  const Vec3 at = bld.transform().position();
  const float roof = size.y / 2 + 1.2f;  // on the roof slab
  const Vec3 back = street * -1.0f;      // the far side, away from the road
  const Vec3 along{std::fabs(street.z), 0, std::fabs(street.x)};  // the face's own width axis
  const Vec3 out{std::fabs(street.x), 0, std::fabs(street.z)};    // and its depth axis
  const float face = std::fabs(street.x) > 0 ? size.z : size.x;
  const float reach = std::fabs(street.x) > 0 ? size.x : size.z;
  if (tower) {
    // A narrower crown and a mast with a warning light.
    const float crown = 5 + 4 * pick(at, 21);
    part("TowerCrown", PrimitiveMesh::box, wall, {0, roof + crown / 2, 0}, {size.x * 0.7f, crown, size.z * 0.7f});
    part("TowerCrownRoof", PrimitiveMesh::box, d.roof, {0, roof + crown + 0.4f, 0}, {size.x * 0.74f, 0.8f, size.z * 0.74f});
    part("Mast", PrimitiveMesh::cylinder, d.metal, {0, roof + crown + 5, 0}, {0.35f, 5, 0.35f});  // 10 tall
    part("Beacon", PrimitiveMesh::sphere, d.beacon, {0, roof + crown + 10.3f, 0}, {0.9f, 0.9f, 0.9f});
    return;
  }
  switch (pick_of(at, 22, 4)) {
    case 0: {  // a water tank on legs at the back of the roof
      const Vec3 c = back * (reach * 0.22f) + along * (face * (pick(at, 23) - 0.5f) * 0.4f);
      part("TankLegs", PrimitiveMesh::box, d.metal, c + Vec3{0, roof + 0.8f, 0}, {2.2f, 1.6f, 2.2f});
      part("WaterTank", PrimitiveMesh::cylinder, d.tank, c + Vec3{0, roof + 3, 0}, {3, 1.4f, 3});  // 2.8 tall
      mesh_prop(b, "TankLid", cone_mesh(b), d.tank, {c.x / size.x, (roof + 4.4f) / size.y, c.z / size.z},
                {3.3f / size.x, 1.4f / size.y, 3.3f / size.z}, &bld);
      break;
    }
    case 1: {  // a setback storey standing back from the street, with its own roof
      const float up = std::max(4.0f, size.y * (0.22f + 0.12f * pick(at, 24)));
      const Vec3 c = back * (reach * 0.15f);
      const Vec3 extent = Vec3{size.x, 0, size.z} * 0.64f + Vec3{0, up, 0};
      part("Setback", PrimitiveMesh::box, wall, c + Vec3{0, roof + up / 2 - 0.6f, 0}, extent);
      part("SetbackRoof", PrimitiveMesh::box, d.roof, c + Vec3{0, roof + up - 0.2f, 0},
           Vec3{extent.x * 1.04f, 0.8f, extent.z * 1.04f});
      break;
    }
    case 2: {  // a shop at street level: a glass front under a striped awning
      const float ground = -size.y / 2;
      part("ShopFront", PrimitiveMesh::box, d.glass, street * (reach / 2 + 0.05f) + Vec3{0, ground + 1.7f, 0},
           along * (face * 0.8f) + Vec3{0, 2.8f, 0} + out * 0.2f);
      part("Awning", PrimitiveMesh::box, d.awnings[pick_of(at, 25, 3)], street * (reach / 2 + 0.8f) + Vec3{0, ground + 3.5f, 0},
           along * (face * 0.84f) + Vec3{0, 0.22f, 0} + out * 1.6f);
      break;
    }
    default: {  // a lift housing and an aerial on the roof
      const Vec3 c = back * (reach * 0.2f) + along * (face * 0.2f);
      part("RoofHut", PrimitiveMesh::box, d.metal, c + Vec3{0, roof + 1.3f, 0}, {3.4f, 2.6f, 3.4f});
      part("Aerial", PrimitiveMesh::cylinder, d.metal, c * -0.5f + Vec3{0, roof + 3, 0}, {0.18f, 3, 0.18f});  // 6 tall
      break;
    }
  }
}

void line_city(SceneBuilder& b, const Route& route, float width, Dice& dice, GameObject& parent) {
  const CityMaterials cm = city_materials(b);
  const TrackLook look = make_track_look(b, Env::city);
  // Pavements beyond the kerbs, a step up from the road.
  const float walk = 1.1f + 8 / width;  // 4 units of pavement beyond the kerb
  for (float side : {-1.0f, 1.0f}) {
    auto& r = b.object("Pavement", &parent).add<pf::MeshRenderer>();
    r.mesh = side < 0 ? route_strip(route, width, -walk, -1.1f, 0.18f, 0.18f, 8)
                      : route_strip(route, width, 1.1f, walk, 0.18f, 0.18f, 8);
    r.material = look.pavement;
    auto& face = b.object("PavementEdge", &parent).add<pf::MeshRenderer>();
    face.mesh = route_strip(route, width, side * 1.1f, side * 1.1f, 0.1f, 0.18f, 8);
    face.material = look.pavement;
  }
  Clearance clear{route, width / 2};
  auto pole = race_material(b, "RaceLampPole", Color::rgb(60, 64, 72));
  auto lamp = race_material(b, "RaceLampHead", Color::rgb(255, 236, 170), {}, true);
  auto trunk = race_material(b, "RaceTrunk", Color::rgb(110, 78, 50));
  const std::shared_ptr<pf::Material> leaves[] = {race_material(b, "RaceTreeTop", Color::rgb(70, 140, 64)),
                                                  race_material(b, "RaceTreeTopLight", Color::rgb(104, 164, 70)),
                                                  race_material(b, "RaceTreeTopDark", Color::rgb(46, 112, 62))};
  const Dressing dress = dressing(b);
  auto roof = dress.roof;
  const float L = route.length();
  // A block of houses closes the street behind the start.
  for (int k = -2; k <= 2; ++k) {
    const float h = dice.range(14, 30);
    Vec3 p = route.point(-48) + route.right(0) * (static_cast<float>(k) * 21);
    GameObject& bld = kit::prop(b, "Building", PrimitiveMesh::box, cm.buildz[static_cast<size_t>(k + 2)], {p.x, h / 2, p.z},
                                {20, h, 14}, &parent);
    bld.transform().set_local_euler_angles({0, heading(route, 0), 0});
    bld.add<pf::BoxCollider>();  // solid, so the race camera keeps out of it
    kit::prop(b, "Roof", PrimitiveMesh::box, roof, {0, 0.5f + 0.6f / h, 0}, {1.02f, 1.2f / h, 1.02f}, &bld);
    dress_building(b, bld, {20, h, 14}, {0, 0, 1}, false, cm.buildz[static_cast<size_t>(k + 2)], dress);
  }
  for (float side : {-1.0f, 1.0f}) {
    int n = 0;
    for (float at = dice.range(-90, -75); at < L + 60; at += dice.range(20, 30), ++n) {
      const float yaw = heading(route, at);
      const bool tower = n % 6 == 3;
      const float depth = tower ? dice.range(18, 24) : dice.range(12, 18);
      const float off = width / 2 + 15 + depth / 2 + dice.range(0, 4);
      Vec3 p = route.point(at) + route.right(at) * (side * off);
      if (!clear.clear(p, depth * 0.7f)) continue;
      const float h = tower ? dice.range(55, 90) : dice.range(12, 34);
      const float w = tower ? dice.range(16, 22) : dice.range(14, 22);
      const std::shared_ptr<pf::Material>& wall = tower ? cm.tower : cm.buildz[static_cast<size_t>(n) % 6];
      GameObject& bld = kit::prop(b, tower ? "Tower" : "Building", PrimitiveMesh::box, wall, {p.x, h / 2, p.z},
                                  {w, h, depth}, &parent);
      bld.transform().set_local_euler_angles({0, yaw, 0});
      bld.add<pf::BoxCollider>();
      kit::prop(b, "Roof", PrimitiveMesh::box, roof, {0, 0.5f + 0.6f / h, 0}, {1.02f, 1.2f / h, 1.02f}, &bld);
      dress_building(b, bld, {w, h, depth}, {-side, 0, 0}, tower, wall, dress);
    }
    // Lamps every 50 units, trees between them on the verge.
    for (float at = side < 0 ? 10.0f : 35.0f; at < L; at += 50) {
      Vec3 base = route.point(at) + route.right(at) * (side * (width / 2 + 1.4f));
      if (!clear.clear(base, -1)) continue;
      GameObject& lp = kit::prop(b, "StreetLamp", PrimitiveMesh::cylinder, pole, {base.x, 3.5f, base.z}, {0.25f, 3.5f, 0.25f}, &parent);
      (void)lp;
      Vec3 head = base - route.right(at) * (side * 1.2f);
      kit::prop(b, "LampHead", PrimitiveMesh::sphere, lamp, {head.x, 6.9f, head.z}, {0.7f, 0.35f, 0.7f}, &parent);
      Vec3 tp = route.point(at + 25) + route.right(at + 25) * (side * (width / 2 + 4 + 2.5f));
      if (at + 25 < L && clear.clear(tp, 1.5f)) {
        const float s = dice.range(2.6f, 3.6f);
        GameObject& tree = b.object("Tree", &parent);
        tree.transform().set_local_position({tp.x, 0, tp.z});
        const auto& green = leaves[pick_of(tp, 11, 3)];
        const float kind = pick(tp, 12);
        if (kind < 0.3f)
          cypress(b, tree, s, trunk, leaves[2]);
        else
          broadleaf(b, tree, s * (0.85f + 0.3f * pick(tp, 13)), trunk, green, kind > 0.6f);
      }
    }
  }
}

void line_desert(SceneBuilder& b, const Route& route, float width, Dice& dice, GameObject& parent) {
  Clearance clear{route, width / 2};
  auto dune = race_material(b, "RaceDune", Color::rgb(232, 196, 140), "RaceSand");
  auto rock = race_material(b, "RaceRockDesert", Color::rgb(190, 150, 120), "RaceRock");
  auto cactus = race_material(b, "RaceCactus", Color::rgb(70, 140, 80));
  const float L = route.length();
  for (float side : {-1.0f, 1.0f}) {
    for (float at = dice.range(-120, -90); at < L + 80; at += dice.range(45, 80)) {
      float r = dice.range(18, 40);
      Vec3 p = route.point(at) + route.right(at) * (side * (width / 2 + 14 + r));
      if (!clear.clear(p, r)) continue;
      GameObject& d = kit::prop(b, "Dune", PrimitiveMesh::sphere, dune, {p.x, 0, p.z},
                                {r * 2, dice.range(5, 12), r * dice.range(1.2f, 2.0f)}, &parent);
      d.transform().set_local_euler_angles({0, heading(route, at) + dice.range(-20, 20), 0});
    }
    for (float at = dice.range(0, 20); at < L; at += dice.range(18, 34)) {
      Vec3 p = route.point(at) + route.right(at) * (side * (width / 2 + dice.range(3, 10)));
      if (dice.next() < 0.55f) {
        float s = dice.range(0.8f, 2.4f);
        if (!clear.clear(p, s)) continue;
        GameObject& rk = kit::prop(b, "Rock", PrimitiveMesh::sphere, rock, {p.x, s * 0.3f, p.z},
                                   {s * dice.range(1, 1.6f), s, s * dice.range(0.9f, 1.4f)}, &parent);
        rk.transform().set_local_euler_angles({dice.range(-15, 15), dice.range(0, 360), dice.range(-15, 15)});
      } else {
        if (!clear.clear(p, 1)) continue;
        float h = dice.range(2.5f, 4.5f);
        GameObject& c = kit::prop(b, "Cactus", PrimitiveMesh::capsule, cactus, {p.x, h / 2, p.z}, {0.7f, h / 2, 0.7f}, &parent);
        c.transform().set_local_euler_angles({0, dice.range(0, 360), 0});
        // Two arms: a short sideways stub and an upright tip each side.
        for (float arm : {-1.0f, 1.0f}) {
          float y = dice.range(-0.1f, 0.25f);
          kit::prop(b, "CactusArm", PrimitiveMesh::capsule, cactus, {arm * 0.55f, y, 0}, {0.5f, 0.22f, 0.5f}, &c)
              .transform()
              .set_local_euler_angles({0, 0, 90});
          kit::prop(b, "CactusTip", PrimitiveMesh::capsule, cactus, {arm * 0.95f, y + 0.25f, 0}, {0.45f, 0.3f, 0.45f}, &c);
        }
      }
    }
  }
  // Clumps of palms here and there by the track, placed by picks along the route so the
  // dice's rocks and cacti stay where they are.
  auto palm_trunk = race_material(b, "RacePalmTrunk", Color::rgb(150, 112, 74));
  auto frond = race_material(b, "RacePalmFrond", Color::rgb(74, 150, 64));
  auto nuts = race_material(b, "RaceCoconuts", Color::rgb(110, 80, 46));
  for (float at = 40; at < L; at += 80 + 90 * pick(route.point(at), 40)) {
    const Vec3 q = route.point(at);
    const float side = pick(q, 41) < 0.5f ? -1.0f : 1.0f;
    const Vec3 centre = q + route.right(at) * (side * (width / 2 + 8 + 14 * pick(q, 42)));
    const size_t palms = 1 + pick_of(q, 43, 3);
    for (size_t k = 0; k < palms; ++k) {
      const auto salt = static_cast<uint32_t>(44 + 3 * k);
      const Vec3 p = centre + Vec3{6 * pick(q, salt) - 3, 0, 6 * pick(q, salt + 1) - 3};
      if (!clear.clear(p, 3)) continue;
      GameObject& tree = b.object("Palm", &parent);
      tree.transform().set_local_position({p.x, 0, p.z});
      palm(b, tree, 7 + 5 * pick(q, salt + 2), 360 * pick(p, 47), palm_trunk, frond, nuts);
    }
  }
  // Mesas on the horizon, far enough off that the haze softens them.
  auto mesa = race_material(b, "RaceMesa", Color::rgb(198, 120, 80));
  auto mesa_top = race_material(b, "RaceMesaTop", Color::rgb(176, 104, 70));
  for (float at = dice.range(-100, 0); at < L + 200; at += dice.range(160, 260)) {
    const float side = dice.next() < 0.5f ? -1.0f : 1.0f;
    const float r = dice.range(60, 110), h = dice.range(22, 42);
    Vec3 p = route.point(at) + route.right(at) * (side * (width / 2 + dice.range(200, 340)));
    if (!clear.clear(p, r + 60)) continue;
    // A flat-topped rock on a skirt of scree, with a band of darker stone near the top.
    kit::prop(b, "MesaScree", PrimitiveMesh::sphere, dune, {p.x, 0, p.z}, {r * 2.7f, h * 0.7f, r * 2.2f}, &parent);
    kit::prop(b, "Mesa", PrimitiveMesh::cylinder, mesa, {p.x, h / 2, p.z}, {r * 2, h / 2, r * 1.6f}, &parent);
    kit::prop(b, "MesaBand", PrimitiveMesh::cylinder, mesa_top, {p.x, h * 0.85f, p.z}, {r * 2.02f, h * 0.06f, r * 1.62f}, &parent);
    kit::prop(b, "MesaTop", PrimitiveMesh::cylinder, mesa_top, {p.x, h + 0.5f, p.z}, {r * 1.96f, 1, r * 1.56f}, &parent);
  }
}

void line_snow(SceneBuilder& b, const Route& route, float width, Dice& dice, GameObject& parent) {
  Clearance clear{route, width / 2};
  auto bank = race_material(b, "RaceSnowBank", Color::rgb(244, 247, 252), "RaceSnow");
  const std::shared_ptr<pf::Material> pines[] = {race_material(b, "RacePine", Color::rgb(44, 96, 70)),
                                                 race_material(b, "RacePineBlue", Color::rgb(52, 92, 96)),
                                                 race_material(b, "RacePineDeep", Color::rgb(34, 80, 58))};
  auto pine_snow = race_material(b, "RacePineSnow", Color::rgb(236, 242, 248));
  auto trunk = race_material(b, "RaceTrunk", Color::rgb(110, 78, 50));
  auto rock = race_material(b, "RaceRockSnow", Color::rgb(120, 124, 134), "RaceRock");
  const float L = route.length();
  for (float side : {-1.0f, 1.0f}) {
    // Banks thrown up by the plough, right along the edges.
    for (float at = dice.range(0, 6); at < L; at += dice.range(7, 11)) {
      Vec3 p = route.point(at) + route.right(at) * (side * (width / 2 + 1.6f));
      if (!clear.clear(p, -0.5f)) continue;
      GameObject& s = kit::prop(b, "SnowBank", PrimitiveMesh::sphere, bank, {p.x, 0, p.z},
                                {dice.range(2.4f, 3.4f), dice.range(1.4f, 2.2f), dice.range(9, 13)}, &parent);
      s.transform().set_local_euler_angles({0, heading(route, at), 0});
    }
    for (float at = dice.range(-80, -60); at < L + 60; at += dice.range(9, 16)) {
      float off = width / 2 + dice.range(5, 28);
      Vec3 p = route.point(at) + route.right(at) * (side * off);
      if (!clear.clear(p, 3)) continue;
      if (dice.next() < 0.15f) {
        float s = dice.range(1.5f, 3.5f);
        kit::prop(b, "Rock", PrimitiveMesh::sphere, rock, {p.x, s * 0.3f, p.z}, {s * 1.4f, s, s * 1.2f}, &parent);
        kit::prop(b, "RockSnow", PrimitiveMesh::sphere, bank, {p.x, s * 0.62f, p.z}, {s * 1.2f, s * 0.4f, s}, &parent);
        continue;
      }
      float h = dice.range(7, 13);
      GameObject& tree = b.object("Pine", &parent);
      tree.transform().set_local_position({p.x, 0, p.z});
      // Broad three-tier firs, and taller slim spruces of five.
      const bool spruce = pick(p, 31) < 0.35f;
      fir(b, tree, spruce ? h * 1.25f : h, spruce ? 5 : 3, trunk, pines[pick_of(p, 32, 3)], pine_snow);
    }
  }
  // Mountains all round, white at the top.
  auto rockface = race_material(b, "RaceMountain", Color::rgb(120, 132, 156));
  for (float at = dice.range(-150, 0); at < L + 250; at += dice.range(180, 280))
    for (float side : {-1.0f, 1.0f}) {
      const float w = dice.range(160, 260), h = dice.range(90, 150);
      Vec3 p = route.point(at) + route.right(at) * (side * (width / 2 + dice.range(260, 380)));
      if (!clear.clear(p, w * 0.5f + 60)) continue;
      mesh_prop(b, "Mountain", cone_mesh(b), rockface, {p.x, -2, p.z}, {w, h, w * 0.8f}, &parent);
      mesh_prop(b, "MountainSnow", cone_mesh(b), pine_snow, {p.x, h * 0.6f - 2, p.z}, {w * 0.41f, h * 0.4f, w * 0.33f}, &parent);
    }
}

void line_jungle(SceneBuilder& b, const Route& route, float width, Dice& dice, GameObject& parent) {
  Clearance clear{route, width / 2};
  auto trunk = race_material(b, "RaceJungleTrunk", Color::rgb(96, 70, 44));
  const std::shared_ptr<pf::Material> leaves[] = {race_material(b, "RaceCanopy", Color::rgb(40, 120, 50)),
                                                  race_material(b, "RaceCanopyDark", Color::rgb(28, 96, 44)),
                                                  race_material(b, "RaceCanopyLight", Color::rgb(76, 150, 60))};
  auto fern = race_material(b, "RaceFern", Color::rgb(60, 150, 56));
  for (float side : {-1.0f, 1.0f})
    for (float at = dice.range(0, 4); at < route.length(); at += dice.range(4, 8)) {
      Vec3 p = route.point(at) + route.right(at) * (side * (width / 2 + dice.range(3, 40)));
      if (!clear.clear(p, 2)) continue;
      const float h = dice.range(10, 20);
      // A canopy of three overlapping crowns in different greens, or now and then a palm
      // (the dice roll for the crowns either way, so what follows stands where it did).
      const bool is_palm = pick(p, 51) < 0.22f;
      if (is_palm) {
        GameObject& tree = b.object("Palm", &parent);
        tree.transform().set_local_position({p.x, 0, p.z});
        palm(b, tree, h * 0.8f, 360 * pick(p, 52), trunk, leaves[2], trunk);
      } else {
        kit::prop(b, "JungleTrunk", PrimitiveMesh::cylinder, trunk, {p.x, h / 2, p.z}, {0.6f, h / 2, 0.6f}, &parent);
      }
      for (int k = 0; k < 3; ++k) {
        const float s = dice.range(4, 7);
        const Vec3 off{dice.range(-2.5f, 2.5f), dice.range(-1.5f, 1.5f), dice.range(-2.5f, 2.5f)};
        if (!is_palm)
          kit::prop(b, "Canopy", PrimitiveMesh::sphere, leaves[k], {p.x + off.x, h + off.y, p.z + off.z},
                    {s, s * 0.55f, s}, &parent);
      }
      if (dice.next() < 0.7f) {
        const float f = dice.range(2.5f, 4.5f);
        kit::prop(b, "Fern", PrimitiveMesh::sphere, fern, {p.x + dice.range(-3, 3), 0.5f, p.z + dice.range(-3, 3)},
                  {f, f * 0.45f, f}, &parent);
      }
    }
}

// [CITY]

// A searchlight's beam: an open cone along +z, a tenth as wide at its mouth as at its far end
// (1 across there, 1 long, scaled by the prop).
std::shared_ptr<pf::Mesh> beam_mesh(SceneBuilder& b) {
  return b.meshes().get("RaceSearchBeam", [] {
    auto m = std::make_shared<pf::Mesh>();
    m->name = "RaceSearchBeam";
    constexpr int kSides = 12;
    for (int i = 0; i <= kSides; ++i) {
      const float a = static_cast<float>(i) * 2 * pf::kPi / kSides, c = std::cos(a), s = std::sin(a);
      m->positions.insert(m->positions.end(), {{0.05f * c, 0.05f * s, 0}, {0.5f * c, 0.5f * s, 1}});
      m->normals.insert(m->normals.end(), {{c, s, 0}, {c, s, 0}});
      const float u = static_cast<float>(i) / kSides;
      m->uvs.insert(m->uvs.end(), {{u, 0}, {u, 1}});
    }
    for (uint32_t i = 0; i < kSides; ++i) {
      const uint32_t k = i * 2;
      m->indices.insert(m->indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
    }
    return m;
  });
}

// Every level leaves the start along the same straight (from the origin up +z), so the city's
// searchlights stand beside it, where every city race opens. The sweeping light rides an
// ellipse about its mount, high over the street; the lamp's drum turns to follow it, so the
// beam sweeps the sky.
struct Searchlight {
  Vec3 base;   // on the verge
  Vec3 mount;  // the centre of the sweep
  float alpha;  // where on its ellipse the sweep starts, degrees
};
// The two lights mirror each other across the street and begin half a turn apart. The places are
// fixed numbers, not taken from a route, so they rely on the opening straight running up +z.
constexpr Searchlight kSearchlights[] = {
    {{-19, 0, 64}, {-7, 36, 96}, 0},
    {{19, 0, 64}, {7, 36, 96}, 180},
};

void build_searchlights(SceneBuilder& b, GameObject& parent) {
  auto steel = race_material(b, "RaceSearchSteel", Color::rgb(58, 62, 72));
  auto drum = race_material(b, "RaceSearchDrum", Color::rgb(92, 98, 112));
  auto lens = race_material(b, "RaceSearchLens", Color::rgb(255, 248, 220), {}, true);
  auto beam = race_material(b, "RaceSearchBeam", Color::rgb(255, 246, 214, 0.2f), {}, true);
  auto camera = race_material(b, "RaceSecurityCamera", Color::rgb(220, 222, 228));
  for (const Searchlight& s : kSearchlights) {
    GameObject& rig = b.object("SearchLightRig", &parent);
    rig.transform().set_local_position(s.base);
    kit::prop(b, "SearchLightPlinth", PrimitiveMesh::box, steel, {0, 0.4f, 0}, {2.2f, 0.8f, 2.2f}, &rig);
    kit::prop(b, "SearchLightPost", PrimitiveMesh::cylinder, steel, {0, 1.9f, 0}, {0.5f, 1.5f, 0.5f}, &rig);
    GameObject& head = b.object("SearchLightHead", &rig);
    head.transform().set_local_position({0, 3.8f, 0});
    kit::prop(b, "SearchLightDrum", PrimitiveMesh::cylinder, drum, {0, 0, 0}, {1.8f, 0.9f, 1.8f}, &head)
        .transform()
        .set_local_euler_angles({90, 0, 0});
    kit::prop(b, "SearchLightLens", PrimitiveMesh::cylinder, lens, {0, 0, 0.92f}, {1.6f, 0.05f, 1.6f}, &head)
        .transform()
        .set_local_euler_angles({90, 0, 0});
    mesh_prop(b, "SearchLightBeam", beam_mesh(b), beam, {0, 0, 0.95f}, {16, 16, 160}, &head);
    // A camera watching the street from the post; it has nothing to do.
    GameObject& cam = kit::prop(b, "SecurityCamera", PrimitiveMesh::box, camera, {s.base.x < 0 ? 0.6f : -0.6f, 2.6f, 0},
                                {0.5f, 0.4f, 0.9f}, &rig);
    cam.transform().set_local_euler_angles({15, s.base.x < 0 ? 60.0f : -60.0f, 0});
    cam.add<SecurityCameraWorking>();

    GameObject& mount = b.object("SearchLightMount", &parent);
    mount.transform().set_local_position(s.mount);
    GameObject& light = b.object("SearchLight", &mount);
    light.add<SearchLightWorking>().alpha = s.alpha;
    head.add<lookAt>().enemy = &light;
  }
}

// The city's three looks, and the controls that switch between them: three buttons on a
// canvas of the city's own, so they are there whenever the city is.
void build_city_looks(SceneBuilder& b, GameObject& root) {
  const CityMaterials cm = city_materials(b);
  const std::shared_ptr<pf::SkyMaterial> skies[] = {
      make_env_sky(Env::city),
      make_sky("RaceSkyCitySnow", Color::rgb(160, 170, 186), Color::rgb(226, 230, 238), pf::SkyClouds::overcast),
      make_sky("RaceSkyCityNight", Color::rgb(10, 14, 36), Color::rgb(40, 50, 90), pf::SkyClouds::none)};
  auto& change = root.add<ChangeEnvTextures>();
  change.buildz1 = cm.buildz[0];
  change.buildz2 = cm.buildz[1];
  change.buildz3 = cm.buildz[2];
  change.buildz4 = cm.buildz[3];
  change.buildz5 = cm.buildz[4];
  change.buildz6 = cm.buildz[5];
  change.SkyScrp = cm.tower;
  change.Road = make_track_look(b, Env::city).road;
  change.Grass1 = cm.grass1;
  change.Grass2 = cm.grass2;
  change.SetTexture.resize(3);
  const char* suffix[] = {"", "Snow", "Night"};
  const char* label[] = {"Day", "Snow", "Night"};
  for (size_t k = 0; k < 3; ++k) {
    auto& s = change.SetTexture[k];
    std::string sfx = suffix[k];
    s.name = label[k];
    s.buildz1Texture = s.buildz2Texture = s.buildz3Texture = s.buildz4Texture = s.buildz5Texture =
        s.buildz6Texture = "RaceWindows" + sfx;
    s.SkyScrpTexture = "RaceTower" + sfx;
    s.RoadTexture = "RaceAsphalt" + sfx;
    s.Grass1Texture = s.Grass2Texture = "RaceGrass" + sfx;
    s.Skyboxs = skies[k];
  }

  // A small row under the pause and info buttons, out of the road's way; under the HUD's own
  // canvas and the panels.
  look::make_pictures(b.engine());
  GameObject& canvas = kit::canvas(b, "CityLooks", 4, &root);
  struct Control {
    const char* name;
    const char* text;
    const char* op;
    Color color;
  };
  const Control controls[] = {{"DayLook", "DAY", "Day", Color::rgb(236, 150, 40, 0.9f)},
                              {"SnowLook", "SNOW", "Snow", Color::rgb(96, 150, 210, 0.9f)},
                              {"NightLook", "NIGHT", "Night", Color::rgb(44, 52, 110, 0.9f)}};
  // The look in use stands out; the city starts in its day look.
  auto& row = canvas.add<ChoiceRow>();
  row.ring = look::kInk;
  float x = 1036;
  for (const Control& c : controls) {
    pf::Button& btn = look::button(b, canvas, c.name, c.text, {x, 592}, {78, 34}, c.color).bind(change, c.op);
    btn.bind(row, "Pick", static_cast<int>(row.options.size()));
    row.options.push_back(&btn);
    x += 86;
  }
}

}  // namespace

// [BUILDERS]

std::shared_ptr<pf::Material> race_material(SceneBuilder& b, const std::string& name, Color color,
                                            const std::string& texture, bool unlit) {
  auto m = kit::material(b, name, color, texture);
  // Set on every call, so a material that should ignore the light has to be asked for with unlit =
  // true each time.
  m->unlit = unlit;
  return m;
}

// The library belongs to the engine and not to the scene being built, so pictures made for one
// scene are found again by the next and make_texture returns early.
pf::TextureLibrary& pictures(SceneBuilder& b) { return b.engine().textures(); }

// Lays a ribbon between two side values along part of the route, with a pair of corners at each
// stop. Equal heights give a level strip; equal sides with different heights give a standing one.
// Each call makes a new mesh, which the caller may keep or change alone.
std::shared_ptr<pf::Mesh> route_strip(const Route& route, float width, float side0, float side1, float y0, float y1,
                                      float v_repeat, float from, float to) {
  auto m = std::make_shared<pf::Mesh>();
  m->name = "RouteStrip";
  // A negative end stands for the whole rest of the route.
  if (to < 0) to = route.length();
  const auto& d = route.distances();
  std::vector<float> stops{from};
  for (float x : d)
    if (x > from && x < to) stops.push_back(x);
  stops.push_back(to);
  // A zero vector marks a strip that isn't level. Such a strip is left without normals, because
  // straight up would be wrong for it. Callers pass the same number twice for a level one, so the
  // exact comparison is enough.
  const Vec3 up = (y1 == y0) ? Vec3::up() : Vec3{0, 0, 0};
  for (float at : stops) {
    Vec3 a = route.across(at, side0, width) + Vec3{0, y0, 0};
    Vec3 c = route.across(at, side1, width) + Vec3{0, y1, 0};
    m->positions.insert(m->positions.end(), {a, c});
    // v comes from the distance along the whole route, not from the strip's own start, so strips
    // that meet keep their pictures in step. With a repeat of 8, the stop at 20 gets 2.5. v_repeat
    // must not be 0.
    m->uvs.insert(m->uvs.end(), {{0, at / v_repeat}, {1, at / v_repeat}});
    if (up.y > 0) m->normals.insert(m->normals.end(), {up, up});
  }
  for (uint32_t i = 0; i + 1 < stops.size(); ++i) {
    uint32_t k = i * 2;
    // Neighbouring quads share the pair of corners between them. There are always at least two
    // stops, so even the shortest strip has one quad.
    m->indices.insert(m->indices.end(), {k, k + 2, k + 1, k + 1, k + 2, k + 3});
  }
  return m;
}

TrackLook track_look(SceneBuilder& b, Env env) { return make_track_look(b, env); }

std::shared_ptr<pf::SkyMaterial> sky(Env env) { return make_env_sky(env); }

void paint_road_pictures(SceneBuilder& b) { make_road_pictures(pictures(b)); }
void paint_ground_pictures(SceneBuilder& b) { make_ground_pictures(pictures(b)); }

GameObject& build_environment(SceneBuilder& b, Env env, GameObject* parent, bool full) {
  static constexpr const char* kNames[] = {"CityEnvironment", "JungleEnvironment", "DesertEnvironment", "SnowEnvironment"};
  const size_t i = static_cast<size_t>(env);
  GameObject& root = b.object(kNames[i], parent);
  root.set_active(false);
  const Air& air = kAir[i];

  auto& look = root.add<EnvironmentLook>();
  look.fogColor = {air.fog.r, air.fog.g, air.fog.b};
  look.fogStart = air.fog_start;
  look.fogEnd = air.fog_end;
  look.ambient = {air.ambient.r, air.ambient.g, air.ambient.b};
  if (!full) return root;

  GameObject& sun = b.object("Sun", &root);
  auto& light = sun.add<pf::Light>();
  light.color = air.sun;
  light.intensity = air.sun_intensity;
  sun.transform().set_euler_angles(air.sun_angles);

  static constexpr const char* kGround[] = {"Grass2", "RaceJungleGround", "RaceDesertGround", "RaceSnowGround"};
  static constexpr const char* kGroundTex[] = {"RaceGrass", "RaceJungleFloor", "RaceSand", "RaceSnow"};
  make_pictures(pictures(b));
  auto ground = env == Env::city ? city_materials(b).grass2 : race_material(b, kGround[i], Color::white(), kGroundTex[i]);
  mesh_prop(b, "Ground", ground_mesh(b), ground, {0, -0.02f, 0}, Vec3::one(), &root);

  if (env == Env::city) {
    build_city_looks(b, root);
    build_searchlights(b, root);
  }
  if (env == Env::jungle) {
    // No level races in the jungle; it has a clearing round the start so it can be looked at.
    Route ring({{0, -60}, {80, 0}, {0, 80}, {-80, 0}, {0, -60}});
    Dice dice{977};
    line_jungle(b, ring, 16, dice, root);
  }
  return root;
}

void line_route(SceneBuilder& b, Env env, const Route& route, float width, uint32_t seed, GameObject& parent) {
  Dice dice{seed * 2654435761u + 1};
  switch (env) {
    case Env::city: line_city(b, route, width, dice, parent); break;
    case Env::jungle: line_jungle(b, route, width, dice, parent); break;
    case Env::desert: line_desert(b, route, width, dice, parent); break;
    case Env::snow: line_snow(b, route, width, dice, parent); break;
  }
}

}  // namespace race
