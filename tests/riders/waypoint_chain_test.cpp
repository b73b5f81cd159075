// The waypoint chain: places along an L-shaped route (before its first point, on a piece, by a
// bend, past its last), the same places a look at every piece finds on a winding one, the way
// left between two places, the chain of two that passes nearest, and a chain switched off or
// broken up no longer live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "riders/opponents.h"
#include "riders/waypoint_chain.h"

namespace {

using pf::Vec3;
using riders::WaypointChain;

// Waypoints at the points given, each naming the next.
std::vector<pf::GameObject*> chain_of(pf::Engine& e, const std::vector<Vec3>& at) {
  std::vector<pf::GameObject*> wps;
  for (Vec3 p : at) {
    pf::GameObject& w = e.create_object("WayPoint");
    w.set_tag("WayPoint");
    w.transform().set_position(p);
    wps.push_back(&w);
  }
  for (size_t i = 0; i < wps.size(); ++i) {
    auto& link = wps[i]->add<NextActivate>();
    if (i + 1 < wps.size()) link.Target = wps[i + 1];
  }
  return wps;
}

TEST(WaypointChain, PlacesAlongAWindingRouteAndTheWayLeft) {
  pf::Engine e;
  // 0,0 up to 0,20, then across to 20,20: 40 units.
  chain_of(e, {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}});
  const WaypointChain c = WaypointChain::nearest(e, {0, 0, 0});
  ASSERT_FALSE(c.empty());
  EXPECT_TRUE(c.live());
  EXPECT_FLOAT_EQ(c.length(), 40);
  struct Case {
    const char* name;
    Vec3 p;
    size_t piece;
    float along, off;
  };
  for (Case k : {Case{"before the first point", {1, 0, -5}, 0, -5, 1}, Case{"on the first piece", {-2, 0, 8}, 0, 8, 2},
                 Case{"past the bend", {12, 0, 23}, 1, 32, 3}, Case{"past the last point", {30, 0, 20}, 1, 50, 0}}) {
    SCOPED_TRACE(k.name);
    const WaypointChain::Place at = c.locate(k.p);
    EXPECT_EQ(at.piece, k.piece);
    EXPECT_NEAR(at.along, k.along, 1e-4f);
    EXPECT_NEAR(at.off, k.off, 1e-4f);
  }
  // The way along the route, not the straight line, and never below 0.
  EXPECT_NEAR(c.remaining({0, 0, 10}, {10, 0, 20}), 20, 1e-4f);
  EXPECT_EQ(c.remaining({10, 0, 20}, {0, 0, 10}), 0);
  EXPECT_NEAR(c.direction(1).x, 1, 1e-6f);
  EXPECT_NEAR(c.direction(2).x, 1, 1e-6f) << "the last point runs on as the last piece";
}

// Locate looks first where it found the last place and passes over pieces clearly too far;
// on a route that doubles back on itself, with a point twice at one spot and places that lie
// equally near two pieces, it must still give what a look at every piece in turn gives.
TEST(WaypointChain, LocateFindsWhatALookAtEveryPieceFinds) {
  pf::Engine e;
  std::vector<Vec3> at;
  for (int k = 0; k < 24; ++k)  // a zigzag of hairpins 6 apart
    at.push_back({static_cast<float>(k / 2) * 6, 0, (k % 4 == 1 || k % 4 == 2) ? 60.0f : 0.0f});
  at.insert(at.begin() + 9, at[8]);  // a piece of no length
  chain_of(e, at);
  const WaypointChain c = WaypointChain::nearest(e, at[0]);
  ASSERT_EQ(c.size(), at.size());

  auto flat = [](Vec3 v) { return Vec3{v.x, 0, v.z}; };
  auto every_piece = [&](Vec3 p) {
    WaypointChain::Place best;
    float best_d2 = 3e38f, along = 0;
    const size_t last = at.size() - 2;
    for (size_t i = 0; i <= last; ++i) {
      const Vec3 a = flat(at[i]), d = flat(at[i + 1]) - a;
      const float len2 = d.length_squared();
      if (i > 0) along += pf::distance(flat(at[i - 1]), a);
      if (len2 < 1e-8f) continue;
      float t = pf::dot(flat(p) - a, d) / len2;
      t = std::clamp(t, i == 0 ? -3e38f : 0.0f, i == last ? 3e38f : 1.0f);
      const float d2 = (flat(p) - (a + d * t)).length_squared();
      if (d2 < best_d2) {
        best_d2 = d2;
        best = {i, along + t * std::sqrt(len2), std::sqrt(d2)};
      }
    }
    return best;
  };
  // A rider's way along the zigzag and jumps across it, then places on a grid over it.
  std::vector<Vec3> places;
  for (int k = 0; k <= 400; ++k) places.push_back({static_cast<float>(k) * 0.19f, 0, 30 + 35 * std::sin(k * 0.1f)});
  for (int x = -10; x <= 80; x += 3)
    for (int z = -10; z <= 70; z += 3) places.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
  places.push_back({3, 0, 30});  // halfway between two legs: a tie, the lower piece wins
  for (Vec3 p : places) {
    const WaypointChain::Place got = c.locate(p), want = every_piece(p);
    ASSERT_EQ(got.piece, want.piece) << p.x << ", " << p.z;
    ASSERT_NEAR(got.along, want.along, 1e-3f) << p.x << ", " << p.z;
    ASSERT_EQ(got.off, want.off) << p.x << ", " << p.z;
  }
}

TEST(WaypointChain, TheNearestActiveChainAndWhenOneIsNoLongerLive) {
  pf::Engine e;
  std::vector<pf::GameObject*> a = chain_of(e, {{0, 0, 0}, {0, 0, 20}});
  std::vector<pf::GameObject*> b = chain_of(e, {{100, 0, 0}, {100, 0, 20}});
  EXPECT_NEAR(WaypointChain::nearest(e, {98, 0, 5}).position(0).x, 100, 1e-6f);
  EXPECT_NEAR(WaypointChain::nearest(e, {3, 0, 5}).position(0).x, 0, 1e-6f);

  const WaypointChain near_b = WaypointChain::nearest(e, {98, 0, 5});
  b[1]->set_active(false);
  EXPECT_FALSE(near_b.live()) << "a point of it switched off";
  EXPECT_NEAR(WaypointChain::nearest(e, {98, 0, 5}).position(0).x, 0, 1e-6f) << "only the active chain is left";
  a[0]->set_active(false);
  a[1]->set_active(false);
  EXPECT_TRUE(WaypointChain::nearest(e, {0, 0, 0}).empty());
  EXPECT_FALSE(WaypointChain::nearest(e, {0, 0, 0}).live());
}

}  // namespace
