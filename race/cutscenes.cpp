#include "race/cutscenes.h"

#include "frontend/gameplay.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "race/peers.h"
#include "riders/ghost.h"

namespace {
void set(const pf::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

// ---- registry forms of the records ----

pf::Value pf::FieldTraits<LevelCutScenes::LevelSetting>::to(const LevelCutScenes::LevelSetting& s) {
  return ValueList{s.name, FieldTraits<std::vector<ObjRef>>::to(s.CameraPositions)};
}

bool pf::FieldTraits<LevelCutScenes::LevelSetting>::from(const Value& v, LevelCutScenes::LevelSetting& out) {
  const ValueList* l = v.list();
  if (!l || l->size() != 2) return false;
  LevelCutScenes::LevelSetting s;
  if (!FieldTraits<std::string>::from((*l)[0], s.name) ||
      !FieldTraits<std::vector<ObjRef>>::from((*l)[1], s.CameraPositions))
    return false;
  out = std::move(s);
  return true;
}

pf::Value pf::FieldTraits<BikeCutscene::Playeronbike>::to(const BikeCutscene::Playeronbike& p) {
  return FieldTraits<std::vector<ObjRef>>::to(p.playeronbikea);
}

bool pf::FieldTraits<BikeCutscene::Playeronbike>::from(const Value& v, BikeCutscene::Playeronbike& out) {
  return FieldTraits<std::vector<ObjRef>>::from(v, out.playeronbikea);
}

PF_REGISTER(Fadeinout) { c.field("WhiteScreen", &Fadeinout::WhiteScreen).op("Enter", &Fadeinout::Enter).op("Exit", &Fadeinout::Exit); }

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

// ---- the white flash ----

void Fadeinout::awake() {
  if (WhiteScreen) WhiteScreen->object().set_active(false);
}

void Fadeinout::Enter() { start_sequence(flash()); }

pf::Sequence Fadeinout::flash() {
  if (!WhiteScreen) co_return;
  pf::Ref<pf::Image> white = WhiteScreen;
  white->object().set_active(true);
  white->cross_fade_alpha(0, 0, false);
  white->cross_fade_alpha(1, 1, false);
  co_await pf::wait_seconds(1);
  if (white) white->cross_fade_alpha(0, 1, true);
  co_await pf::wait_seconds(1);
  if (white) white->object().set_active(false);
}

// ---- the bike cut-scene ----

namespace {
template <class T>
const T* at(const std::vector<T>& xs, int i) {
  return i >= 0 && i < static_cast<int>(xs.size()) ? &xs[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

void BikeCutscene::start() {
  Qm = peers::find(engine(), "QuestManager");
  questProgress = peers::find(engine(), "QuestProgress");
  pf::FieldTraits<int>::from(peers::get(Qm.get(), "levelno"), Level);
}

void BikeCutscene::on_trigger_enter(pf::Collider& other) {
  pf::GameObject& bike = other.object();
  if (!bike.compare_tag("Bike")) return;
  controlsoff = true;
  bike.set_active(false);
  if (auto* m = at(Levelsmodels, Level)) set(*m, true);
  if (auto* w = at(Waypoint, Level)) set(*w, true);
  if (auto* riders = at(Playeron, Level))
    if (auto* figure = at(riders->playeronbikea, gameplay::count)) set(*figure, true);
  set(Player, false);
  // The level manager's ghost: the run so far becomes the replay.
  pf::ObjRef ghost_player;
  pf::FieldTraits<pf::ObjRef>::from(peers::get(Qm.get(), "Ghostplayer"), ghost_player);
  if (Ghost* g = ghost_player ? ghost_player->get<Ghost>() : nullptr) {
    g->StopRecordingGhost();
    g->SaveGhostToFile();
    g->playGhostRecording();
  }
  invoke("success", 8);
}

void BikeCutscene::update() {
  if (!controlsoff) return;
  for (const pf::ObjRef& o : {Joystick, PlayerCfpp, Singlefire, Multiplefire, Canvas, MiniMap, Pause, info})
    set(o, false);
}

void BikeCutscene::success() {
  if (!successSound.empty()) engine().cue_sound(successSound, 0.8f);
  peers::call(Qm.get(), "showSuccessBox");
}


void ControllsOff::update() {
  BikeCutscene* cut = Player ? Player->get<BikeCutscene>() : nullptr;
  if (!cut || !cut->controlsoff) return;
  for (const pf::ObjRef& o : {Joystick, PlayerCfpp, Singlefire, Multiplefire}) set(o, false);
}

// ---- celebration ----

namespace celebration {

int particle_slot(std::string_view scenery) {
  static constexpr std::string_view kSlots[] = {"city", "jungle", "sand", "snow"};
  for (int i = 0; i < 4; ++i)
    if (scenery == kSlots[i]) return i;
  return -1;
}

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
  return views_under(ghost ? ghost->child(0) : nullptr, 0);
}

}  // namespace celebration
