#include "riders/ghost.h"

#include "frame/run_state.h"
#include "riders/ghost_file.h"

namespace {
constexpr const char* kGhostTag = "Ghost";
// A race of 90 s at 50 steps a second; longer ones grow the list once and keep it.
constexpr size_t kShotsReserved = 4500;
// Seconds a headless run waits for a save before it reports none.
constexpr double kSaveTimeout = 10;
}  // namespace

// A stored position reads as a vector.
template <>
struct pf::FieldTraits<WB_Vector3> {
  static constexpr FieldType type = FieldType::vec3;
  static Value to(const WB_Vector3& p) { return p.to_vec3(); }
  static bool from(const Value& v, WB_Vector3& out) {
    const Vec3* p = v.as<Vec3>();
    if (p) out = *p;
    return p != nullptr;
  }
};

// A shot reads as [timeMark, (x, y, z), [w, x, y, z]], under the names its file gives the
// fields (`Ghost.lastReplayList[1]._rotMark.w`).
PF_RECORD(WB_Quaternion) {
  r.field("w", &WB_Quaternion::w).field("x", &WB_Quaternion::x).field("y", &WB_Quaternion::y).field("z", &WB_Quaternion::z);
}

PF_RECORD(GhostShot) {
  r.field("timeMark", &GhostShot::timeMark).field("_posMark", &GhostShot::_posMark).field("_rotMark", &GhostShot::_rotMark);
}

PF_REGISTER(Ghost) {
  c.field("framesList", &Ghost::framesList)
      .field("lastReplayList", &Ghost::lastReplayList)
      .field("theGhost", &Ghost::theGhost)
      .field("replayTimescale", &Ghost::replayTimescale)
      .field("replayIndex", &Ghost::replayIndex)
      .field("recordTime", &Ghost::recordTime)
      .field("replayTime", &Ghost::replayTime)
      .field("startRecording", &Ghost::startRecording)
      .field("recordingFrame", &Ghost::recordingFrame)
      .field("playRecording", &Ghost::playRecording)
      .op("playGhostRecording", &Ghost::playGhostRecording)
      .op("StartRecording", &Ghost::StartRecording)
      .op("StopRecordingGhost", &Ghost::StopRecordingGhost)
      .op("SaveGhostToFile", &Ghost::SaveGhostToFile)
      .op("loadFromFile", &Ghost::loadFromFile)
      .op("StartRecordingGhost", &Ghost::StartRecordingGhost)
      .op("CreateGhost", &Ghost::CreateGhost);
}

std::string Ghost::model_name(int mode, int rider) {
  static const char* const kBikes[] = {"Motorbike22", "Motorbike33", "Motorbik44 Mobaile 1"};
  static const char* const kHorses[] = {"horse", "horse 1", "horse 2"};
  if (rider < 0 || rider > 2) return {};
  return mode == 1 ? kHorses[rider] : kBikes[rider];
}

std::string Ghost::ghost_path() const { return engine().app().persistent_data_path() + "/Ghost"; }

void Ghost::fixed_update() {
  if (startRecording) {
    startRecording = false;
    StartRecording();
  } else if (recordingFrame) {
    record_shot();
  }
  if (!lastReplayList.empty() && playRecording) advance_replay();
}

void Ghost::playGhostRecording() {
  CreateGhost();
  replayIndex = 0;
  playRecording = true;
}

void Ghost::StartRecording() {
  framesList.clear();  // a new list, but the storage of the last race is kept
  if (framesList.capacity() < kShotsReserved) framesList.reserve(kShotsReserved);
  replayIndex = 0;
  recordTime = static_cast<float>(engine().time() * 1000);
  recordingFrame = true;
  playRecording = false;
}

void Ghost::StopRecordingGhost() {
  recordingFrame = false;
  lastReplayList.assign(framesList.begin(), framesList.end());
}

Ghost::~Ghost() { finish_saving(); }

void Ghost::SaveGhostToFile() {
  if (engine().app().persistent_data_path().empty()) return;  // no data folder, nowhere to keep it
  finish_saving();  // saves share the temporary file: one at a time
  // The save syncs the disk twice, which may take longer than a frame: a worker does it, and
  // its answer comes back through the engine (without an owner, so a save the scene outlives
  // still reports).
  pf::Engine& e = engine();
  auto answer = e.outside_work().expect<std::string>(
      0, kSaveTimeout, "no answer within " + std::to_string(static_cast<int>(kSaveTimeout)) + " s",
      [&e](std::string why) {
        if (!why.empty()) e.log("Ghost not saved: " + why);
      });
  saving_.start([path = ghost_path(), shots = lastReplayList,
                  answer = std::make_shared<pf::OutsideWork::Answer<std::string>>(std::move(answer))] {
    std::string why;
    answer->give(ghost_file::save(path, shots, why) ? std::string() : why);
  });
}

void Ghost::finish_saving() { saving_.join(); }

void Ghost::loadFromFile() {
  finish_saving();  // a ghost saved in this session is read back whole
  if (engine().app().persistent_data_path().empty()) {
    engine().log("No Ghost Found");
    return;
  }
  std::string why;
  switch (ghost_file::load(ghost_path(), lastReplayList, why)) {
    case ghost_file::Load::ok: break;
    case ghost_file::Load::missing: engine().log("No Ghost Found"); break;
    case ghost_file::Load::damaged: engine().log("Ghost file ignored: " + why); break;
  }
}

void Ghost::CreateGhost() {
  if (engine().find_with_tag(kGhostTag)) return;
  std::string name = model_name(RunState::of(engine()).choice, RunState::of(engine()).count);
  if (name.empty()) return;
  // The models' resources stand at the origin, which is where the ghost waits for the replay.
  pf::GameObject* model = engine().instantiate(name, {}, {});
  if (!model) return;
  model->set_tag(kGhostTag);
  theGhost = model;
}

void Ghost::record_shot() {
  recordTime += engine().smooth_delta_time() * 1000;
  const pf::Transform& t = object().transform();
  GhostShot& s = framesList.emplace_back();
  s.timeMark = recordTime;
  s.posMark(t.position());
  s.rotMark(t.rotation());
}

void Ghost::advance_replay() {
  replayIndex += 1;
  if (replayIndex >= static_cast<int>(lastReplayList.size())) return;  // holds its last pose
  // Interpolating from shot replayIndex - 1 by a clock measured in milliseconds always lands
  // on the later shot, so the ghost takes shot replayIndex: one recorded shot per step.
  const GhostShot& b = lastReplayList[replayIndex];
  // The ghost it made is the object a find would look for; the scene is walked only when that
  // one is gone, hidden or retagged, and there it is thousands of objects every step.
  const bool ghost_shown = theGhost && theGhost->active_in_hierarchy() && theGhost->tag() == kGhostTag;
  if (theGhost && (ghost_shown || engine().find_with_tag(kGhostTag))) {
    pf::Transform& g = theGhost->transform();
    g.set_position(b.posMark());
    g.set_rotation(b.rotMark());
  }
  replayTime += engine().smooth_delta_time() * 1000 * replayTimescale;
}
