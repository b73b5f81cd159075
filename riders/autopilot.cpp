// The autopilot (what it does: autopilot.h).
//
// Sections (search for the name in brackets):
//   [REGISTRY]  its registered fields
//   [INPUTS]    the keys and buttons it holds and lets go
//   [LOOKING]   the waypoint ahead, a pickup near its line, the track's lanes by ray casts
//   [RIDING]    each frame: the bike's lane, steering and throttle; the horse's turns and jumps
//   [SWITCH]    on and off, and the driver's command
#include "riders/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/driver/driver.h"
#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "platform/standins/touch_controls.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"
#include "riders/pickups.h"

// [REGISTRY]

PF_REGISTER(Autopilot) {
  c.field("reach", &Autopilot::reach)
      .field("deadband", &Autopilot::deadband)
      .field("pickup_range", &Autopilot::pickup_range)
      .field("pickup_width", &Autopilot::pickup_width)
      .field("rider", &Autopilot::rider)
      .field("waypoint", &Autopilot::waypoint)
      .field("previous", &Autopilot::previous)
      .field("pickup", &Autopilot::pickup)
      .field("jumps", &Autopilot::jumps);
}

namespace {

constexpr float kNothing = std::numeric_limits<float>::max();
constexpr int kJumpHoldFrames = 6;
constexpr float kLaneHalfWidth = 0.5f;  // half the room a bike needs to pass
constexpr float kLaneStep = 1.0f;       // lanes across the track, this far apart
constexpr float kKerbRoom = 1.3f;       // the outermost lane keeps this far inside the kerb
constexpr float kLookAcross = 12;       // how far across it looks for a kerb
constexpr int kLaneRecheckFrames = 3;
constexpr float kWalk = 4;  // units a second while every lane is blocked
// The classes whose objects are worth a detour: coins and close-call gates.
pf::Vec3 flat(pf::Vec3 v) { return {v.x, 0, v.z}; }

float yaw_of(pf::Vec3 dir) { return std::atan2(dir.x, dir.z) * pf::kRad2Deg; }

float wrap(float deg) {
  deg = std::fmod(deg + 180, 360);
  if (deg < 0) deg += 360;
  return deg - 180;
}

pf::Vec3 heading_of(float yaw) { return {std::sin(yaw * pf::kDeg2Rad), 0, std::cos(yaw * pf::kDeg2Rad)}; }

}  // namespace

// [INPUTS]

void Autopilot::hold_key(const char* key, bool down, bool& held) {
  if (down == held) return;
  engine().input().feed_key(key, down);
  held = down;
}

void Autopilot::release_all() {
  hold_key("Up", false, up_);
  hold_key("Down", false, down_);
  hold_key("Left", false, left_);
  hold_key("Right", false, right_);
  hold_key("Shift", false, shift_);
  hold_key("Space", false, space_);
  if (jump_) engine().package<pf::TouchControls>().press("Jump", false);
  jump_ = false;
  if (HorseControll* h = rider ? rider->get<HorseControll>() : nullptr) {
    if (turn_left_) h->LeftTurnFalse();
    if (turn_right_) h->RightTurnFalse();
    if (sprinting_) h->speedstop();
  }
  turn_left_ = turn_right_ = sprinting_ = false;
}

void Autopilot::on_disable() { release_all(); }

// [LOOKING]

void Autopilot::gather() {
  // Once a race: the chain and the pickups stand still, and walking every object of a scene
  // of forty levels each frame would cost more than the race itself.
  waypoints_.clear();
  pickups_.clear();
  for (pf::GameObject* w : engine().find_all_with_tag("WayPoint")) waypoints_.emplace_back(w);
  for (pf::Scene* s : engine().loaded_scenes())
    for (auto& o : s->objects())
      if (o->active_in_hierarchy() && (o->get<CoinCollect>() || o->get<ClosecallBike>())) pickups_.emplace_back(o.get());
  gathered_ = true;
}

