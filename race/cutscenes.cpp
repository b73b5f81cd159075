#include "race/cutscenes.h"

#include "frame/run_state.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "riders/follow_cameras.h"
#include "riders/ghost.h"

namespace {
void set(const pf::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}

// Null for a negative or too large index, so callers test the pointer instead of the range.
template <class T>
const T* at(const std::vector<T>& xs, int i) {
  return i >= 0 && i < static_cast<int>(xs.size()) ? &xs[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

// ---- the records in the registry ----

// [name, [camera positions]]
PF_RECORD(LevelCutScenes::LevelSetting) {
  using L = LevelCutScenes::LevelSetting;
  r.field("name", &L::name).field("CameraPositions", &L::CameraPositions);
}

// Only its list of rider figures: [a, b, c].
PF_RECORD(BikeCutscene::Playeronbike) { r.wraps("playeronbikea", &BikeCutscene::Playeronbike::playeronbikea); }

PF_REGISTER(LevelCutScenes) {
  c.field("CutSceneLevel", &LevelCutScenes::CutSceneLevel)
      .field("CutSceneCameras", &LevelCutScenes::CutSceneCameras)
      .field("levelno", &LevelCutScenes::levelno)
      .field("SkipButton", &LevelCutScenes::SkipButton)
      .op("SetObjectPositions", &LevelCutScenes::SetObjectPositions)
      .op("Level", &LevelCutScenes::Level)
      .op("Skip", &LevelCutScenes::Skip);
}

PF_REGISTER(Fadeinout) {
  c.field("WhiteScreen", &Fadeinout::WhiteScreen)
      .op("Enter", &Fadeinout::Enter)
      .op("Exit", &Fadeinout::Exit)
      .op("Clear", &Fadeinout::Clear);
}

PF_REGISTER(CameraScript) { c.field("cameraSwitchView", &CameraScript::cameraSwitchView); }

PF_REGISTER(BikeCutscene) {
  c.field("Qm", &BikeCutscene::Qm)
      .field("Player", &BikeCutscene::Player)
      .field("Levelsmodels", &BikeCutscene::Levelsmodels)
      .field("Waypoint", &BikeCutscene::Waypoint)
      .field("Playeron", &BikeCutscene::Playeron)
      .field("MainCam", &BikeCutscene::MainCam)
      .field("controlsoff", &BikeCutscene::controlsoff)
      .field("Joystick", &BikeCutscene::Joystick)
      .field("PlayerCfpp", &BikeCutscene::PlayerCfpp)
      .field("Singlefire", &BikeCutscene::Singlefire)
      .field("Multiplefire", &BikeCutscene::Multiplefire)
      .field("Canvas", &BikeCutscene::Canvas)
      .field("MiniMap", &BikeCutscene::MiniMap)
      .field("Pause", &BikeCutscene::Pause)
      .field("info", &BikeCutscene::info)
      .field("successSound", &BikeCutscene::successSound)
      .field("Level", &BikeCutscene::Level)
      .field("questProgress", &BikeCutscene::questProgress)
      .op("success", &BikeCutscene::success);
}

PF_REGISTER(ControllsOff) {
  c.field("Player", &ControllsOff::Player)
      .field("Joystick", &ControllsOff::Joystick)
      .field("PlayerCfpp", &ControllsOff::PlayerCfpp)
      .field("Singlefire", &ControllsOff::Singlefire)
      .field("Multiplefire", &ControllsOff::Multiplefire);
}

// ---- the opening cut-scene ----

void LevelCutScenes::SetObjectPositions() {
  if (QuestManager* qm = engine().find_of_type<QuestManager>()) levelno = qm->rules.levelno;
  const LevelSetting* level = at(CutSceneLevel, levelno);
  if (!level) return;  // the cameras stay where they are
  for (size_t i = 0; i < level->CameraPositions.size() && i < CutSceneCameras.size(); ++i) {
    pf::GameObject* cam = CutSceneCameras[i].get();
    pf::GameObject* place = level->CameraPositions[i].get();
    if (!cam || !place) continue;
    cam->transform().set_position(place->transform().position());
    cam->transform().set_rotation(place->transform().rotation());
  }
}

void LevelCutScenes::Level() { start_sequence(opening()); }

pf::Sequence LevelCutScenes::opening() {
  pf::Ref<QuestManager> qm = engine().find_of_type<QuestManager>();
  pf::Ref<Fadeinout> fade = object().get<Fadeinout>();
  auto camera = [this](size_t i) { return i < CutSceneCameras.size() ? CutSceneCameras[i] : pf::ObjRef{}; };
  running_ = true;
  set(SkipButton, true);
  if (qm) {
    qm->display.hideGUI();
    set(qm->cameras.MainCam, false);
  }
  for (size_t i : {0u, 1u})
    if (pf::GameObject* cam = camera(i).get())
      if (auto* drift = cam->get<CameraMove>()) drift->Left = true;  // they drift sideways while shown
  set(camera(0), true);
  co_await pf::wait_seconds(3);
  if (fade) fade->Enter();
  co_await pf::wait_seconds(1);
  set(camera(1), true);  // at the flash's full white
  set(camera(0), false);
  co_await pf::wait_seconds(3);
  if (fade) fade->Enter();
  co_await pf::wait_seconds(1);
  close(qm.get());
}

void LevelCutScenes::Skip() {
  if (!running_) return;
  engine().stop_sequences(*this);
  if (auto* fade = object().get<Fadeinout>()) fade->Clear();
  close(engine().find_of_type<QuestManager>());
}

// The cut-scene's cameras hand back to the race camera, and the level's info box opens.
void LevelCutScenes::close(QuestManager* qm) {
  running_ = false;
  set(SkipButton, false);
  for (const pf::ObjRef& cam : CutSceneCameras) set(cam, false);
  if (!qm) return;
  set(qm->cameras.MainCam, true);
  Quests* quests = qm->object().get<Quests>();
  qm->display.showInfoBox(quests ? quests->quest : std::string{}, qm->rules.questId);
}

// ---- the white flash ----

void Fadeinout::awake() {
  if (WhiteScreen) WhiteScreen->object().set_active(false);
}

void Fadeinout::Enter() { start_sequence(flash()); }

void Fadeinout::Clear() {
  engine().stop_sequences(*this);
  if (WhiteScreen) WhiteScreen->object().set_active(false);
}

pf::Sequence Fadeinout::flash() {
  if (!WhiteScreen) co_return;
  pf::Ref<pf::Image> white = WhiteScreen;
  white->object().set_active(true);
  // A fade starts from the current level, which is 1 on a fresh image. This zero-length fade sets
  // it to 0 at once; without it the screen would start white instead of brightening.
  white->cross_fade_alpha(0, 0, false);
  white->cross_fade_alpha(1, 1, false);
  co_await pf::wait_seconds(1);
  // Fades in real time while the wait below counts game time: at half speed the image is clear
  // after 1 s and hidden after 2.
  if (white) white->cross_fade_alpha(0, 1, true);
  co_await pf::wait_seconds(1);
  if (white) white->object().set_active(false);
}

// ---- the bike cut-scene ----

void BikeCutscene::start() {
  Qm = engine().find_of_type<QuestManager>();
  questProgress = engine().find_of_type<QuestProgress>();
  if (Qm) Level = Qm->rules.levelno;
}

void BikeCutscene::on_trigger_enter(pf::Collider& other) {
  pf::GameObject& bike = other.object();
  if (!bike.compare_tag("Bike")) return;
  controlsoff = true;
  bike.set_active(false);
  const pf::ObjRef* scripted = at(Levelsmodels, Level);
  if (scripted) set(*scripted, true);
  if (auto* w = at(Waypoint, Level)) set(*w, true);
  if (auto* riders = at(Playeron, Level))
    if (auto* figure = at(riders->playeronbikea, RunState::of(engine()).count)) set(*figure, true);
  if (auto* cam = MainCam ? MainCam->get<pf::VehicleFollowCamera>() : nullptr) {
    cam->target = scripted ? *scripted : pf::ObjRef{};
    cam->distance = 15;
  }
  set(Player, false);
  // The level manager's ghost: the run so far becomes the replay.
  if (Ghost* g = Qm && Qm->lineup.Ghostplayer ? Qm->lineup.Ghostplayer->get<Ghost>() : nullptr) {
    g->StopRecordingGhost();
    g->SaveGhostToFile();
    g->playGhostRecording();
  }
  invoke("success", 8);
}

void BikeCutscene::update() {
  if (!controlsoff) return;
  // Repeated each frame, so a control that other code shows again is hidden at the next update.
  for (const pf::ObjRef& o : {Joystick, PlayerCfpp, Singlefire, Multiplefire, Canvas, MiniMap, Pause, info})
    set(o, false);
}

void BikeCutscene::success() {
  if (!successSound.empty()) {
    if (auto* src = object().get<pf::AudioSource>()) src->play_one_shot(successSound, 0.8f);
    else engine().cue_sound(successSound, 0.8f);
  }
  if (Qm) Qm->display.showSuccessBox();
}


void ControllsOff::update() {
  BikeCutscene* cut = Player ? Player->get<BikeCutscene>() : nullptr;
  // The flag is polled, so this works whichever object updates first, at most a frame later.
  if (!cut || !cut->controlsoff) return;
  for (const pf::ObjRef& o : {Joystick, PlayerCfpp, Singlefire, Multiplefire}) set(o, false);
}

// ---- celebration ----

namespace celebration {

namespace {
std::array<pf::ObjRef, 3> views_under(pf::GameObject* root, size_t first) {
  std::array<pf::ObjRef, 3> out;
  if (!root) return out;
  for (size_t i = 0; i < 3; ++i) out[i] = root->child(first + i);
  return out;
}
}  // namespace

std::array<pf::ObjRef, 3> bike_views(pf::Engine& e) { return views_under(e.find_with_tag("Ghost"), 1); }

std::array<pf::ObjRef, 3> horse_views(pf::Engine& e) {
  pf::GameObject* ghost = e.find_with_tag("Ghost");
  // A horse's views sit one level deeper, so the first child is the root; a missing ghost passes
  // null on and yields three null references.
  return views_under(ghost ? ghost->child(0) : nullptr, 0);
}

}  // namespace celebration
