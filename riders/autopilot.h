// The autopilot: rides the player's bike or horse as a good player would, through the player's
// own inputs only. On a bike it holds the arrow keys, as the keyboard does; on a horse it
// presses the turn and sprint controls (the operations the on-screen buttons call) and holds the
// touch-controls "Jump" button. It never moves an object or writes a field of the race.
//
// It rides a bike while the bike's controls canvas is shown and a horse while it runs
// (`HorseControll.Starting`). Each frame it finds the rider tagged "Player" and follows the
// level's waypoint chain (objects tagged "WayPoint", each naming the next through
// `NextActivate`). A bike rides a lane, an offset across the track from the chain's centre
// line: it looks along the lane, bend by bend, with ray casts, keeps it while it is free,
// moves to the nearest free one when something stands in it and to a coin's or a close-call
// gate's when that is free, and backs out of a corner it gets stuck in. A horse heads for a
// coin or gate near its line and jumps what stands in its way.
//
// The driver's `autopilot on|off` switches it; it lives on an object kept across scene loads,
// so a race loaded later is ridden too. `autopilot keys` rides as a keyboard player does: on a
// horse too it only holds keys (Left, Right, Shift, Space), which hold the on-screen buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

class Autopilot : public pf::Behaviour {
  PF_BEHAVIOUR(Autopilot)

 public:
  static constexpr const char* kObjectName = "Autopilot";

  float reach = 6;           // a waypoint this close (across the ground) counts as passed
  float deadband = 2.5f;     // degrees of heading error it lets be
  float pickup_range = 30;   // how far ahead it looks for coins and close-call gates
  float pickup_width = 5;    // how far off its line it goes for one
  pf::ObjRef rider;          // the rider it rides now
  pf::ObjRef waypoint;       // the point it heads for
  pf::ObjRef previous;       // the point it passed last
  pf::ObjRef pickup;         // a coin or gate it turns aside for
  int jumps = 0;             // jumps pressed, for tests and the curious
  bool by_keys = false;      // a horse ridden by the keyboard alone

  void update() override;
  void on_disable() override;
  // Lets go of everything it holds.
  void release_all();

  // The driver's switch: on makes the kept object if needed, off removes it.
  static void switch_on(pf::Engine& e, bool by_keys = false);
  static void switch_off(pf::Engine& e);

 private:
  void ride_bike(pf::GameObject& bike, float error, float blocked_at, bool way_clear, float steer_away);
  void ride_horse(pf::GameObject& horse, float error, float blocked_at);
  void ride_horse_by_keys(pf::GameObject& horse, float error, float blocked_at);
  void hold_key(const char* key, bool down, bool& held);
  // The race's waypoints and pickups, looked up once it starts riding.
  void gather();
  // The nearest waypoint ahead along `along` (the route so far, or the rider's heading).
  pf::GameObject* next_waypoint(pf::GameObject& me, pf::Vec3 along) const;
  pf::GameObject* pickup_ahead(pf::GameObject& me, pf::Vec3 heading) const;
  // Distance to the first solid thing straight ahead (or a large number), and how far the way
  // is free half left and half right (at most `range`).
  float look_ahead(pf::GameObject& me, float range, float& left_free, float& right_free) const;

  // The track from beside the rider on, as the waypoint chain lays it out: its centre line
  // (beside the rider, then each point of the chain ahead) with its right at each point, how
  // far a lane may lie to either side of the centre, and the rider's own offset from it.
  struct Track {
    std::vector<pf::Vec3> centre, right;
    float low = 0, high = 0, offset = 0;
    pf::Vec3 lane_point(size_t i, float lane) const;
  };
  bool track_here(pf::GameObject& me, float range, Track& t) const;
  // Whether nothing stands in a lane for `range` ahead.
  bool lane_free(const Track& t, float lane, float range) const;
  // The lane to ride; `clear` false when every lane is blocked.
  float choose_lane(const Track& t, float range, float wanted, bool& clear);
  // The point `distance` along a lane from beside the rider.
  pf::Vec3 along_lane(const Track& t, float lane, float distance) const;

  std::vector<pf::ObjRef> waypoints_, pickups_;
  bool gathered_ = false;
  float lane_ = 0;  // the lane it rides, across the track from the centre line
  int own_lane_free_frames_ = 0;  // frames its lane still counts as free without looking
  bool up_ = false, down_ = false, left_ = false, right_ = false, shift_ = false, space_ = false;
  bool turn_left_ = false, turn_right_ = false, sprinting_ = false, jump_ = false;
  int jump_frames_ = 0;
  int avoid_frames_ = 0, backing_frames_ = 0, stuck_frames_ = 0, backing_stalled_ = 0, nudge_frames_ = 0;
  float avoid_side_ = 1;
};
