#include "race/race_cameras.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "frame/run_state.h"
#include "platform/standins/motorbike.h"
#include "race/cutscenes.h"
#include "race/quest_manager.h"
#include "race/roster.h"

namespace {

// The scenery tags with celebration particles, in the order of `celebrationparticle`; any
// other tag ("City" among them) has none.
constexpr std::string_view kCelebratedTags[] = {"city", "jungle", "sand", "snow"};

// The follow camera of the race camera object steps to its next view, every so often.
template <class FollowCamera>
pf::Sequence cycle_views(const pf::ObjRef& main_cam) {
  for (int i = 0; i < RaceCameras::kViewSwitches; ++i) {
    co_await pf::wait_seconds(RaceCameras::kViewSwitchEvery);
    if (auto* cam = main_cam ? main_cam->get<FollowCamera>() : nullptr) cam->switch_view();
  }
}

}  // namespace

void RaceCameras::celebrate() { start_sequence(celebrateRoutine()); }

void RaceCameras::follow_ghost() { start_sequence(followGhostRoutine()); }

pf::Sequence RaceCameras::celebrateRoutine() {
  co_await pf::wait_seconds(kCutAtWhite);
  if (horse_mode()) {
    switchcamhorse();
    start_sequence(cycle_views<pf::VehicleFollowCamera>(MainCam));
  } else {
    switchcam();
    start_sequence(cycle_views<pf::MotorbikeFollowCamera>(MainCam));
  }
}

pf::Sequence RaceCameras::followGhostRoutine() {
  co_await pf::wait_seconds(kCutAtWhite);
  pf::GameObject* ghost_model = engine().find_with_tag("Ghost");
  if (!ghost_model) co_return;
  // A cut, under the white: straight to the replay rather than a flight across the level.
  if (horse_mode()) {
    if (auto* cam = on<pf::VehicleFollowCamera>(MainCam)) {
      cam->target = ghost_model;
      cam->snap();
    }
  } else if (auto* cam = on<pf::MotorbikeFollowCamera>(MainCam)) {
    cam->target = ghost_model;
    cam->rider = nullptr;
    cam->snap();
  }
}

void RaceCameras::celebrationparticlefun(const std::string& scenery) {
  const auto* hit = std::find(std::begin(kCelebratedTags), std::end(kCelebratedTags), scenery);
  if (hit == std::end(kCelebratedTags)) return;
  if (pf::GameObject* p = at(celebrationparticle, static_cast<int>(hit - std::begin(kCelebratedTags))))
    p->set_active(true);
}

void RaceCameras::switchcam() {
  dogsactive* dogs = qm_.roster();
  if (pf::GameObject* bike = dogs ? at(dogs->BikeModels, RunState::of(engine()).count) : nullptr)
    bike->transform().set_position({0, 0, 0});
  if (auto* cam = on<pf::MotorbikeFollowCamera>(MainCam)) {
    auto views = celebration::bike_views(engine());
    cam->views.assign(views.begin(), views.end());
  }
}

void RaceCameras::switchcamhorse() {
  dogsactive* dogs = qm_.roster();
  if (pf::GameObject* model = dogs ? at(dogs->models, RunState::of(engine()).count) : nullptr)
    model->transform().set_position({0, 0, 0});
  if (auto* cam = on<pf::VehicleFollowCamera>(MainCam)) {
    auto views = celebration::horse_views(engine());
    cam->views.assign(views.begin(), views.end());
    // The follow camera's hero carries the views the scene reads.
    if (auto* script = on<CameraScript>(cam->target)) script->cameraSwitchView.assign(views.begin(), views.end());
  }
}

void RaceCameras::miancamon() { start_sequence(miancamonRoutine()); }

pf::Sequence RaceCameras::miancamonRoutine() {
  co_await pf::wait_seconds(0.1);
  if (RunState::of(engine()).choice != 1) co_return;
  auto* cam = on<pf::VehicleFollowCamera>(MainCam);
  if (!cam) co_return;
  cam->set_enabled(false);
  co_await pf::wait_seconds(0.01);
  if (cam = on<pf::VehicleFollowCamera>(MainCam); cam) cam->set_enabled(true);
}
