// The route as the riders know it: the chain of active waypoints (objects tagged "WayPoint",
// each naming the next through `NextActivate`), read as a line on the ground from its first
// point to its last. It says how far along the route a place is, which waypoint a rider has
// passed last, and how far it still has to go to a point on the route: on a winding track the
// straight line to the finish says little about progress, the way along the route does.
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace riders {

class WaypointChain {
 public:
  // The active chain that passes nearest `near` (the one of the level being raced), or an
  // empty chain when the scene has none.
  static WaypointChain nearest(pf::Engine& engine, pf::Vec3 near);

  bool empty() const { return points_.size() < 2; }
  // Still the chain it was read as: every point there and active. An empty chain never is.
  bool live() const;
  float length() const { return dist_.empty() ? 0 : dist_.back(); }

  // A place on the ground against the chain: the piece it lies by (from waypoint `piece` to
  // the next), how far along the route it is (before the first point and past the last the
  // line runs on straight, so this may be below 0 or above the length) and how far it lies
  // off the line.
  struct Place {
    size_t piece = 0;
    float along = 0;
    float off = 0;
  };
  Place locate(pf::Vec3 p) const;
  // The way along the route from one place to another, never below 0.
  float remaining(pf::Vec3 from, pf::Vec3 to) const;

  // Waypoint i and the way the route runs from it (towards the next; the last one runs on).
  pf::GameObject* point(size_t i) const { return points_[i].get(); }
  size_t size() const { return points_.size(); }
  pf::Vec3 position(size_t i) const { return pos_[i]; }
  pf::Vec3 direction(size_t i) const;

 private:
  std::vector<pf::ObjRef> points_;
  std::vector<pf::Vec3> pos_;  // on the ground (y as the waypoint stands)
  std::vector<float> dist_;    // along the line from the first point, across the ground
  // Piece i on the ground: from `a` by `d`, its squared length and length, and its box
  // across the ground (x, z); measured once, as every frame's locate would measure them.
  struct Piece {
    pf::Vec3 a, d;
    float len2 = 0, len = 0;
    float lo_x = 0, lo_z = 0, hi_x = 0, hi_z = 0;
  };
  std::vector<Piece> pieces_;
  mutable size_t hint_ = 0;  // the piece locate found last: where it looks first
};

}  // namespace riders
