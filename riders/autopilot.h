// The autopilot: rides the player's bike or horse as a good player would, through the player's
// own inputs only. On a bike it holds the arrow keys, as the keyboard does; on a horse it
// presses the turn and sprint controls (the operations the on-screen buttons call) and holds the
// touch-controls "Jump" button. It never moves an object or writes a field of the race.
//
// It rides a bike while the bike's controls canvas is shown and a horse while it runs
// (`HorseControll.Starting`). Each frame it finds the rider tagged "Player", follows the level's waypoint chain (objects
// tagged "WayPoint", each naming the next through `NextActivate`), turns aside for a coin or a
// close-call gate near its line, and looks ahead with ray casts: a bike steers round what
// blocks its way, a horse jumps it.
//
// The driver's `autopilot on|off` switches it; it lives on an object kept across scene loads,
// so a race loaded later is ridden too.
#pragma once

#include <string>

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

  void update() override;
  void on_disable() override;
  // Lets go of everything it holds.
  void release_all();

  // The driver's switch: on makes the kept object if needed, off removes it.
  static void switch_on(pf::Engine& e);
  static void switch_off(pf::Engine& e);

 private:
  void ride_bike(pf::GameObject& bike, float error, float blocked_at, float steer_away);
  void ride_horse(pf::GameObject& horse, float error, float blocked_at);
  void hold_key(const char* key, bool down, bool& held);
  // The nearest waypoint ahead along `along` (the route so far, or the rider's heading).
  pf::GameObject* next_waypoint(pf::GameObject& me, pf::Vec3 along) const;
  pf::GameObject* pickup_ahead(pf::GameObject& me, pf::Vec3 heading) const;
  // Distance to the first solid thing straight ahead (or a large number), and how far the way
  // is free half left and half right (at most `range`).
  float look_ahead(pf::GameObject& me, float range, float& left_free, float& right_free) const;

  // The nearest open lane beside an obstacle ahead, as a point to steer for.
  bool find_gap(pf::GameObject& me, float blocked_at, float prefer, pf::Vec3& gap) const;

  pf::Vec3 gap_{};
  int gap_frames_ = 0;
  bool up_ = false, down_ = false, left_ = false, right_ = false;
  bool turn_left_ = false, turn_right_ = false, sprinting_ = false, jump_ = false;
  int jump_frames_ = 0;
  int avoid_frames_ = 0, backing_frames_ = 0, stuck_frames_ = 0;
  float avoid_side_ = 1;
};