pf::GameObject* Autopilot::next_waypoint(pf::GameObject& me, pf::Vec3 along) const {
  pf::Vec3 at = me.transform().position();
  pf::Vec3 fwd = along.length_squared() > 0 ? along.normalized() : flat(me.transform().forward()).normalized();
  pf::GameObject* best = nullptr;
  float best_d = kNothing;
  for (const pf::ObjRef& ref : waypoints_) {
    pf::GameObject* w = ref.get();
    if (!w || !w->active_in_hierarchy() || w == waypoint.get() || w == previous.get()) continue;
    pf::Vec3 to = flat(w->transform().position() - at);
    float d = to.length();
    if (d <= reach || pf::dot(to, fwd) < 0.2f * d) continue;
    if (d < best_d) {
      best_d = d;
      best = w;
    }
  }
  return best;
}

pf::GameObject* Autopilot::pickup_ahead(pf::GameObject& me, pf::Vec3 heading) const {
  pf::Vec3 at = me.transform().position();
  pf::GameObject* best = nullptr;
  float best_d = pickup_range;
  for (const pf::ObjRef& ref : pickups_) {
    pf::GameObject* o = ref.get();
    if (!o || !o->active_in_hierarchy()) continue;  // a coin goes when taken
    pf::Vec3 to = flat(o->transform().position() - at);
    float ahead = pf::dot(to, heading);
    float aside = pf::cross(heading, to).length();
    if (ahead < 3 || aside > pickup_width || ahead >= best_d) continue;
    best_d = ahead;
    best = o;
  }
  return best;
}

float Autopilot::look_ahead(pf::GameObject& me, float range, float& left_free, float& right_free) const {
  pf::Vec3 fwd = flat(me.transform().forward()).normalized();
  pf::Vec3 across = pf::cross(pf::Vec3::up(), fwd);
  // From the middle of the rider, so a ray never starts inside what its front already touches
  // (a ray that starts inside a collider does not see it).
  pf::Vec3 base = me.transform().position();
  auto probe = [&](pf::Vec3 origin, float turn) {
    pf::Vec3 dir = pf::Quat::axis_angle(pf::Vec3::up(), turn) * fwd;
    float nearest = kNothing;
    // Knee and chest height: a low log and a bar on legs both count.
    for (float h : {0.5f, 1.1f}) {
      pf::RaycastHit hit;
      // Ground, ramps and slopes face up: only what stands in the way counts.
      if (engine().physics().raycast(origin + pf::Vec3{0, h, 0}, dir, range, &hit) && hit.normal.y < 0.5f)
        nearest = std::min(nearest, hit.distance);
    }
    return nearest;
  };
  left_free = std::min(probe(base, -25), range);
  right_free = std::min(probe(base, 25), range);
  // Three rays across the rider's width, so a corner it would clip counts too.
  return std::min({probe(base - across * 0.7f, 0), probe(base, 0), probe(base + across * 0.7f, 0)});
}

pf::Vec3 Autopilot::Track::lane_point(size_t i, float lane) const { return centre[i] + right[i] * lane; }

bool Autopilot::lane_free(const Track& t, float lane, float range) const {
  pf::Physics& physics = engine().physics();
  // Along the lane, one waypoint gap at a time, so it follows the bends. Each piece starts a
  // little back (the first from behind the rider), so a hurdle it is drawing level with still
  // counts: a ray that starts inside a collider does not see it.
  float covered = 0;
  for (size_t i = 0; i + 1 < t.centre.size() && covered < range; ++i) {
    pf::Vec3 a = t.lane_point(i, lane), b = t.lane_point(i + 1, lane);
    pf::Vec3 dir = flat(b - a);
    float len = dir.length();
    if (len < 0.01f) continue;
    dir = dir * (1 / len);
    float back = i == 0 ? 2.0f : 1.0f;
    pf::Vec3 across = pf::cross(pf::Vec3::up(), dir);
    for (float w : {-kLaneHalfWidth, 0.0f, kLaneHalfWidth})
      for (float h : {0.5f, 1.1f}) {
        pf::RaycastHit hit;
        if (!physics.raycast(a - dir * back + across * w + pf::Vec3{0, h, 0}, dir, len + back, &hit)) continue;
        // What faces the rider stands in the lane, and so does a ramp rising from the road
        // (the rays run level above it): the bike rides round it rather than off its edge. A
        // kerb wall faces across.
        if (hit.normal.y >= 0.5f || pf::dot(hit.normal, dir) < -0.5f) return false;
      }
    covered += len;
  }
  return true;
}

