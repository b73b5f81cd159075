#include "race/track_viewer.h"

#include <algorithm>

#include "frame/run_state.h"
#include "platform/core/registry.h"
#include "race/scenery_sets.h"

PF_REGISTER(TrackViewer) {
  c.field("Levels", &TrackViewer::Levels)
      .field("EnvNames", &TrackViewer::EnvNames)
      .field("HurdleNames", &TrackViewer::HurdleNames)
      .field("CloseCallLevels", &TrackViewer::CloseCallLevels)
      .field("Views", &TrackViewer::Views)
      .field("Eye", &TrackViewer::Eye)
      .field("EnvironmentView", &TrackViewer::EnvironmentView)
      .field("level", &TrackViewer::level)
      .field("view", &TrackViewer::view)
      .op("ShowLevel", &TrackViewer::ShowLevel)
      .op("ShowView", &TrackViewer::ShowView)
      .op("ShowEnvironment", &TrackViewer::ShowEnvironment);
}

void TrackViewer::start() {
  if (level >= 0) {
    const int first = level;
    // ShowLevel returns early on a bad index, so clearing level first keeps a bad starting value
    // from being taken for a shown level.
    level = -1;
    ShowLevel(first);
  }
}

void TrackViewer::ShowLevel(int index) {
  if (index < 0 || static_cast<size_t>(index) >= Levels.size()) return;
  auto* onoff = object().get<OnoffObjects>();
  const auto i = static_cast<size_t>(index);
  for (const pf::ObjRef& l : Levels)
    if (l) l->set_active(false);
  if (Levels[i]) Levels[i]->set_active(true);
  if (onoff) {
    // Hurdle sets only ever switch on; start from all of them off, as a fresh race scene does.
    for (auto& set : onoff->SetHurdle) {
      for (auto& o : set.BikeObjects)
        if (o) o->set_active(false);
      for (auto& o : set.HorseObjects)
        if (o) o->set_active(false);
    }
    for (auto& p : onoff->particles)
      if (p) p->set_active(false);
    if (onoff->CloseCallBike) onoff->CloseCallBike->set_active(false);
    if (onoff->CloseCallHorse) onoff->CloseCallHorse->set_active(false);
    if (std::find(CloseCallLevels.begin(), CloseCallLevels.end(), index) != CloseCallLevels.end()) {
      RunState::of(engine()).Bikecall = false;
      RunState::of(engine()).Horsecall = false;
    }
    if (i < EnvNames.size()) onoff->SettingEnv(EnvNames[i]);
    if (i < HurdleNames.size()) onoff->SettingHurdle(HurdleNames[i]);
    RunState::of(engine()).Bikecall = RunState::of(engine()).Horsecall = true;
  }
  level = index;
  ShowView(view);
}

void TrackViewer::ShowView(int index) {
  if (level < 0 || index < 0 || index >= kViewsPerLevel || !Eye) return;
  // Views is one flat list: level 2, view 1 is entry 2 * 3 + 1 = 7.
  const size_t at = static_cast<size_t>(level * kViewsPerLevel + index);
  // Returning before view is assigned means an absent spot leaves both the camera and the
  // remembered view as they were.
  if (at >= Views.size() || !Views[at]) return;
  view = index;
  Eye->transform().set_position(Views[at]->transform().position());
  Eye->transform().set_rotation(Views[at]->transform().rotation());
}

void TrackViewer::ShowEnvironment(int slot) {
  if (slot < 0 || slot >= levels::kEnvCount) return;
  for (const pf::ObjRef& l : Levels)
    if (l) l->set_active(false);
  if (auto* onoff = object().get<OnoffObjects>()) onoff->SettingEnv(std::string(levels::env_name(static_cast<levels::Env>(slot))));
  level = -1;
  if (Eye && EnvironmentView) {
    Eye->transform().set_position(EnvironmentView->transform().position());
    Eye->transform().set_rotation(EnvironmentView->transform().rotation());
  }
}
