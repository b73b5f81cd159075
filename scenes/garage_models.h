// The garage's models: three bikes with their riders and three horses with theirs, the race's
// own shapes (scenes/rider_models.*), each standing at its object's origin facing the camera's
// right (+x). The showroom's bikes are the same bike without a rider.
#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/render.h"

namespace garage {

struct Model {
  pf::GameObject* root;  // shown or hidden as a whole
  pf::GameObject* skin;  // the group whose renderers take the skin (rider's suit, horse's coat)
};

// A motorbike alone, wheels on the ground at its origin; `shape` is the race's bike of that
// number (0 sport, 1 trail, 2 cruiser).
pf::GameObject& bike(pf::SceneBuilder& b, const std::string& name, int shape, pf::Color paint, pf::GameObject* parent);
// The suit and the coat are the skin's material (the default look when the garage opens).
Model bike_with_rider(pf::SceneBuilder& b, const std::string& name, int shape, pf::Color paint,
                      std::shared_ptr<pf::Material> suit, pf::GameObject* parent);
Model horse_with_rider(pf::SceneBuilder& b, const std::string& name, int shape, std::shared_ptr<pf::Material> coat,
                       pf::Color mane, pf::GameObject* parent);

}  // namespace garage