bool Autopilot::track_here(pf::GameObject& me, float range, Track& t) const {
  const pf::GameObject* wp = waypoint.get();
  const pf::BoxCollider* span = wp ? wp->get<pf::BoxCollider>() : nullptr;
  if (!span) return false;
  pf::Vec3 at = me.transform().position();
  // The centre line runs from the point passed to the one ahead; beside the rider it is the
  // foot of the rider on that piece.
  pf::Vec3 w0 = wp->transform().position();
  pf::Vec3 from = previous ? previous->transform().position() : w0 - flat(wp->transform().forward()) * 20.0f;
  pf::Vec3 along = flat(w0 - from);
  if (along.length_squared() < 1e-4f) return false;
  along = along.normalized();
  pf::Vec3 right{along.z, 0, -along.x};
  t.offset = pf::dot(flat(at - from), right);
  t.centre.clear();
  t.right.clear();
  t.centre.push_back(from + along * pf::dot(flat(at - from), along));
  t.right.push_back(right);
  // A waypoint as wide as the track spans it; a narrower one (a rival's line on a track of its
  // own) leaves the kerbs to be found by looking left and right.
  if (span->size.x >= 4 * kLaneStep) {
    t.low = -(span->size.x / 2 - kKerbRoom);
    t.high = span->size.x / 2 - kKerbRoom;
  } else {
    // From the rider itself: a ray that starts inside its own collider does not see it.
    auto kerb = [&](pf::Vec3 dir) {
      pf::RaycastHit hit;
      bool seen = engine().physics().raycast(at + pf::Vec3{0, 0.5f, 0}, dir, kLookAcross, &hit);
      return (seen ? hit.distance : kLookAcross) - kKerbRoom;
    };
    t.low = t.offset - kerb(right * -1.0f);
    t.high = t.offset + kerb(right);
  }
  // Then the chain's points ahead, as far as it looks, and no further than the last one.
  float covered = pf::distance(flat(t.centre.back()), flat(w0));
  for (const pf::GameObject* w = wp; w; ) {
    t.centre.push_back(w->transform().position());
    t.right.push_back(flat(w->transform().right()).normalized());
    if (covered > range) break;
    auto* link = w->get<NextActivate>();
    const pf::GameObject* next = link ? link->Target.get() : nullptr;
    if (next) covered += pf::distance(flat(next->transform().position()), flat(w->transform().position()));
    w = next;
  }
  return t.high > t.low;
}

