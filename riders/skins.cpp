#include "riders/skins.h"

#include "frame/run_state.h"
#include "platform/media/render.h"
#include "platform/store/settings_store.h"
#include "riders/skin_keys.h"

PF_REGISTER(TextureChange) {
  c.field("B1", &TextureChange::B1)
      .field("B2", &TextureChange::B2)
      .field("B3", &TextureChange::B3)
      .field("Bm1", &TextureChange::Bm1)
      .field("Bm2", &TextureChange::Bm2)
      .field("Bm3", &TextureChange::Bm3)
      .field("Bm4", &TextureChange::Bm4)
      .field("Bm5", &TextureChange::Bm5)
      .field("H1", &TextureChange::H1)
      .field("H2", &TextureChange::H2)
      .field("H3", &TextureChange::H3)
      .field("Hm1", &TextureChange::Hm1)
      .field("Hm2", &TextureChange::Hm2)
      .field("Hm3", &TextureChange::Hm3);
}

PF_REGISTER(GhostTexture) {
  c.field("Bike", &GhostTexture::Bike)
      .field("Bm1", &GhostTexture::Bm1)
      .field("Bm2", &GhostTexture::Bm2)
      .field("Bm3", &GhostTexture::Bm3)
      .field("Bm4", &GhostTexture::Bm4)
      .field("Bm5", &GhostTexture::Bm5);
}

PF_REGISTER(HorseGhostTexture) {
  c.field("Horse", &HorseGhostTexture::Horse)
      .field("Hm1", &HorseGhostTexture::Hm1)
      .field("Hm2", &HorseGhostTexture::Hm2)
      .field("Hm3", &HorseGhostTexture::Hm3);
}

namespace skins {

namespace {
template <size_t N>
int owned(pf::Engine& e, int chosen, const char* const (&keys)[N]) {
  // The range test comes before the key is read, and its limit follows the length of the key list.
  // With five bike keys, choice 3 reads entry 2 and returns 3 if that holds 1, while choice 6
  // returns 0.
  if (chosen < 1 || chosen > static_cast<int>(N) || !e.has_prefs()) return 0;
  return e.prefs().get_int(keys[chosen - 1]) == 1 ? chosen : 0;
}

// The whole tree below the object is dressed, and its renderers share one material object, so
// changing that material later changes them all.
void dress_tree(pf::GameObject& o, const std::shared_ptr<pf::Material>& m) {
  for (pf::MeshRenderer* r : o.get_all<pf::MeshRenderer>()) r->material = m;
  for (pf::GameObject* ch : o.children()) dress_tree(*ch, m);
}
}  // namespace

int owned_bike_skin(pf::Engine& e) { return owned(e, RunState::of(e).HelmetNumber, skin_keys::Bike); }
int owned_horse_skin(pf::Engine& e) { return owned(e, RunState::of(e).HorseHelmatNumber, skin_keys::Horse); }

void dress(pf::GameObject* mesh, const std::shared_ptr<pf::Material>& material) {
  // A missing material leaves the current look in place instead of clearing it.
  if (mesh && material) dress_tree(*mesh, material);
}

}  // namespace skins

void TextureChange::start() {
  // The order must match the key list in skin_keys, since skin n uses entry n - 1 of both: skin 2
  // takes Bm2.
  const std::shared_ptr<pf::Material>* bike[] = {&Bm1, &Bm2, &Bm3, &Bm4, &Bm5};
  const std::shared_ptr<pf::Material>* horse[] = {&Hm1, &Hm2, &Hm3};
  // Both run: the garage resets both choices, so only the current mode's can be set.
  if (int n = skins::owned_bike_skin(engine()))
    for (const pf::ObjRef& mesh : {B1, B2, B3}) skins::dress(mesh.get(), *bike[n - 1]);
  if (int n = skins::owned_horse_skin(engine()))
    for (const pf::ObjRef& mesh : {H1, H2, H3}) skins::dress(mesh.get(), *horse[n - 1]);
}

void GhostTexture::start() {
  const std::shared_ptr<pf::Material>* bike[] = {&Bm1, &Bm2, &Bm3, &Bm4, &Bm5};
  // Zero is tested before indexing, so n - 1 cannot go below the first entry.
  if (int n = skins::owned_bike_skin(engine())) skins::dress(Bike.get(), *bike[n - 1]);
}

void HorseGhostTexture::start() {
  const std::shared_ptr<pf::Material>* horse[] = {&Hm1, &Hm2, &Hm3};
  if (int n = skins::owned_horse_skin(engine())) skins::dress(Horse.get(), *horse[n - 1]);
}
