// The owned skin on the race's rider models and the ghost rider, applied once when the race
// scene starts. A skin is applied only if it is chosen (gameplay.HelmetNumber 1 to 5,
// gameplay.HorseHelmatNumber 1 to 3) and its saved key is 1; otherwise the models keep the
// look the scene gave them.
//
// Material fields show their materials' names; a mesh field is an object
// whose renderers (its own and its children's) all take the skin.
#pragma once

#include <memory>

#include "platform/core/engine.h"
#include "platform/media/material_fields.h"

class TextureChange : public pf::Behaviour {
  PF_BEHAVIOUR(TextureChange)

 public:
  pf::ObjRef B1, B2, B3;
  std::shared_ptr<pf::Material> Bm1, Bm2, Bm3, Bm4, Bm5;
  pf::ObjRef H1, H2, H3;
  std::shared_ptr<pf::Material> Hm1, Hm2, Hm3;
  void start() override;
};

class GhostTexture : public pf::Behaviour {
  PF_BEHAVIOUR(GhostTexture)

 public:
  pf::ObjRef Bike;
  std::shared_ptr<pf::Material> Bm1, Bm2, Bm3, Bm4, Bm5;
  void start() override;
};

class HorseGhostTexture : public pf::Behaviour {
  PF_BEHAVIOUR(HorseGhostTexture)

 public:
  pf::ObjRef Horse;
  std::shared_ptr<pf::Material> Hm1, Hm2, Hm3;
  void start() override;
};

namespace skins {
// The chosen skin if it is owned (1 to 5, 1 to 3), else 0: the default look.
int owned_bike_skin(pf::Engine& e);
int owned_horse_skin(pf::Engine& e);
// Puts the material on every renderer of `mesh` and its children (an unset one changes nothing).
void dress(pf::GameObject* mesh, const std::shared_ptr<pf::Material>& material);
}  // namespace skins