float Autopilot::choose_lane(const Track& t, float range, float wanted, bool& clear) {
  // Keep the lane it rides in while it is free and nothing calls it aside; otherwise the free
  // lane nearest the one it wants (a pickup's, else its own), a lane's width at a time.
  float own = std::clamp(lane_, t.low, t.high);
  clear = true;
  // A free lane is looked along again every few frames: what stands in it comes nearer by
  // little more than a metre in that time, against the second and more it looks ahead.
  if (std::fabs(wanted - own) < kLaneStep / 2) {
    if (own_lane_free_frames_ > 0) {
      --own_lane_free_frames_;
      return own;
    }
    if (lane_free(t, own, range)) {
      own_lane_free_frames_ = kLaneRecheckFrames - 1;
      return own;
    }
  }
  own_lane_free_frames_ = 0;
  // The cheapest free lane, the lower of two as cheap: looked along cheapest first, so the
  // search stops at the first free one rather than casting rays along every dearer lane.
  struct Candidate {
    float cost, lane;
  };
  std::vector<Candidate> lanes;
  for (float l = t.low; l <= t.high + 0.01f; l += kLaneStep) {
    float cost = std::fabs(l - wanted) + 0.5f * std::fabs(l - t.offset);
    if (cost < kNothing) lanes.push_back({cost, l});
  }
  std::stable_sort(lanes.begin(), lanes.end(), [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
  for (const Candidate& c : lanes)
    if (lane_free(t, c.lane, range)) return c.lane;
  clear = false;
  return own;
}

pf::Vec3 Autopilot::along_lane(const Track& t, float lane, float distance) const {
  pf::Vec3 p = t.lane_point(0, lane);
  for (size_t i = 0; i + 1 < t.centre.size(); ++i) {
    pf::Vec3 b = t.lane_point(i + 1, lane);
    float len = pf::distance(flat(p), flat(b));
    if (len >= distance) return p + (b - p) * (distance / len);
    distance -= len;
    p = b;
  }
  const pf::Vec3 r = t.right.back();  // past the chain's end, straight on
  return p + pf::Vec3{-r.z, 0, r.x} * distance;
}

// [RIDING]

void Autopilot::update() {
  // The rider it rides stays its rider while it is still the player; only then look again.
  pf::GameObject* me = rider.get();
  if (!me || !me->active_in_hierarchy() || !me->compare_tag("Player")) me = engine().find_with_tag("Player");
  if (me != rider.get()) {
    release_all();
    rider = me;
    waypoint = nullptr;
    previous = nullptr;
    pickup = nullptr;
    gathered_ = false;
  }
  if (!me) return;
  auto* bike = me->get<pf::MotorbikeController>();
  auto* horse = me->get<HorseControll>();
  // A bike is ridden while its controls are on screen, as a player's thumbs would ride it.
  bool on_bike = bike && bike->ridden && bike->active_and_enabled() &&
                 (!bike->controls || bike->controls->object().active_in_hierarchy());
  bool on_horse = !on_bike && horse && horse->active_and_enabled() && horse->Starting;
  if (!on_bike && !on_horse) {
    release_all();
    return;
  }
  if (!gathered_) gather();

  // Where to: the waypoint chain, passing each point once. A point counts as passed when the
  // rider is close to it or beyond it along the route (from the point before), whichever way
  // it happens to face after swerving.
  pf::Vec3 at = me->transform().position();
  if (waypoint) {
    pf::Vec3 wp = waypoint->transform().position();
    pf::Vec3 to = flat(wp - at);
    pf::Vec3 route = previous ? flat(wp - previous->transform().position()) : pf::Vec3{};
    bool beyond = route.length_squared() > 0 && pf::dot(flat(at - wp), route) > 0;
    if (to.length() < reach || beyond) {
      auto* link = waypoint->get<NextActivate>();
      pf::ObjRef passed = waypoint;
      waypoint = link && link->Target ? link->Target : pf::ObjRef(next_waypoint(*me, route));
      previous = passed;
    }
  }
  if (!waypoint) waypoint = next_waypoint(*me, flat(me->transform().forward()));

  float current = on_bike ? bike->yaw : yaw_of(me->transform().forward());
  pf::Vec3 heading = waypoint ? flat(waypoint->transform().position() - at).normalized() : heading_of(current);
  pickup = pickup_ahead(*me, heading);
  pf::Vec3 aim = pickup ? pickup->transform().position() : waypoint ? waypoint->transform().position() : at + heading;
  float error = wrap(yaw_of(flat(aim - at)) - current);

  if (on_horse) {
    float left_free = 0, right_free = 0;
    ride_horse(*me, error, look_ahead(*me, 9, left_free, right_free));
    return;
  }

  // A bike rides a lane: an offset across the track from its centre line, kept while it is
  // free as far as the bike covers in a little over a second, changed for the nearest free
  // one when something stands in it, and for a coin's or a gate's when that one is free.
  const float speed = std::fabs(bike->forward_speed);
  const float range = 6 + speed * 1.2f;
  Track t;
  bool clear = true;
  if (track_here(*me, range, t)) {
    float wanted = lane_;
    if (pickup) {
      // A pickup's lane, measured on the piece of track it stands by.
      pf::Vec3 p = pickup->transform().position();
      size_t k = 0;
      for (size_t i = 1; i < t.centre.size(); ++i)
        if (pf::distance(flat(p), flat(t.centre[i])) < pf::distance(flat(p), flat(t.centre[k]))) k = i;
      wanted = pf::dot(flat(p - t.centre[k]), t.right[k]);
    }
    lane_ = choose_lane(t, range, std::clamp(wanted, t.low, t.high), clear);
    // Aim along the lane, far enough ahead that the line stays smooth at speed, near enough
    // that it gets into the lane before what it avoids.
    aim = along_lane(t, lane_, std::max(8.0f, speed * 0.5f));
    error = wrap(yaw_of(flat(aim - at)) - current);
  }
  float left_free = 0, right_free = 0;
  float nose_at = look_ahead(*me, 4, left_free, right_free);
  ride_bike(*me, error, nose_at, clear, left_free > right_free ? -1.0f : 1.0f);
}

void Autopilot::ride_bike(pf::GameObject& me, float error, float blocked_at, bool way_clear, float steer_away) {
  auto* bike = me.get<pf::MotorbikeController>();
  bool blocked = blocked_at != kNothing;
  // Throttle open and going nowhere for half a second: something the rays miss holds it.
  stuck_frames_ = up_ && std::fabs(bike->forward_speed) < 1 ? stuck_frames_ + 1 : 0;
  // Nose against something and nearly stopped: back off, turning the nose to the free side.
  if (((blocked && blocked_at < 3.4f && std::fabs(bike->forward_speed) < 3) || stuck_frames_ > 30) &&
      backing_frames_ == 0 && nudge_frames_ == 0) {
    stuck_frames_ = 0;
    backing_frames_ = 45;
    avoid_side_ = steer_away;
  }
  // The way on lies behind and the bike is slow: a three-point turn, backing with the nose
  // swinging towards it, rather than a wide circle into the walls.
  if (std::fabs(error) > 120 && std::fabs(bike->forward_speed) < 9 && backing_frames_ == 0 && nudge_frames_ == 0) {
    backing_frames_ = 50;
    avoid_side_ = error > 0 ? 1.0f : -1.0f;
  }
  if (backing_frames_ > 0) {
    --backing_frames_;
    // Its tail against something too: stop backing and pull forward on full lock the other
    // way, as the next point of the turn, rather than push into what holds it behind.
    backing_stalled_ = bike->forward_speed > -0.5f ? backing_stalled_ + 1 : 0;
    if (backing_stalled_ > 20) {
      backing_frames_ = 0;
      backing_stalled_ = 0;
      nudge_frames_ = 40;
    } else {
      hold_key("Up", false, up_);
      hold_key("Down", true, down_);
      hold_key("Left", avoid_side_ > 0, left_);  // reversing: the opposite key swings the nose that way
      hold_key("Right", avoid_side_ < 0, right_);
      return;
    }
  }
  backing_stalled_ = 0;
  if (nudge_frames_ > 0) {
    --nudge_frames_;
    hold_key("Down", false, down_);
    hold_key("Up", bike->forward_speed < 5, up_);
    hold_key("Left", avoid_side_ < 0, left_);
    hold_key("Right", avoid_side_ > 0, right_);
    return;
  }
  // Something ahead: keep turning aside for a moment after it leaves the rays, so the bike
  // does not swing back into its corner.
  if (blocked) {
    if (avoid_frames_ == 0) avoid_side_ = steer_away;
    avoid_frames_ = 24;
  } else if (avoid_frames_ > 0) {
    --avoid_frames_;
  }
  // Slow for a sharp turn, as a rider would: a bike at full speed turns wide, and a wall it
  // meets on the way would set it running the wrong way. And at a walk while no lane ahead
  // is free, until one opens.
  float turn = std::fabs(error);
  float wanted_speed = turn > 60 ? 7.0f : turn > 30 ? 14.0f : bike->top_speed;
  if (!way_clear) wanted_speed = std::min(wanted_speed, kWalk);
  bool too_fast = bike->forward_speed > wanted_speed + 1;
  hold_key("Up", !too_fast, up_);
  hold_key("Down", too_fast, down_);
  float want = avoid_frames_ > 0 ? avoid_side_ * 45 : error;
  // A target straight behind flips the error's sign from frame to frame: keep turning the way
  // it already turns until the target comes round.
  if (std::fabs(want) > 150 && (left_ || right_)) want = left_ ? -std::fabs(want) : std::fabs(want);
  hold_key("Left", want < -deadband, left_);
  hold_key("Right", want > deadband, right_);
}

void Autopilot::ride_horse(pf::GameObject& me, float error, float blocked_at) {
  if (by_keys) return ride_horse_by_keys(me, error, blocked_at);
  HorseControll* h = me.get<HorseControll>();
  // The sprint button, pressed again whenever a hurdle has taken the speed off it.
  if (!sprinting_ || h->Speed < HorseControll::kSprintSpeed) {
    h->speedup();
    sprinting_ = true;
  }
  bool left = error < -deadband, right = error > deadband;
  if (left != turn_left_) left ? h->LeftTurnTrue() : h->LeftTurnFalse();
  if (right != turn_right_) right ? h->RightTurnTrue() : h->RightTurnFalse();
  turn_left_ = left;
  turn_right_ = right;

  // Jump what stands in the way: hold "Jump" a few frames, as a thumb would.
  if (jump_ && --jump_frames_ <= 0) {
    engine().package<pf::TouchControls>().press("Jump", false);
    jump_ = false;
  } else if (!jump_ && blocked_at < 7) {
    auto* input = me.get<PlayerInputControllerC>();
    if (!input || !input->alwJump) {
      engine().package<pf::TouchControls>().press("Jump", true);
      jump_ = true;
      jump_frames_ = kJumpHoldFrames;
      ++jumps;
    }
  }
}

// The same riding with the keys a player holds. Shift is let go for a frame and held again
// when a hurdle has taken the speed off the sprint, as a player presses it again.
void Autopilot::ride_horse_by_keys(pf::GameObject& me, float error, float blocked_at) {
  HorseControll* h = me.get<HorseControll>();
  hold_key("Shift", !(shift_ && h->Speed < HorseControll::kSprintSpeed), shift_);
  hold_key("Left", error < -deadband, left_);
  hold_key("Right", error > deadband, right_);
  if (space_ && --jump_frames_ <= 0) {
    hold_key("Space", false, space_);
  } else if (!space_ && blocked_at < 7) {
    auto* input = me.get<PlayerInputControllerC>();
    if (!input || !input->alwJump) {
      hold_key("Space", true, space_);
      jump_frames_ = kJumpHoldFrames;
      ++jumps;
    }
  }
}

// Only switch_on makes the autopilot, among the objects kept across loads, so that is the one
// place to look: not among the race's tens of thousands.
// [SWITCH]

void Autopilot::switch_on(pf::Engine& e, bool by_keys) {
  for (auto& o : e.persistent_scene().objects())
    if (auto* a = o->get<Autopilot>(); a && !o->destroy_pending()) {
      a->release_all();
      a->by_keys = by_keys;
      return;
    }
  pf::GameObject& o = e.create_object(kObjectName);
  o.add<Autopilot>().by_keys = by_keys;
  e.dont_destroy_on_load(&o);
}

void Autopilot::switch_off(pf::Engine& e) {
  for (auto& o : e.persistent_scene().objects())
    if (auto* a = o->get<Autopilot>(); a && !o->destroy_pending()) {
      a->release_all();
      e.destroy(o.get());
    }
}

namespace {

std::optional<std::string> run_autopilot(pf::Driver& d, const std::vector<std::string>& args) {
  if (args[0] != "on" && args[0] != "off" && args[0] != "keys") return std::string("usage: autopilot on|off|keys");
  if (args[0] != "off") Autopilot::switch_on(d.engine(), args[0] == "keys");
  else Autopilot::switch_off(d.engine());
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("autopilot",
                  pf::DriverCommand{{{"autopilot on|off", "ride the player's bike or horse through the player's own inputs"},
                                     {"autopilot keys", "the same, the horse by the keyboard alone (Left, Right, Shift, Space)"}},
                                    run_autopilot});
