// "RaceTrackView": the race world with a free camera and nothing racing, for looking at the
// levels. No code of the game loads it; open it with `load RaceTrackView`, then
// `call TrackViewer.ShowLevel N` and `call TrackViewer.ShowView 0|1|2`.
#include <memory>
#include <string>

#include "platform/media/render.h"
#include "race/track_viewer.h"
#include "scenes/race/levels.h"
#include "scenes/race/route.h"
#include "scenes/race/track_builder.h"

namespace {

// What the viewer shows of each level, and the jungle's clearing.
void list_levels(pf::SceneBuilder& b, const race::RaceLayout& layout, TrackViewer& viewer) {
  for (const race::LevelData& lv : race::levels()) {
    const race::LevelWorld& w = layout.levels[static_cast<size_t>(lv.index)];
    viewer.Levels.push_back(w.model);
    const levels::LevelRow& row = lv.row();
    viewer.EnvNames.emplace_back(levels::env_name(row.environment));
    viewer.HurdleNames.emplace_back(row.hurdle_set);
    if (row.kind == levels::Kind::close_calls) viewer.CloseCallLevels.push_back(lv.index);
    // View 0: a rider's eye behind the start line; 1 and 2: the cut-scene placements.
    const race::Route route(lv.route);
    pf::Vec3 behind = route.point(0) - route.forward(0) * 9 + pf::Vec3{0, 4.5f, 0};
    pf::GameObject& v0 = b.object("View", w.model);
    v0.transform().set_position(behind);
    v0.transform().set_rotation(pf::Quat::look_rotation(route.point(40) + pf::Vec3{0, 1, 0} - behind));
    viewer.Views.push_back(&v0);
    for (size_t k = 0; k < 2; ++k)
      viewer.Views.push_back(k < w.camera_positions.size() ? w.camera_positions[k] : &v0);
  }
  // The jungle's clearing, from its edge.
  pf::GameObject& spot = b.object("EnvironmentView");
  spot.transform().set_position({0, 7, -95});
  spot.transform().set_rotation(pf::Quat::look_rotation(pf::Vec3{0, 2, 0} - pf::Vec3{0, 7, -95}));
  viewer.EnvironmentView = &spot;
}

void build_track_view(pf::SceneBuilder& b) {
  pf::GameObject& manager = b.object("TrackView");
  std::shared_ptr<const race::RaceLayout> layout = race::build_race_world(b, manager, 0, race::Whole::every);

  pf::GameObject& eye = b.object("Main Camera");
  auto& cam = eye.add<pf::Camera>();
  cam.field_of_view = 55;
  cam.far_plane = 1500;

  auto& viewer = manager.add<TrackViewer>();
  viewer.Eye = &eye;
  viewer.level = 0;
  // The levels are there once the world's parts have run.
  TrackViewer* shown = &viewer;
  b.part([layout, shown](pf::SceneBuilder& sb) { list_levels(sb, *layout, *shown); });
}

}  // namespace

PF_SCENE("RaceTrackView", build_track_view);
