// "Race": one scene for all forty levels. The manager object carries the level manager and
// its siblings; the level world, the riders and their controls come from their builders and
// are wired into the manager here, with the cameras, the fade and the race display.
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/saved_keys.h"
#include "frame/run_state.h"
#include "frontend/clprogress.h"
#include "frontend/gameplay.h"
#include "frontend/mainmenu.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/standins/motorbike.h"
#include "platform/store/settings_store.h"
#include "race/finish.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "race/roster.h"
#include "race/tutorials.h"
#include "riders/bike_rescue.h"
#include "riders/follow_cameras.h"
#include "riders/pickups.h"
#include "riders/ride_sounds.h"
#include "scenes/front_look.h"
#include "scenes/race/race_ghost_parts.h"
#include "scenes/race/race_hud.h"
#include "scenes/race/race_pictures.h"
#include "scenes/race/ride_effect_parts.h"
#include "scenes/race/statements.h"
#include "scenes/race/track_builder.h"
#include "scenes/riders/riders.h"
#include "scenes/scene_kit.h"

namespace {

using namespace pf;

// A meter drives a distance bar and shows the mode's rider on the bar's icon.
FindDistance& meter_on(GameObject& rider, const Ref<Slider>& bar) {
  auto& meter = rider.add<FindDistance>();
  meter.path = bar;
  meter.icons = {look::kBike, look::kHorse};
  if (bar)
    if (GameObject* icon = bar->object().find_child("Icon")) meter.handler = icon->get<Image>();
  return meter;
}

struct Riders {
  std::array<riders::PlayerBike, riders::kRiderCount> bikes{};
  riders::HorsePlayer horse;
  GameObject* bike_pad = nullptr;
  riders::HorseControls horse_controls;
};

// The level the scene is being built for: the saved index of the current mode.
int level_being_built(SceneBuilder& b) {
  if (!b.engine().has_prefs()) return 0;
  return (RunState::of(b.engine()).choice != 0 ? keys::Quest1 : keys::Quest).get(b.engine().prefs());
}

// The bike pad and the four player bikes.
void build_bikes(SceneBuilder& b, QuestManager& qm, dogsactive& roster, Riders& r) {
  r.bike_pad = &riders::build_bike_controls(b);
  auto* pad = r.bike_pad->get<MotorbikeControls>();
  for (int i = 0; i < riders::kRiderCount; ++i) {
    riders::PlayerBike& bike = r.bikes[static_cast<size_t>(i)] = riders::build_player_bike(b, i);
    bike.bike->get<MotorbikeController>()->controls = pad;
    bike.bike->add<BikeRescue>();
    race_parts::give_ghost(*bike.bike);
    meter_on(*bike.bike, qm.display.playermap);
    roster.BikeModels.push_back(bike.bike);
    roster.BikerModels.push_back(bike.rider);
    qm.lineup.Bikes.push_back(bike.bike);
  }
}

// The horse player with its four models and its controls; then the player object of each
// rider index.
void build_horses(SceneBuilder& b, QuestManager& qm, dogsactive& roster, Riders& r) {
  r.horse = riders::build_horse_player(b);
  meter_on(*r.horse.player, qm.display.playermap);
  for (int i = 0; i < riders::kRiderCount; ++i) {
    race_parts::give_ghost(*r.horse.models[static_cast<size_t>(i)]);
    roster.models.push_back(r.horse.models[static_cast<size_t>(i)]);
    roster.Anims.push_back(r.horse.anims[static_cast<size_t>(i)]);
    qm.lineup.players.push_back(r.horse.player);
  }
  roster.germanshepherds = r.horse.player;
  r.horse_controls = riders::build_horse_controls(b, r.horse);

  // The player object of each rider index: the bike in Bike Mode, the one horse in Horse Mode.
  bool horse_mode = RunState::of(b.engine()).choice != 0;
  for (int i = 0; i < riders::kRiderCount; ++i) {
    GameObject* p = horse_mode ? r.horse.player : r.bikes[static_cast<size_t>(i)].bike;
    qm.lineup.playerList[static_cast<size_t>(i)] = p;
  }
  qm.lineup.player = qm.lineup.playerList[static_cast<size_t>(std::clamp(RunState::of(b.engine()).count, 0, riders::kRiderCount - 1))];
  qm.display.BikePadCanvas = r.bike_pad;
  qm.display.HorseControllsUI = r.horse_controls.canvas;
  qm.display.LeftRightButton = r.horse_controls.left_right;
  qm.display.CFPP = r.horse_controls.jump;
}

// Each whole level's opponents stand in its group; the set-up level's first opponent drives
// the rival's distance bar.
void build_opponents(SceneBuilder& b, const race::RaceLayout& layout, int level, QuestManager& qm) {
  for (int i = 0; i < race::kLevelCount; ++i) {
    const race::LevelWorld& w = layout.levels[static_cast<size_t>(i)];
    if (!w.full) continue;
    const bool horse_level = levels::row(i)->mode == levels::Mode::horse;
    GameObject* first_waypoint = w.waypoints.empty() ? nullptr : w.waypoints.front();
    for (size_t k = 0; k < w.opponent_starts.size(); ++k) {
      std::string name = "Opponent" + std::to_string(i) + "_" + std::to_string(k);
      int look = static_cast<int>((static_cast<size_t>(i) + k) % 6);
      GameObject& o = horse_level ? riders::build_opponent_horse(b, name, look, first_waypoint, w.enemies)
                                  : riders::build_opponent_bike(b, name, look, first_waypoint, w.enemies);
      if (i == level && k == 0) {
        meter_on(o, qm.display.enemymap).Destinationpoint = w.finish;
        if (qm.display.enemymap) qm.display.enemymap->object().add<SliderValue>().P1 = &o;
      }
    }
    race::seat_opponents(w);
    if (w.finish_line) w.finish_line->add<AiFinish>();
  }
}

void build_cameras(SceneBuilder& b, QuestManager& qm, dogsactive& roster, const Riders& r) {
  GameObject& main = b.object("MainCam");
  auto& cam = main.add<Camera>();
  cam.field_of_view = 60;
  cam.far_plane = 900;
  main.transform().set_position({0, 4, -10});
  auto& bike_cam = main.add<MotorbikeFollowCamera>();
  bike_cam.set_enabled(false);
  auto& horse_cam = main.add<VehicleFollowCamera>();
  horse_cam.target = r.horse.player;
  horse_cam.set_enabled(false);
  main.add<StartGateView>();
  qm.cameras.MainCam = &main;
  roster.cams = &main;

}

// The shake, wider view, speed lines, dust and knocks of the player's riders.
void give_ride_effects(SceneBuilder& b, const Riders& r, Camera& cam) {
  for (const riders::PlayerBike& bike : r.bikes) race_parts::give_bike_effects(b, *bike.bike, cam);
  race_parts::give_horse_effects(b, *r.horse.player, cam);
}

// The controls the tutorials' steps light up, in the order their pages teach them. Bike Mode
// switches every entry on with the controls, so the coins page points at a likeness of the
// coin box inside the tutorial's panel: the coin box itself shows only on the levels that
// count coins.
void wire_tutorials(SceneBuilder& b, QuestManager& qm, const race_parts::TutorialSet& t, const Riders& r,
                    GameObject* hand) {
  GameObject* pad = r.bike_pad;
  GameObject* ui = r.horse_controls.canvas;
  GameObject* coins_cue = t.bike->tutorialPanel ? &race_hud::coin_box_cue(b, *t.bike->tutorialPanel) : nullptr;
  t.bike->controll = {pad->find_child("Left"), pad->find_child("Right"), pad->find_child("Accelerate"),
                      pad->find_child("Brake"), coins_cue, qm.display.Pause};
  t.horse->controll = {ui->find_child("LeftRightButton/Left"), ui->find_child("LeftRightButton/Right"),
                       qm.display.CFPP, ui->find_child("Sprint"), hand, ui->find_child("StaminaFillerBack"), qm.display.Pause};
  for (TutorialBase* tb : {static_cast<TutorialBase*>(t.bike), static_cast<TutorialBase*>(t.horse)}) {
    if (qm.display.playermap) tb->map.push_back(&qm.display.playermap->object());
    if (qm.display.enemymap) tb->map.push_back(&qm.display.enemymap->object());
  }
}

// What the race scene's loading steps hand on to the ones after them.
struct RaceBuild {
  int level = 0;
  GameObject* manager = nullptr;
  QuestManager* qm = nullptr;
  dogsactive* roster = nullptr;
  std::shared_ptr<const race::RaceLayout> layout;
  GameObject* hud = nullptr;
  Riders riders;
};

// The level manager's lists of the level world, and the race display.
void build_display(SceneBuilder& b, RaceBuild& rb) {
  QuestManager& qm = *rb.qm;
  const race::RaceLayout& layout = *rb.layout;
  for (int i = 0; i < race::kLevelCount; ++i) {
    const race::LevelWorld& w = layout.levels[static_cast<size_t>(i)];
    qm.lineup.ZoneEnemies.push_back(w.enemies);
    qm.lineup.zonePositions.push_back(w.start);
    qm.rules.CutsceneModel.push_back(w.model);
    rb.roster->finishpoint.push_back(w.finish);
  }
  for (size_t i = 0; i < layout.celebration_particles.size(); ++i)
    qm.cameras.celebrationparticle[i] = layout.celebration_particles[i];

  rb.hud = &race_hud::build(b, qm);
  rb.roster->joysticks = qm.display.Joystick;
}

// The guidance arrows, one per rider index, floating over that rider's model and pointing at
// the set-up level's finish: the level manager's per-rider list. Setting a level up takes the
// current rider's arrow away, so none shows once the race is under way.
void build_arrows(SceneBuilder& b, RaceBuild& rb) {
  GameObject* finish = levels::row(rb.level) ? rb.layout->levels[static_cast<size_t>(rb.level)].finish : nullptr;
  auto gold = kit::material(b, "GuidanceArrow", look::kGold);
  const bool horse_mode = RunState::of(b.engine()).choice != 0;
  for (int i = 0; i < riders::kRiderCount; ++i) {
    const auto k = static_cast<size_t>(i);
    GameObject* rider = horse_mode ? rb.riders.horse.models[k] : rb.riders.bikes[k].bike;
    GameObject& a = b.object("GuidanceArrow", rider);
    a.transform().set_local_position({0, 3.4f, 0});
    a.add<arrow>().destination = finish;
    kit::prop(b, "Shaft", PrimitiveMesh::box, gold, {0, 0, -0.2f}, {0.25f, 0.12f, 0.9f}, &a);
    for (float turn : {-45.0f, 45.0f})
      kit::prop(b, "Head", PrimitiveMesh::box, gold, {turn / 150, 0, 0.25f}, {0.22f, 0.12f, 0.7f}, &a)
          .transform()
          .set_local_euler_angles({0, -turn, 0});
    rb.qm->lineup.arrow.push_back(&a);
  }
}

// The sounds that follow play: the engine's note on the ridden bike's speed, the hoofbeats on
// the horse's gait with a thud on landing, and the sources the coins and close-call gates play
// by tag.
void build_ride_sounds(SceneBuilder& b, GameObject& engine_sound, const Riders& r) {
  auto& note = engine_sound.add<EngineSound>();
  for (const riders::PlayerBike& bike : r.bikes) note.bikes.push_back(bike.bike);
  GameObject& horse = *r.horse.player;
  if (!horse.get<AudioSource>()) horse.add<AudioSource>();
  horse.add<HoofBeats>().hoofs = r.horse.hoof_sound;
  const std::pair<const char*, const char*> pickups[] = {{"PickSound", "coin"}, {"CollideSound", "closecall"}};
  for (const auto& [tag, clip] : pickups) {
    GameObject& o = b.object(tag);
    o.set_tag(tag);
    o.add<AudioSource>().clip = clip;
  }
}

// The cameras, the guidance arrows, the tutorials, the opening cut-scene and its flash, the
// skins, the horse's combat, the bike's engine, the progress watcher, the sounds that follow
// play and the ride effects.
void build_staging(SceneBuilder& b, RaceBuild& rb) {
  QuestManager& qm = *rb.qm;
  GameObject& manager = *rb.manager;
  const Riders& r = rb.riders;
  build_cameras(b, qm, *rb.roster, r);
  build_arrows(b, rb);

  GameObject& pages = kit::canvas(b, "TutorialCanvas", 20);
  race_parts::TutorialSet tutorials = race_parts::build_tutorials(b, manager, pages);
  GameObject& top = kit::canvas(b, "FadeCanvas", 40);
  std::vector<std::vector<GameObject*>> placements;
  for (const race::LevelWorld& w : rb.layout->levels) placements.push_back(w.camera_positions);
  race_parts::Cutscenes cuts = race_parts::build_cutscenes(b, manager, top, placements);
  qm.cameras.CutSceneCam = cuts.cameras[0];
  std::array<GameObject*, riders::kRiderCount> suits{};
  for (int i = 0; i < riders::kRiderCount; ++i) suits[static_cast<size_t>(i)] = r.bikes[static_cast<size_t>(i)].suit;
  race_parts::build_skins(b, suits, r.horse.coats);
  pf::Button& hand = race_hud::hand_button(b, *rb.hud);
  race_parts::equip_horse_player(b, *r.horse.player, manager, &hand.object(), r.horse.anims[0]);
  if (auto* smash = r.horse.player->get<RemoveRock>()) hand.bind(*smash, "RemoveRockfunction");
  wire_tutorials(b, qm, tutorials, r, &hand.object());

  // The bike's engine, quiet while paused.
  GameObject& engine_sound = b.object("BikeSound");
  auto& hum = engine_sound.add<AudioSource>();
  hum.clip = "bike engine";
  hum.loop = true;
  hum.play_on_awake = RunState::of(b.engine()).choice == 0;
  qm.lineup.bikevol = &engine_sound;

  GameObject& progress = b.object("QuestProgress");
  auto& watcher = progress.add<QuestProgress>();
  watcher.questPrefab = &manager;
  watcher.playerList = qm.lineup.playerList;
  build_ride_sounds(b, engine_sound, r);
  give_ride_effects(b, r, *qm.cameras.MainCam->get<Camera>());
}

void build_race(SceneBuilder& b) {
  auto rb = std::make_shared<RaceBuild>();
  rb->level = level_being_built(b);

  // The manager object. The level manager is added first: its start step runs before the
  // roster's, which reads the tutorial flag it writes.
  GameObject& manager = b.object("QuestManager");
  rb->manager = &manager;
  rb->qm = &manager.add<QuestManager>();
  auto& quests = manager.add<Quests>();
  quests.allQuests = race_statements::all_quests();
  rb->roster = &manager.add<dogsactive>();
  manager.add<CLProgress>();
  manager.add<AudioSource>();

  // The level world lists its own loading steps; the rest follow it, a step each. Headless, a
  // load takes a frame a step, and the physics' 50 steps a second fall on the 60 frames in a
  // pattern that repeats every six frames: a scripted race repeats its outcome only while the
  // count of steps keeps its remainder by six (13 steps now; 49 when every level was built).
  rb->layout = race::build_race_world(b, manager, rb->level, race::Whole::ridden);
  b.part([](SceneBuilder& sb) { race_pictures::make(sb.engine()); });  // a piece of its own: the display's pictures take time
  b.part([rb](SceneBuilder& sb) { build_display(sb, *rb); });
  b.part([rb](SceneBuilder& sb) { build_bikes(sb, *rb->qm, *rb->roster, rb->riders); });
  b.part([rb](SceneBuilder& sb) { build_horses(sb, *rb->qm, *rb->roster, rb->riders); });
  b.part([rb](SceneBuilder& sb) { build_opponents(sb, *rb->layout, rb->level, *rb->qm); });
  b.part([rb](SceneBuilder& sb) { build_staging(sb, *rb); });
}

}  // namespace

PF_SCENE("Race", build_race);
