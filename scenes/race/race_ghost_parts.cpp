#include "scenes/race/race_ghost_parts.h"

#include <string>

#include "combat/attack.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "race/cutscenes.h"
#include "race/tutorials.h"
#include "riders/follow_cameras.h"
#include "riders/ghost.h"
#include "riders/pickups.h"
#include "riders/skins.h"
#include "scenes/race/pickups.h"
#include "scenes/race/skin_materials.h"
#include "scenes/race/tutorial_pages.h"

namespace race_parts {

Cutscenes build_cutscenes(pf::SceneBuilder& b, pf::GameObject& manager, pf::GameObject& top_canvas,
                          const std::vector<std::vector<pf::GameObject*>>& camera_positions) {
  Cutscenes out;
  out.cuts = &manager.add<LevelCutScenes>();
  out.cuts->CutSceneLevel.assign(camera_positions.size(), {});
  for (size_t i = 0; i < camera_positions.size(); ++i) {
    auto& level = out.cuts->CutSceneLevel[i];
    level.name = "L" + std::to_string(i + 1);
    level.CameraPositions.assign(camera_positions[i].begin(), camera_positions[i].end());
  }
  for (int i = 0; i < 2; ++i) {
    pf::GameObject& cam = b.object("CutSceneCamera" + std::to_string(i));
    auto& c = cam.add<pf::Camera>();
    c.depth = 1;  // above the race camera while both are on
    c.field_of_view = 55;
    cam.add<CameraMove>().Speed = 1.2f;  // a slow sideways drift
    cam.set_active(false);
    out.cameras[static_cast<size_t>(i)] = &cam;
    out.cuts->CutSceneCameras.push_back(&cam);
  }
  out.fade = &manager.add<Fadeinout>();
  out.fade->WhiteScreen = &tutorial_pages::build_white_fade(b, top_canvas);
  // The tap that skips the cut-scene: a button the size of the screen, drawn as nothing.
  pf::GameObject& skip = b.object("SkipCutScene", &top_canvas);
  skip.transform().set_position({640, 360, 0});
  auto& tap = skip.add<pf::Button>();
  tap.size = {1280, 720};
  tap.bind(*out.cuts, "Skip");
  skip.set_active(false);
  out.cuts->SkipButton = &skip;
  return out;
}

TutorialSet build_tutorials(pf::SceneBuilder& b, pf::GameObject& manager, pf::GameObject& canvas) {
  TutorialSet out;
  out.bike = &manager.add<Tutorials>();
  out.horse = &manager.add<TutorialHorse>();
  // Each panel builder takes its tutorial component by reference, so both components are added
  // first.
  tutorial_pages::build_bike_panel(b, canvas, *out.bike);
  tutorial_pages::build_horse_panel(b, canvas, *out.horse);
  return out;
}

TextureChange& build_skins(pf::SceneBuilder& b, const std::array<pf::GameObject*, 3>& bike_suits,
                           const std::array<pf::GameObject*, 3>& horse_coats) {
  auto& t = b.object("TextureChange").add<TextureChange>();
  t.B1 = bike_suits[0], t.B2 = bike_suits[1], t.B3 = bike_suits[2];
  t.H1 = horse_coats[0], t.H2 = horse_coats[1], t.H3 = horse_coats[2];
  // The default look is the garage's skin 0; an owned skin replaces it when the race starts.
  for (pf::GameObject* suit : bike_suits) skins::dress(suit, skin_materials::find(b.engine(), skin_materials::bike(0)));
  for (pf::GameObject* coat : horse_coats) skins::dress(coat, skin_materials::find(b.engine(), skin_materials::horse(0)));
  std::shared_ptr<pf::Material>* bike[] = {&t.Bm1, &t.Bm2, &t.Bm3, &t.Bm4, &t.Bm5};
  for (int i = 0; i < 5; ++i) *bike[i] = skin_materials::find(b.engine(), skin_materials::bike(i + 1));
  std::shared_ptr<pf::Material>* horse[] = {&t.Hm1, &t.Hm2, &t.Hm3};
  for (int i = 0; i < 3; ++i) *horse[i] = skin_materials::find(b.engine(), skin_materials::horse(i + 1));
  return t;
}

Ghost& give_ghost(pf::GameObject& model) { return model.add<Ghost>(); }

AttackTriggerC& equip_horse_player(pf::SceneBuilder& b, pf::GameObject& player, pf::GameObject& manager,
                                   pf::GameObject* hand_button, pf::Animator* anim) {
  player.add<Manager>().GameManager = &manager;
  pf::GameObject& point = b.object("AttackPoint", &player);
  // Local to the player, so the point moves and turns with it.
  point.transform().set_local_position({0, 1.2f, 1.4f});
  auto& atk = player.add<AttackTriggerC>();
  atk.attackPoint = &point;
  // A source the player already has is kept, which avoids a second one.
  if (!player.get<pf::AudioSource>()) player.add<pf::AudioSource>();
  auto& contacts = player.add<OnTriggerWithOtherObjects>();
  contacts.Hero = &player;
  contacts.Hurdle1Sound = "HurdleKnock";
  contacts.Hurdle2Sound = "HurdleCrash";
  auto& smash = player.add<RemoveRock>();
  // A template name, not an object; the burst it names removes itself after 1.2 seconds.
  smash.DestroyEffect = pickups::RockBurst;
  smash.attackAnimation = "Attack";
  smash.anim = anim;
  smash.HandButton = hand_button;
  return atk;
}

}  // namespace race_parts
