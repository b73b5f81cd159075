// The forty levels' layouts: one entry per level index, read by the track builder. What a
// level is (mode, time limit, environment, kind, opponents) is its row of the level table
// (race/level_table.h); an entry holds only where things stand.
//
// A route is a list of control points on the ground (x, z); the track runs through them on a
// smooth curve from the first (the start line) to the last (the finish line). Everything else
// stands on the route by distance from the start along it (`at`, world units) and by `side`,
// across the track in half-widths: -1 the left edge, 0 the centre, 1 the right edge, beyond 1
// off the track.
//
// Tuning a level means editing its one entry in levels.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "race/level_table.h"
#include "scenes/race/track_builder.h"

namespace race {

using levels::Kind;
using levels::Mode;

// What a good run averages, in units a second: the horse sprints at 18 and loses a little to
// its jumps and turns; the motorbike's top speed is 26, and a good rider holds about 22 through the bends
// and round the hurdles. Routes are as long as such a run covers in about seven tenths of the
// time limit, the start sequence included, so a good run wins with time to spare and the
// opponents (14 and 16) finish well behind it.
inline constexpr float kBikeGoodSpeed = 22;
inline constexpr float kHorseGoodSpeed = 17;
inline constexpr float kStartSequenceSeconds = 5.7f;  // the timer already runs during it

struct CoinRow {
  float at;
  float side;
  int count;  // coins 4 units apart along the route, the first at `at`
};

struct Hurdle {
  float at;
  float side;
  int kind;  // 1 a pole fence that the horse knocks over, 2 a hay bale it pushes through (bike: barrels)
};

struct CloseCall {
  float at;
  float side;  // where the gap between the two posts is
};

struct SpeedLimit {
  float at;
  std::string name;  // "point12" slows the bike opponents; any other name sets their usual speed
};

// A pickup or hazard standing alone: a stamina flask, a rock.
struct Spot {
  float at;
  float side;
};

struct CameraPlacement {
  float at;
  float side;
  float height;   // above the ground
  float look_at;  // the route distance it faces, 1.5 above the centre line
};

struct LevelData {
  int index = 0;     // its row of the level table
  float width = 14;  // of the track, kerb to kerb
  std::vector<pf::Vec2> route;  // control points: x, then z
  std::vector<CoinRow> coins;
  std::vector<Hurdle> hurdles;
  std::vector<CloseCall> close_calls;
  std::vector<SpeedLimit> speed_limits;
  std::vector<CameraPlacement> cameras;  // 0 shows the start, 1 a stretch further on
  float opponent_speed = 16;
  std::vector<Spot> stamina;  // flasks the horse takes on touch (horse levels)
  std::vector<Spot> rocks;    // boulders the horse's rider smashes with the hand button (horse levels)

  const levels::LevelRow& row() const { return *levels::row(index); }
};

// Entry i is level index i, for every index of the level table.
const std::vector<LevelData>& levels();

// The good-run speed of a mode.
inline float good_speed(Mode m) { return m == Mode::bike ? kBikeGoodSpeed : kHorseGoodSpeed; }

}  // namespace race
