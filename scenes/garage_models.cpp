#include "scenes/garage_models.h"

#include "scenes/rider_models.h"
#include "scenes/scene_kit.h"

namespace garage {

using pf::Color;
using pf::GameObject;

namespace {

// The garage's models are a touch larger than the race's, to fill the turntable.
constexpr float kScale = 1.1f;

// The model's own axes face +z; a quarter turn shows its side to the camera.
GameObject& turned(pf::SceneBuilder& b, GameObject& root) {
  GameObject& model = b.object("Model", &root);
  model.transform().set_local_euler_angles({0, 90, 0});
  model.transform().set_local_scale({kScale, kScale, kScale});
  return model;
}

Model build_bike(pf::SceneBuilder& b, const std::string& name, int shape, Color paint,
                 std::shared_ptr<pf::Material> suit, GameObject* parent) {
  GameObject& root = b.object(name, parent);
  GameObject& model = turned(b, root);
  GameObject& body = b.object("Body", &model);
  auto look = rider_models::bike_paint(b.scene(), kit::material(b, name + "Paint", paint));
  auto rider = rider_models::rider_paint(b.scene(), suit, suit);
  rider_models::Bike m = rider_models::bike(b.engine(), body, shape, look, suit ? &rider : nullptr, false);
  rider_models::bike_shadow(b.engine(), model, shape);
  return {&root, m.suit};
}

}  // namespace

GameObject& bike(pf::SceneBuilder& b, const std::string& name, int shape, Color paint, GameObject* parent) {
  return *build_bike(b, name, shape, paint, nullptr, parent).root;
}

Model bike_with_rider(pf::SceneBuilder& b, const std::string& name, int shape, Color paint,
                      std::shared_ptr<pf::Material> suit, GameObject* parent) {
  return build_bike(b, name, shape, paint, std::move(suit), parent);
}

Model horse_with_rider(pf::SceneBuilder& b, const std::string& name, int shape, std::shared_ptr<pf::Material> coat_mat,
                       Color mane, GameObject* parent) {
  GameObject& root = b.object(name, parent);
  GameObject& model = turned(b, root);
  pf::Scene& sc = b.scene();
  auto silks = kit::material(b, "GarageJockey", Color::rgb(60, 70, 140));
  auto look = rider_models::horse_paint(sc, std::move(coat_mat), kit::material(b, name + "Mane", mane), silks);
  auto jockey = rider_models::jockey_paint(sc, silks, kit::material(b, "GarageCap", Color::rgb(245, 245, 248)));
  rider_models::Horse h = rider_models::horse(b.engine(), model, shape, look, jockey);
  rider_models::horse_shadow(b.engine(), model, shape);
  return {&root, h.coat};
}

}  // namespace garage
