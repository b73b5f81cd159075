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
#include "riders/race_links.h"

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
// The classes whose objects are worth a detour: coins and close-call gates.
constexpr std::string_view kPickupClasses[] = {"CoinCollect", "ClosecallBike"};

pf::Vec3 flat(pf::Vec3 v) { return {v.x, 0, v.z}; }

float yaw_of(pf::Vec3 dir) { return std::atan2(dir.x, dir.z) * pf::kRad2Deg; }

float wrap(float deg) {
  deg = std::fmod(deg + 180, 360);
  if (deg < 0) deg += 360;
  return deg - 180;
}

pf::Vec3 heading_of(float yaw) { return {std::sin(yaw * pf::kDeg2Rad), 0, std::cos(yaw * pf::kDeg2Rad)}; }

}  // namespace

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

pf::GameObject* Autopilot::next_waypoint(pf::GameObject& me, pf::Vec3 along) const {
  pf::Vec3 at = me.transform().position();
  pf::Vec3 fwd = along.length_squared() > 0 ? along.normalized() : flat(me.transform().forward()).normalized();
  pf::GameObject* best = nullptr;
  float best_d = kNothing;
  for (pf::GameObject* w : engine().find_all_with_tag("WayPoint")) {
    if (w == waypoint.get() || w == previous.get()) continue;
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
  for (std::string_view cls : kPickupClasses) {
    const pf::ClassInfo* info = pf::ClassRegistry::instance().find(cls);
    if (!info) continue;
    for (pf::Scene* s : engine().loaded_scenes())
      for (auto& o : s->objects()) {
        if (!o->active_in_hierarchy()) continue;
        bool carries = false;
        for (auto& c : o->components()) carries = carries || (c->alive() && info->is_instance(*c));
        if (!carries) continue;
        pf::Vec3 to = flat(o->transform().position() - at);
        float ahead = pf::dot(to, heading);
        float aside = pf::cross(heading, to).length();
        if (ahead < 3 || aside > pickup_width || ahead >= best_d) continue;
        best_d = ahead;
        best = o.get();
      }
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

bool Autopilot::find_gap(pf::GameObject& me, float blocked_at, float prefer, pf::Vec3& gap) const {
  pf::Vec3 at = me.transform().position();
  pf::Vec3 fwd = flat(me.transform().forward()).normalized();
  pf::Vec3 across = pf::cross(pf::Vec3::up(), fwd);
  pf::Physics& physics = engine().physics();
  auto solid_hit = [&](pf::Vec3 from, pf::Vec3 dir, float len, float* dist) {
    pf::RaycastHit hit;
    if (!physics.raycast(from, dir, len, &hit) || hit.normal.y >= 0.5f) return false;
    if (dist) *dist = hit.distance;
    return true;
  };
  // Lanes a step apart on either side, nearest first; a side ends at the first wall across.
  constexpr float kStep = 0.9f;
  constexpr int kLanes = 8;
  float best = kNothing;
  for (float side : {prefer, -prefer}) {
    pf::Vec3 dir = across * side;
    for (int k = 1; k <= kLanes; ++k) {
      float offset = kStep * static_cast<float>(k);
      bool walled = false;
      for (float h : {0.5f, 1.1f}) walled = walled || solid_hit(at + pf::Vec3{0, h, 0}, dir, offset + 0.6f, nullptr);
      if (walled) break;
      bool open = true;
      for (float h : {0.5f, 1.1f}) {
        float d = 0;
        if (solid_hit(at + dir * offset + pf::Vec3{0, h, 0}, fwd, blocked_at + 4, &d)) open = false;
      }
      if (!open) continue;
      // The preferred side wins a tie; the other must be clearly nearer.
      float cost = offset + (side == prefer ? 0.0f : kStep);
      if (cost < best) {
        best = cost;
        gap = at + dir * (offset + 0.4f) + fwd * std::max(blocked_at, 3.0f);
      }
      break;
    }
  }
  return best != kNothing;
}

void Autopilot::update() {
  pf::GameObject* me = engine().find_with_tag("Player");
  if (me != rider.get()) {
    release_all();
    rider = me;
    waypoint = nullptr;
    previous = nullptr;
    pickup = nullptr;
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

  float range = on_bike ? 5 + std::fabs(bike->forward_speed) * 0.9f : 9;
  float left_free = 0, right_free = 0;
  float blocked_at = look_ahead(*me, range, left_free, right_free);
  // Round an obstacle on the side of the route, unless that side is clearly the tighter one.
  float side = error >= 0 ? 1.0f : -1.0f;
  float toward = side > 0 ? right_free : left_free, away = side > 0 ? left_free : right_free;
  if (toward < 0.6f * away) side = -side;
  // A bike heads for the nearest open lane beside what blocks it, and keeps that aim a moment
  // after the way looks clear, so it does not swing back into the corner.
  if (on_bike && blocked_at != kNothing) {
    pf::Vec3 gap;
    if (find_gap(*me, blocked_at, side, gap)) {
      gap_ = gap;
      gap_frames_ = 30;
    }
  }
  if (on_bike && gap_frames_ > 0) {
    --gap_frames_;
    if (pf::dot(flat(gap_ - at), flat(me->transform().forward())) > 0.5f) {
      error = wrap(yaw_of(flat(gap_ - at)) - current);
      side = error >= 0 ? 1.0f : -1.0f;
      blocked_at = blocked_at < 3.4f ? blocked_at : kNothing;  // steering for the gap, not away
    } else {
      gap_frames_ = 0;
    }
  }
  if (on_bike) ride_bike(*me, error, blocked_at, side);
  else ride_horse(*me, error, blocked_at);
}

void Autopilot::ride_bike(pf::GameObject& me, float error, float blocked_at, float steer_away) {
  auto* bike = me.get<pf::MotorbikeController>();
  bool blocked = blocked_at != kNothing;
  // Throttle open and going nowhere for half a second: something the rays miss holds it.
  stuck_frames_ = (up_ || down_) && std::fabs(bike->forward_speed) < 1 ? stuck_frames_ + 1 : 0;
  // Nose against something and nearly stopped: back off, turning the nose to the free side.
  if (((blocked && blocked_at < 3.4f && std::fabs(bike->forward_speed) < 3) || stuck_frames_ > 30) &&
      backing_frames_ == 0) {
    stuck_frames_ = 0;
    backing_frames_ = 45;
    avoid_side_ = steer_away;
  }
  // The way on lies behind and the bike is slow: a three-point turn, backing with the nose
  // swinging towards it, rather than a wide circle into the walls.
  if (std::fabs(error) > 120 && std::fabs(bike->forward_speed) < 9 && backing_frames_ == 0) {
    backing_frames_ = 50;
    avoid_side_ = error > 0 ? 1.0f : -1.0f;
  }
  if (backing_frames_ > 0) {
    --backing_frames_;
    hold_key("Up", false, up_);
    hold_key("Down", true, down_);
    hold_key("Left", avoid_side_ > 0, left_);  // reversing: the opposite key swings the nose that way
    hold_key("Right", avoid_side_ < 0, right_);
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
  // meets on the way would set it running the wrong way.
  float turn = std::fabs(error);
  float wanted_speed = turn > 60 ? 7.0f : turn > 30 ? 14.0f : bike->top_speed;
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

void Autopilot::switch_on(pf::Engine& e) {
  for (pf::Scene* s : e.loaded_scenes())
    for (auto& o : s->objects())
      if (o->get<Autopilot>() && !o->destroy_pending()) return;
  pf::GameObject& o = e.create_object(kObjectName);
  o.add<Autopilot>();
  e.dont_destroy_on_load(&o);
}

void Autopilot::switch_off(pf::Engine& e) {
  for (pf::Scene* s : e.loaded_scenes())
    for (auto& o : s->objects())
      if (auto* a = o->get<Autopilot>(); a && !o->destroy_pending()) {
        a->release_all();
        e.destroy(o.get());
      }
}

namespace {

std::optional<std::string> run_autopilot(pf::Driver& d, const std::vector<std::string>& args) {
  if (args[0] != "on" && args[0] != "off") return std::string("usage: autopilot on|off");
  if (args[0] == "on") Autopilot::switch_on(d.engine());
  else Autopilot::switch_off(d.engine());
  return std::nullopt;
}

}  // namespace

PF_DRIVER_COMMAND("autopilot",
                  pf::DriverCommand{{{"autopilot on|off", "ride the player's bike or horse through the player's own inputs"}},
                                    run_autopilot});
