// The race world: every level's track and the scenery around it, built from the level data
// (scenes/race/levels.*) by one builder.
//
// Each level's objects hang under one root (`LevelWorld::model`, the level manager's
// `CutsceneModel` entry), off until the level manager switches the current one on. The
// environments, hurdle sets and close-call sets are handed to `OnoffObjects`, which this
// builder adds to the manager object and fills.
//
// The race scene calls build_race_world() once, with the level index the scene will set up,
// and builds only that level and its environment whole: the other levels and environments
// stand in light, with every object the level manager's lists name but nothing to draw, touch
// or ride. The few things there is one of (the four start gates, the "Dpoint" object, the
// close-call groups) are placed for the set-up level.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "race/level_table.h"

class OnoffObjects;
class WeatherSystem;

namespace race {

using levels::Env;  // in the order of `OnoffObjects.SetEnv`
using levels::kEnvCount;
using levels::kLevelCount;

// One level index of the race world. Everything but `enemies` lies under `model`.
struct LevelWorld {
  pf::GameObject* model = nullptr;       // QuestManager.CutsceneModel[i]: the level's track, off when built
  pf::GameObject* start = nullptr;       // QuestManager.zonePositions[i]: on the start line, facing the route
  pf::GameObject* enemies = nullptr;     // QuestManager.ZoneEnemies[i]: empty group, off; opponents go in as children, then seat_opponents()
  std::vector<pf::GameObject*> opponent_starts;  // where opponent k stands (child k of `enemies`), facing the route
  float opponent_speed = 16;             // units per second the level's opponents are tuned for
  pf::GameObject* finish = nullptr;      // dogsactive.finishpoint[i]: the point on the finish line
  pf::GameObject* finish_line = nullptr; // trigger volume across the track at the finish (the finish-line behaviours go here)
  std::vector<pf::GameObject*> camera_positions;  // LevelCutScenes.CutSceneLevel[i].CameraPositions (two)
  std::vector<pf::GameObject*> waypoints;  // trigger volumes tagged "WayPoint", in route order; [0] is the first Target
  std::vector<pf::GameObject*> coins;      // the level's coins, along the route
  std::vector<pf::GameObject*> stamina, rocks;  // its stamina flasks and rocks (horse levels)
  std::vector<pf::GameObject*> speed_limits;  // trigger volumes carrying `speedlimit` (bike levels; one is named "point12")
  std::vector<pf::GameObject*> hurdles;    // the level's hurdles (in its `SetHurdle` entry)
  std::vector<pf::GameObject*> close_calls;  // the level's close-call gates (close-call levels only), under its mode's set
  float route_length = 0;                // world units from start to finish along the track
  bool full = false;                     // built whole; otherwise only model, start, enemies, opponent_starts, finish, camera_positions
};

struct RaceLayout {
  std::array<LevelWorld, kLevelCount> levels;
  OnoffObjects* onoff = nullptr;         // on the manager object, every field filled
  WeatherSystem* weather = nullptr;      // on the manager object; finds the horse player itself at scene start
  std::array<pf::GameObject*, kEnvCount> environments{};  // the shared part of each environment (ground, lights, backdrop)
  // QuestManager.celebrationparticle: city, jungle, sand, snow; off, placed at the level's finish.
  std::array<pf::GameObject*, 4> celebration_particles{};
  pf::GameObject* dpoint = nullptr;      // tagged "Dpoint", at the set-up level's finish
  pf::GameObject* snow_shower = nullptr; // WeatherSystem.snow
};

// Which levels and environments a race world builds whole.
enum class Whole { ridden, every };

// Builds the levels, the environments, the hurdle and close-call sets, the start gates and
// the scenery effects. Adds `OnoffObjects` and `WeatherSystem` to `manager`. With
// `Whole::ridden` only `level` and its environment are whole; `level` outside 0..39 then
// builds every level light, and the single objects stand at level 0's start and finish.
// `Whole::every` builds all forty and all four environments whole, for the views and checks
// that look at every level.
//
// Most of the work is listed as parts of the scene being built (`SceneBuilder::part`: an
// environment, a level or the single objects each), so a background load builds it a piece
// a frame. The layout returned fills in as those parts run: read it in a part listed after
// this call, or once the scene is built.
std::shared_ptr<const RaceLayout> build_race_world(pf::SceneBuilder& b, pf::GameObject& manager, int level,
                                                  Whole whole);

// Once a level's opponents are children of its `enemies` group: child k stands at
// `opponent_starts`[k], runs at `opponent_speed` towards the first waypoint, and the level's
// speed limits know its first two bikes.
void seat_opponents(const LevelWorld& level);

}  // namespace race
