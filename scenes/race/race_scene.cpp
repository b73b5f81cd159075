// "Race": one scene for all forty levels. The manager object carries the level manager and
// its siblings; the cameras, the race display and its panels are built here, and the level
// world and the riders come from their own builders.
#include "frontend/clprogress.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "race/quest_manager.h"
#include "race/quests.h"
#include "race/roster.h"
#include "scenes/race/race_hud.h"
#include "scenes/race/statements.h"
#include "scenes/scene_kit.h"

namespace {

using namespace pf;

void build_cameras(SceneBuilder& b, QuestManager& qm) {
  GameObject& main = b.object("MainCam");
  auto& cam = main.add<Camera>();
  cam.field_of_view = 60;
  cam.far_plane = 600;
  main.transform().set_position({0, 4, -10});
  main.transform().look_at({0, 1, 10});
  qm.MainCam = &main;

  GameObject& cut = b.object("CutSceneCam");
  cut.add<Camera>().depth = 1;
  cut.transform().set_position({6, 3, -6});
  cut.transform().look_at({0, 1, 0});
  qm.CutSceneCam = &cut;
}

void build_race(SceneBuilder& b) {
  auto& rs = b.render_settings();
  rs.sky.top = Color::rgb(70, 120, 200);
  rs.sky.bottom = Color::rgb(190, 215, 240);

  GameObject& sun = b.object("Sun");
  sun.add<Light>();
  sun.transform().set_euler_angles({40, -30, 0});

  // The manager object. The level manager is added first: its start step runs before the
  // roster's, which reads the tutorial flag it writes.
  GameObject& manager = b.object("QuestManager");
  auto& qm = manager.add<QuestManager>();
  auto& quests = manager.add<Quests>();
  quests.allQuests = race_statements::all_quests();
  manager.add<dogsactive>();
  manager.add<CLProgress>();
  manager.add<AudioSource>();

  GameObject& progress = b.object("QuestProgress");
  progress.add<QuestProgress>().questPrefab = &manager;

  build_cameras(b, qm);
  race_hud::build(b, qm);
}

}  // namespace

PF_SCENE("Race", build_race);
