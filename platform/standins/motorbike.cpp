#include "platform/standins/motorbike.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics.h"

namespace pf {

PF_REGISTER(MotorbikeController) {
  c.field("speed", &MotorbikeController::speed)
      .field("accel_input", &MotorbikeController::accel_input)
      .field("ridden", &MotorbikeController::ridden)
      .field("top_speed", &MotorbikeController::top_speed)
      .field("acceleration", &MotorbikeController::acceleration)
      .field("brake_force", &MotorbikeController::brake_force)
      .field("reverse_speed", &MotorbikeController::reverse_speed)
      .field("rolling_drag", &MotorbikeController::rolling_drag)
      .field("steer_rate", &MotorbikeController::steer_rate)
      .field("max_lean", &MotorbikeController::max_lean)
      .field("wheel_radius", &MotorbikeController::wheel_radius)
      .field("wheelbase", &MotorbikeController::wheelbase)
      .field("ride_height", &MotorbikeController::ride_height)
      .field("gravity", &MotorbikeController::gravity)
      .field("contact_turn_rate", &MotorbikeController::contact_turn_rate)
      .field("lean_pivot", &MotorbikeController::lean_pivot)
      .field("wheels", &MotorbikeController::wheels)
      .field("controls", &MotorbikeController::controls)
      .field("forward_speed", &MotorbikeController::forward_speed)
      .field("steer", &MotorbikeController::steer)
      .field("throttle", &MotorbikeController::throttle)
      .field("brake", &MotorbikeController::brake)
      .field("lean", &MotorbikeController::lean)
      .field("yaw", &MotorbikeController::yaw)
      .field("pitch", &MotorbikeController::pitch)
      .field("grounded", &MotorbikeController::grounded)
      .field("vertical_speed", &MotorbikeController::vertical_speed)
      .field("stalled_time", &MotorbikeController::stalled_time);
}

PF_REGISTER(MotorbikeControls) {
  c.field("accelerate", &MotorbikeControls::accelerate)
      .field("brake", &MotorbikeControls::brake)
      .field("left", &MotorbikeControls::left)
      .field("right", &MotorbikeControls::right)
      .op("PressAccelerate", &MotorbikeControls::PressAccelerate)
      .op("ReleaseAccelerate", &MotorbikeControls::ReleaseAccelerate)
      .op("PressBrake", &MotorbikeControls::PressBrake)
      .op("ReleaseBrake", &MotorbikeControls::ReleaseBrake)
      .op("PressLeft", &MotorbikeControls::PressLeft)
      .op("ReleaseLeft", &MotorbikeControls::ReleaseLeft)
      .op("PressRight", &MotorbikeControls::PressRight)
      .op("ReleaseRight", &MotorbikeControls::ReleaseRight);
}

PF_REGISTER(MotorbikeFollowCamera) {
  c.field("target", &MotorbikeFollowCamera::target)
      .field("rider", &MotorbikeFollowCamera::rider)
      .field("distance", &MotorbikeFollowCamera::distance)
      .field("height", &MotorbikeFollowCamera::height)
      .field("look_height", &MotorbikeFollowCamera::look_height)
      .field("smoothing", &MotorbikeFollowCamera::smoothing)
      .field("wall_margin", &MotorbikeFollowCamera::wall_margin)
      .field("views", &MotorbikeFollowCamera::views)
      .field("view", &MotorbikeFollowCamera::view)
      .op("switch_view", &MotorbikeFollowCamera::switch_view)
      .op("snap", &MotorbikeFollowCamera::snap);
}

PF_REGISTER(VehicleFollowCamera) {
  c.field("target", &VehicleFollowCamera::target)
      .field("distance", &VehicleFollowCamera::distance)
      .field("height", &VehicleFollowCamera::height)
      .field("look_height", &VehicleFollowCamera::look_height)
      .field("smoothing", &VehicleFollowCamera::smoothing)
      .field("rotation_smoothing", &VehicleFollowCamera::rotation_smoothing)
      .field("wall_margin", &VehicleFollowCamera::wall_margin)
      .field("views", &VehicleFollowCamera::views)
      .field("view", &VehicleFollowCamera::view)
      .op("switch_view", &VehicleFollowCamera::switch_view)
      .op("snap", &VehicleFollowCamera::snap);
}

namespace {

constexpr float kRayReachUp = 2.0f;    // ground rays start this far above the wheel
constexpr float kRayReachDown = 6.0f;  // and look this far below it
constexpr float kMaxClimb = 0.6f;      // higher steps than this are walls, not ground
constexpr float kStandingGrip = 0.45f;  // steering left at a standstill, throttle or brake worked
constexpr float kStallReach = 0.5f;    // a bike that stays this close to where it stood has not moved
constexpr float kNoseOn = 0.8f;        // a wall met within about 37 degrees of head on stops the bike

Vec3 heading_of(float yaw_degrees) {
  float r = yaw_degrees * kDeg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

// Moves `v` towards `target` by at most `step`.
float approach(float v, float target, float step) {
  if (v < target) return std::min(v + step, target);
  return std::max(v - step, target);
}

// The share of the way an eased value covers in `dt` at `rate` per second.
float ease(float rate, float dt) { return 1 - std::exp(-std::max(rate, 0.0f) * dt); }

float wrap_angle(float deg) {
  deg = std::fmod(deg + 180, 360);
  if (deg < 0) deg += 360;
  return deg - 180;
}

}  // namespace

// ---- controls ----

float keys_throttle(const Input& in) { return std::max({0.0f, in.axis("Vertical"), in.axis("Accelerate")}); }
float keys_brake(const Input& in) { return std::max({0.0f, -in.axis("Vertical"), in.axis("Brake")}); }
float keys_steer(const Input& in) { return in.axis("Horizontal"); }

float MotorbikeControls::throttle() const { return accelerate ? 1 : keys_throttle(engine().input()); }
float MotorbikeControls::brake_amount() const { return brake ? 1 : keys_brake(engine().input()); }
float MotorbikeControls::steer() const {
  float buttons = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
  return std::clamp(buttons + keys_steer(engine().input()), -1.0f, 1.0f);
}

void MotorbikeControls::on_disable() { accelerate = brake = left = right = false; }

// ---- the bike ----

CharacterController* MotorbikeController::mover() const { return object().get<CharacterController>(); }

void MotorbikeController::start() {
  Transform& t = object().transform();
  yaw = t.euler_angles().y;
  last_position_ = t.position();
  last_yaw_ = yaw;
  has_last_ = true;
}

void MotorbikeController::place(Vec3 position, float yaw_degrees) {
  yaw = yaw_degrees;
  pitch = lean = steer = 0;
  forward_speed = vertical_speed = 0;
  grounded = true;
  Transform& t = object().transform();
  t.set_position(position);
  t.set_rotation(Quat::euler({0, yaw, 0}));
  last_position_ = position;
  last_yaw_ = yaw;
  has_last_ = true;
  stalled_time = 0;
  stalled_at_ = position;
}

bool MotorbikeController::ground_at(Vec3 point, float& height) const {
  RaycastHit hit;
  if (!engine().physics().raycast(point + Vec3{0, kRayReachUp, 0}, {0, -1, 0}, kRayReachUp + kRayReachDown, &hit))
    return false;
  height = hit.point.y;
  return true;
}

bool MotorbikeController::nose_on(Vec3 position, Vec3 way) const {
  RaycastHit hit;
  Vec3 from = position + Vec3{0, kMaxClimb - ride_height, 0};
  if (!engine().physics().raycast(from, way, wheelbase / 2 + 0.3f, &hit)) return false;
  return dot(hit.normal, way) < -kNoseOn;
}

MotorbikeController::Wheels MotorbikeController::wheels_at(Vec3 position, float yaw_degrees) const {
  Vec3 half = heading_of(yaw_degrees) * (wheelbase / 2);
  Wheels w;
  w.has_front = ground_at(position + half, w.front);
  w.has_rear = ground_at(position - half, w.rear);
  float base = position.y - ride_height;
  w.front_walled = w.has_front && w.front - base > kMaxClimb;
  w.rear_walled = w.has_rear && w.rear - base > kMaxClimb;
  // What a wheel stands over that is too high to ride up is a wall, not ground: that wheel
  // stays level with the other one, or with the bike.
  if (w.front_walled) w.front = w.has_rear && !w.rear_walled ? w.rear : base;
  if (w.rear_walled) w.rear = w.has_front && !w.front_walled ? w.front : base;
  return w;
}

void MotorbikeController::read_controls() {
  const Input& in = engine().input();
  float want_steer;
  if (MotorbikeControls* c = controls.get()) {
    // The keys and the controller act through the canvas: while it is hidden (before the
    // start, after the finish) nothing rides the bike.
    bool shown = c->active_and_enabled();
    throttle = shown ? c->throttle() : 0;
    brake = shown ? c->brake_amount() : 0;
    want_steer = shown ? c->steer() : 0;
  } else {
    throttle = keys_throttle(in);
    brake = keys_brake(in);
    want_steer = keys_steer(in);
  }
  accel_input = throttle - brake;
  // Steering follows the input quickly but not at once, so a tap does not snap the bike round.
  steer = approach(steer, want_steer, 6 * engine().fixed_delta_time());
}

void MotorbikeController::fixed_update() {
  if (!ridden) return;
  read_controls();
  drive(engine().fixed_delta_time());
  track_stall(engine().fixed_delta_time());
}

void MotorbikeController::track_stall(float dt) {
  Vec3 p = object().transform().position();
  Vec3 off = p - stalled_at_;
  if (throttle <= 0 || speed <= 0 || Vec3{off.x, 0, off.z}.length() > kStallReach) {
    stalled_time = 0;
    stalled_at_ = p;
    return;
  }
  stalled_time += dt;
}

void MotorbikeController::drive(float dt) {
  Transform& t = object().transform();
  float power = std::clamp(speed / 100, 0.0f, 1.0f);
  float cap = top_speed * power;

  // Along the heading: throttle, brakes, drag; only the ground gives grip.
  if (grounded) {
    if (throttle > 0 && power > 0 && forward_speed >= 0) {
      float taper = 1 - std::clamp(forward_speed / std::max(cap, 0.01f), 0.0f, 1.0f);
      forward_speed += acceleration * throttle * (0.35f + 0.65f * taper) * dt;
    } else if (throttle == 0 && brake == 0) {
      forward_speed = approach(forward_speed, 0, rolling_drag * dt);
    }
    if (brake > 0) {
      if (forward_speed > 0) forward_speed = std::max(0.0f, forward_speed - brake_force * brake * dt);
      else if (throttle == 0) forward_speed = std::max(-reverse_speed, forward_speed - acceleration * 0.5f * brake * dt);
    }
    if (throttle > 0 && forward_speed < 0) forward_speed = approach(forward_speed, 0, brake_force * dt);
    // Above the cap (the speed value lowered, or the engine off): engine braking.
    if (forward_speed > cap) forward_speed = std::max(cap, forward_speed - brake_force * 0.5f * dt);
  }

  // Turning needs speed; at the top end the bike turns a little less sharply. Held against a
  // wall, with the throttle or the brake worked, it still turns slowly, so it can get away.
  float v = std::fabs(forward_speed);
  float grip = std::clamp(v / 6, 0.0f, 1.0f) * (1 - 0.35f * std::clamp(v / top_speed, 0.0f, 1.0f));
  if (grounded) grip = std::max(grip, kStandingGrip * std::max(throttle, brake));
  bool backing = forward_speed < 0 || (forward_speed == 0 && brake > 0 && throttle == 0);
  float yaw_rate = steer * steer_rate * grip * (backing ? -1.0f : 1.0f) * (grounded ? 1.0f : 0.3f);
  Vec3 before = t.position();
  const float yaw_before = yaw;
  const Wheels wheels_before = wheels_at(before, yaw_before);
  yaw = wrap_angle(yaw + yaw_rate * dt);

  // Across the ground, stopped by walls and hurdles.
  Vec3 heading = heading_of(yaw);
  Vec3 step = heading * (forward_speed * dt);
  unsigned hit = kMovedFreely;
  if (CharacterController* cc = mover()) hit = cc->move({step.x, 0, step.z});
  else t.set_position(before + Vec3{step.x, 0, step.z});
  Vec3 moved = t.position() - before;
  if (hit & kHitSides) {
    // A glancing blow: the mover has taken away what went into the wall, and the bike keeps
    // the speed of its slide along it, turning to run with the wall a few degrees a step at
    // most, so a graze does not spin it round.
    Vec3 flat{moved.x, 0, moved.z};
    float along = dot(flat, heading);
    float slide = flat.length() / dt;
    if (along * forward_speed <= 0) slide = 0;  // pushed back: nothing kept
    forward_speed = forward_speed >= 0 ? std::min(slide, forward_speed) : std::max(-slide, forward_speed);
    if (flat.length() > 1e-4f && std::fabs(along) > 0.2f * flat.length()) {
      Vec3 run = forward_speed >= 0 ? flat : -flat;
      float turn = wrap_angle(std::atan2(run.x, run.z) * kRad2Deg - yaw);
      float most = contact_turn_rate * dt;
      yaw = wrap_angle(yaw + std::clamp(turn, -most, most));
      heading = heading_of(yaw);
    }
  }

  // Up and down: rays under both wheels find the ground; off a lip the bike flies.
  Vec3 p = t.position();
  Wheels w = wheels_at(p, yaw);
  float base = p.y - ride_height;
  // The wheel in front as the bike goes, newly over something too high to ride up and facing
  // it nearly head on: a wall after all, and the bike stops short of it. Met at a slant, the
  // mover slides the bike along it instead; a wheel already over it (nosed in at an angle, a
  // rescue beside a hurdle) never holds the bike, so it can always back off or turn away.
  const bool reversing = dot(moved, heading) < 0 || (forward_speed < 0 && dot(moved, heading) == 0);
  auto leading = [&](const Wheels& ws) { return reversing ? ws.rear_walled : ws.front_walled; };
  if (grounded && leading(w) && !leading(wheels_before) && nose_on(p, reversing ? -heading : heading)) {
    t.set_position(before);
    forward_speed = 0;
    p = before;
    // Turned where it stands, it may still swing its nose clear.
    w = wheels_at(before, yaw);
    if (leading(w)) {
      yaw = yaw_before;
      heading = heading_of(yaw);
      w = wheels_before;
    }
  }
  float front = w.front, rear = w.rear;
  bool has_front = w.has_front, has_rear = w.has_rear;
  bool has_ground = has_front || has_rear;
  float ground = has_front && has_rear ? std::max(front, rear) : has_front ? front : rear;
  vertical_speed -= gravity * dt;
  float next = base + vertical_speed * dt;
  // Stick to ground that falls away gently, as a bike riding down a slope does.
  float stick = grounded ? 0.05f + v * dt * 0.6f : 0;
  if (has_ground && (next <= ground || (grounded && base - ground <= stick))) {
    if (grounded) vertical_speed = (ground - base) / dt;  // carried up a ramp: launches off its lip
    else vertical_speed = 0;
    next = ground;
    grounded = true;
  } else {
    grounded = false;
  }
  t.set_position({p.x, next + ride_height, p.z});

  // Pitch with the ground under the wheels, or with the flight.
  float want_pitch = pitch;
  if (grounded && has_front && has_rear) want_pitch = std::atan2(rear - front, wheelbase) * kRad2Deg;
  else if (!grounded) want_pitch = -std::atan2(vertical_speed, std::max(v, 1.0f)) * kRad2Deg * 0.5f;
  pitch += (want_pitch - pitch) * ease(grounded ? 18.0f : 2.5f, dt);
  t.set_rotation(Quat::euler({pitch, yaw, 0}));

  // Lean into the turn, more at speed.
  float want_lean = -steer * max_lean * std::clamp(v / 8, 0.0f, 1.0f);
  lean += (want_lean - lean) * ease(7, dt);
  if (lean_pivot) lean_pivot->transform().set_local_rotation(Quat::euler({0, 0, lean}));
  roll_wheels(forward_speed * dt);
}

void MotorbikeController::late_update() {
  if (ridden) return;
  show_motion(engine().delta_time());
}

void MotorbikeController::show_motion(float dt) {
  Transform& t = object().transform();
  Vec3 pos = t.position();
  float now_yaw = t.euler_angles().y;
  if (!has_last_ || dt <= 0) {
    last_position_ = pos;
    last_yaw_ = now_yaw;
    has_last_ = true;
    return;
  }
  Vec3 moved = pos - last_position_;
  forward_speed = dot(moved, t.forward()) / dt;
  float turn_rate = wrap_angle(now_yaw - last_yaw_) / dt;
  steer = std::clamp(turn_rate / steer_rate, -1.0f, 1.0f);
  float want_lean = -steer * max_lean * std::clamp(std::fabs(forward_speed) / 8, 0.0f, 1.0f);
  lean += (want_lean - lean) * ease(5, dt);
  // The acceleration input lifts the front a little; an engine that is off lifts nothing.
  float lift = speed > 0 ? -std::clamp(accel_input, -1.0f, 1.0f) * 6 : 0;
  if (lean_pivot) lean_pivot->transform().set_local_rotation(Quat::euler({lift, 0, lean}));
  roll_wheels(dot(moved, t.forward()));
  last_position_ = pos;
  last_yaw_ = now_yaw;
}

void MotorbikeController::roll_wheels(float distance) {
  if (wheel_radius <= 0) return;
  float deg = distance / wheel_radius * kRad2Deg;
  for (const ObjRef& w : wheels)
    if (w) w->transform().rotate({deg, 0, 0});
}

// ---- cameras ----

Vec3 camera_clear_of_walls(Engine& engine, Vec3 focus, Vec3 wanted, float margin) {
  Vec3 d = wanted - focus;
  float len = d.length();
  if (len < 1e-4f) return wanted;
  RaycastHit hit;
  // A margin past the wanted place too, so the camera never stands right against a wall.
  if (!engine.physics().raycast(focus, d, len + margin, &hit)) return wanted;
  return focus + d * (std::min(std::max(hit.distance - margin, 0.1f), len) / len);
}

void FollowCamera::late_update() {
  Transform& t = object().transform();
  if (view >= 0 && view < static_cast<int>(views.size()) && views[static_cast<size_t>(view)]) {
    // At a fixed view: there, facing what it follows (or the view's own way). A view that
    // moves with what it follows may end up behind a wall or inside a building: it is pulled
    // in along the line to what it looks at, as the follow is.
    const GameObject& v = *views[static_cast<size_t>(view)];
    if (target) {
      Vec3 look = focus();
      t.set_position(camera_clear_of_walls(engine(), look, v.transform().position(), wall_margin));
      t.look_at(look);
    } else {
      t.set_position(v.transform().position());
      t.set_rotation(v.transform().rotation());
    }
    return;
  }
  if (!target) return;
  turn(!placed_);
  // Eases from where it is towards where it wants to be, keeping the way from the focus clear.
  Engine& e = engine();
  Vec3 look = focus();
  Vec3 clear = camera_clear_of_walls(e, look, wanted(), wall_margin);
  Vec3 pos = !placed_ ? clear : t.position() + (clear - t.position()) * ease(smoothing, e.unscaled_delta_time());
  // On the way there it may have cut through a wall corner: check where it actually is.
  t.set_position(camera_clear_of_walls(e, look, pos, wall_margin));
  t.look_at(look);
  placed_ = true;
}

void FollowCamera::switch_view() {
  if (views.empty()) return;
  view = (view + 1) % static_cast<int>(views.size());
}

void FollowCamera::snap() { placed_ = false; }

Vec3 MotorbikeFollowCamera::focus() const {
  const ObjRef& f = rider ? rider : target;
  return f->transform().position() + Vec3{0, look_height, 0};
}

Vec3 MotorbikeFollowCamera::wanted() const {
  Vec3 fwd = target->transform().forward();
  Vec3 flat = Vec3{fwd.x, 0, fwd.z}.normalized();
  if (flat.length_squared() == 0) flat = Vec3::forward();
  return target->transform().position() - flat * distance + Vec3{0, height, 0};
}

Vec3 VehicleFollowCamera::focus() const { return target->transform().position() + Vec3{0, look_height, 0}; }

Vec3 VehicleFollowCamera::wanted() const {
  return target->transform().position() - heading_of(heading_) * distance + Vec3{0, height, 0};
}

void VehicleFollowCamera::turn(bool first) {
  Vec3 fwd = target->transform().forward();
  float target_yaw = std::atan2(fwd.x, fwd.z) * kRad2Deg;
  if (first) heading_ = target_yaw;
  else heading_ += wrap_angle(target_yaw - heading_) * ease(rotation_smoothing, engine().unscaled_delta_time());
}

}  // namespace pf
