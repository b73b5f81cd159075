// The ghost: records the pose of the player's model once per physics step during a race and,
// after a win, writes the recording to the data folder's "Ghost" file and replays it on a
// separate copy of the player's bike or horse (the object tagged "Ghost").
//
// Pitfalls: the replay shows one recorded shot per physics step, so a recording of fewer than
// two shots moves nothing. Recording reuses the list's storage from race to race, so a
// steady-state shot costs no allocation. Saving syncs the disk on a worker thread; a load
// (and the next save) waits for it, so a ghost saved in a session reads back at once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/worker.h"

// A position as the ghost file stores it.
struct WB_Vector3 {
  float x = 0, y = 0, z = 0;

  WB_Vector3() = default;
  WB_Vector3(pf::Vec3 v) : x(v.x), y(v.y), z(v.z) {}
  pf::Vec3 to_vec3() const { return {x, y, z}; }
};

// A rotation as the ghost file stores it; w first, as the records are declared.
struct WB_Quaternion {
  float w = 1, x = 0, y = 0, z = 0;

  WB_Quaternion() = default;
  WB_Quaternion(pf::Quat q) : w(q.w), x(q.x), y(q.y), z(q.z) {}
  pf::Quat to_quat() const { return {x, y, z, w}; }
};

// One recorded pose: the recording clock in milliseconds, a world position and rotation.
struct GhostShot {
  float timeMark = 0;
  WB_Vector3 _posMark;
  WB_Quaternion _rotMark;

  pf::Vec3 posMark() const { return _posMark.to_vec3(); }
  void posMark(pf::Vec3 p) { _posMark = p; }
  pf::Quat rotMark() const { return _rotMark.to_quat(); }
  void rotMark(pf::Quat q) { _rotMark = q; }
};

class Ghost : public pf::Behaviour {
  PF_BEHAVIOUR(Ghost)

 public:
  ~Ghost() override;

  std::vector<GhostShot> framesList;
  std::vector<GhostShot> lastReplayList;
  pf::ObjRef theGhost;
  float replayTimescale = 1;
  int replayIndex = 0;
  float recordTime = 0;  // milliseconds
  float replayTime = 0;  // milliseconds
  bool startRecording = false;
  bool recordingFrame = false;
  bool playRecording = false;

  void fixed_update() override;

  void playGhostRecording();
  void StartRecording();
  void StopRecordingGhost();
  void SaveGhostToFile();
  void loadFromFile();
  void StartRecordingGhost() { startRecording = true; }
  void CreateGhost();

  // The ghost model's resource name for a mode and rider; empty when there is none.
  static std::string model_name(int mode, int rider);
  // The data folder's ghost file.
  std::string ghost_path() const;

 private:
  void record_shot();
  void advance_replay();
  // Waits for the save under way, if any (the file is then in place or the save failed).
  void finish_saving();

  pf::Worker saving_;  // the save under way: the disk work of SaveGhostToFile
};
