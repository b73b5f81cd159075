#include "scenes/garage_models.h"

#include "scenes/scene_kit.h"

namespace garage {

using pf::Color;
using pf::GameObject;
using pf::PrimitiveMesh;

namespace {

// A rider sitting at `seat` (local to `parent`), leaning forward; its suit parts hang under
// the returned group, so a skin dresses them and nothing else.
GameObject& rider(pf::SceneBuilder& b, GameObject& parent, pf::Vec3 seat, std::shared_ptr<pf::Material> cloth,
                  float lean) {
  auto skin = kit::material(b, "GarageFace", Color::rgb(225, 180, 150));
  auto visor = kit::material(b, "GarageVisor", Color::rgb(30, 32, 40));
  GameObject& group = b.object("Suit", &parent);
  GameObject& torso = kit::prop(b, "Torso", PrimitiveMesh::capsule, cloth, {seat.x + 0.1f, seat.y + 0.42f, seat.z},
                                {0.36f, 0.32f, 0.32f}, &group);
  torso.transform().set_local_euler_angles({0, 0, -lean});
  kit::prop(b, "Helmet", PrimitiveMesh::sphere, cloth, {seat.x + 0.32f, seat.y + 0.86f, seat.z}, {0.34f, 0.34f, 0.34f},
            &group);
  kit::prop(b, "Visor", PrimitiveMesh::box, visor, {seat.x + 0.47f, seat.y + 0.86f, seat.z}, {0.06f, 0.12f, 0.24f},
            &parent);
  for (float z : {-0.17f, 0.17f}) {
    GameObject& arm = kit::prop(b, "Arm", PrimitiveMesh::capsule, cloth, {seat.x + 0.38f, seat.y + 0.5f, seat.z + z},
                                {0.12f, 0.22f, 0.12f}, &group);
    arm.transform().set_local_euler_angles({0, 0, -60});
    GameObject& leg = kit::prop(b, "Leg", PrimitiveMesh::capsule, cloth, {seat.x + 0.12f, seat.y + 0.05f, seat.z + z},
                                {0.15f, 0.25f, 0.15f}, &group);
    leg.transform().set_local_euler_angles({0, 0, 40});
  }
  kit::prop(b, "Face", PrimitiveMesh::sphere, skin, {seat.x + 0.36f, seat.y + 0.8f, seat.z}, {0.2f, 0.16f, 0.2f},
            &parent);
  return group;
}

}  // namespace

GameObject& bike(pf::SceneBuilder& b, const std::string& name, Color paint, GameObject* parent) {
  auto body = kit::material(b, name + "Paint", paint);
  auto tyre = kit::material(b, "BikeTyre", Color::rgb(26, 26, 30));
  auto steel = kit::material(b, "BikeSteel", Color::rgb(180, 182, 192));
  auto seat_mat = kit::material(b, "BikeSeat", Color::rgb(40, 32, 28));
  auto lamp = kit::material(b, "BikeHeadlight", Color::rgb(255, 240, 170));
  GameObject& bike = b.object(name, parent);
  for (float x : {-0.78f, 0.78f}) {
    GameObject& wheel = kit::prop(b, "Wheel", PrimitiveMesh::cylinder, tyre, {x, 0.46f, 0}, {0.92f, 0.08f, 0.92f}, &bike);
    wheel.transform().set_local_euler_angles({90, 0, 0});
    GameObject& hub = kit::prop(b, "Hub", PrimitiveMesh::cylinder, steel, {x, 0.46f, 0}, {0.34f, 0.1f, 0.34f}, &bike);
    hub.transform().set_local_euler_angles({90, 0, 0});
  }
  kit::prop(b, "Frame", PrimitiveMesh::box, body, {0, 0.8f, 0}, {1.3f, 0.28f, 0.24f}, &bike);
  kit::prop(b, "Tank", PrimitiveMesh::box, body, {0.24f, 1.06f, 0}, {0.6f, 0.3f, 0.38f}, &bike);
  kit::prop(b, "Fairing", PrimitiveMesh::box, body, {0.66f, 1.12f, 0}, {0.26f, 0.4f, 0.34f}, &bike)
      .transform()
      .set_local_euler_angles({0, 0, -20});
  kit::prop(b, "Seat", PrimitiveMesh::box, seat_mat, {-0.36f, 1.02f, 0}, {0.6f, 0.12f, 0.3f}, &bike);
  GameObject& fork = kit::prop(b, "Fork", PrimitiveMesh::box, steel, {0.7f, 0.8f, 0}, {0.08f, 0.8f, 0.08f}, &bike);
  fork.transform().set_local_euler_angles({0, 0, 18});
  kit::prop(b, "Handlebar", PrimitiveMesh::box, steel, {0.6f, 1.3f, 0}, {0.08f, 0.08f, 0.8f}, &bike);
  kit::prop(b, "Headlight", PrimitiveMesh::sphere, lamp, {0.84f, 1.08f, 0}, {0.18f, 0.18f, 0.18f}, &bike);
  GameObject& pipe = kit::prop(b, "Exhaust", PrimitiveMesh::cylinder, steel, {-0.45f, 0.56f, 0.18f},
                               {0.11f, 0.45f, 0.11f}, &bike);
  pipe.transform().set_local_euler_angles({0, 0, 80});
  return bike;
}

Model bike_with_rider(pf::SceneBuilder& b, const std::string& name, Color paint, std::shared_ptr<pf::Material> suit,
                      GameObject* parent) {
  GameObject& body = bike(b, name, paint, parent);
  GameObject& suit_group = rider(b, body, {-0.3f, 1.0f, 0}, suit, 35);
  return {&body, &suit_group};
}

Model horse_with_rider(pf::SceneBuilder& b, const std::string& name, std::shared_ptr<pf::Material> coat_mat,
                       Color mane, GameObject* parent) {
  auto mane_mat = kit::material(b, name + "Mane", mane);
  auto hoof = kit::material(b, "GarageHoof", Color::rgb(40, 34, 30));
  auto saddle = kit::material(b, "GarageSaddle", Color::rgb(120, 50, 30));
  GameObject& horse = b.object(name, parent);
  GameObject& coat_group = b.object("Coat", &horse);
  kit::prop(b, "Body", PrimitiveMesh::capsule, coat_mat, {0, 1.05f, 0}, {0.72f, 0.78f, 0.66f}, &coat_group)
      .transform()
      .set_local_euler_angles({0, 0, 90});
  GameObject& neck = kit::prop(b, "Neck", PrimitiveMesh::capsule, coat_mat, {0.74f, 1.42f, 0}, {0.34f, 0.4f, 0.32f},
                               &coat_group);
  neck.transform().set_local_euler_angles({0, 0, -35});
  GameObject& head = kit::prop(b, "Head", PrimitiveMesh::capsule, coat_mat, {1.05f, 1.72f, 0}, {0.27f, 0.28f, 0.27f},
                               &coat_group);
  head.transform().set_local_euler_angles({0, 0, -100});
  for (float x : {-0.5f, 0.5f})
    for (float z : {-0.18f, 0.18f}) {
      kit::prop(b, "Leg", PrimitiveMesh::capsule, coat_mat, {x, 0.44f, z}, {0.2f, 0.36f, 0.2f}, &coat_group);
      kit::prop(b, "Hoof", PrimitiveMesh::cylinder, hoof, {x, 0.07f, z}, {0.17f, 0.06f, 0.17f}, &horse);
    }
  GameObject& mane_obj = kit::prop(b, "Mane", PrimitiveMesh::box, mane_mat, {0.6f, 1.56f, 0}, {0.1f, 0.6f, 0.1f},
                                   &horse);
  mane_obj.transform().set_local_euler_angles({0, 0, -35});
  GameObject& tail = kit::prop(b, "Tail", PrimitiveMesh::capsule, mane_mat, {-0.86f, 0.98f, 0}, {0.12f, 0.4f, 0.12f},
                               &horse);
  tail.transform().set_local_euler_angles({0, 0, -25});
  kit::prop(b, "Saddle", PrimitiveMesh::box, saddle, {-0.05f, 1.42f, 0}, {0.5f, 0.1f, 0.7f}, &horse);
  rider(b, horse, {-0.12f, 1.44f, 0}, kit::material(b, "GarageJockey", Color::rgb(60, 70, 140)), 15);
  return {&horse, &coat_group};
}

}  // namespace garage
