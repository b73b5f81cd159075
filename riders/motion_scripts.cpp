#include "riders/motion_scripts.h"

#include "frame/run_state.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"

PF_REGISTER(Rotate) { c.field("angle", &Rotate::angle); }

PF_REGISTER(SpinCuller) { c.field("spinners", &SpinCuller::spinners).field("reach", &SpinCuller::reach); }

PF_REGISTER(RotateObjectC) {
  c.field("rotateX", &RotateObjectC::rotateX)
      .field("rotateY", &RotateObjectC::rotateY)
      .field("rotateZ", &RotateObjectC::rotateZ);
}

PF_REGISTER(Rotateimg) { c.field("speed", &Rotateimg::speed); }

PF_REGISTER(rotation0) {}

PF_REGISTER(FreezeRotation) {}

PF_REGISTER(UpDownObjectC) {
  c.field("moveX", &UpDownObjectC::moveX)
      .field("moveY", &UpDownObjectC::moveY)
      .field("moveZ", &UpDownObjectC::moveZ)
      .field("wait", &UpDownObjectC::wait)
      .field("duration", &UpDownObjectC::duration);
}

PF_REGISTER(moveup) { c.field("allow", &moveup::allow); }

PF_REGISTER(Pointer) {
  c.field("initPosition", &Pointer::initPosition)
      .field("finalPosition", &Pointer::finalPosition)
      .field("temp", &Pointer::temp)
      .field("isUp", &Pointer::isUp)
      .op("ResetPosition", &Pointer::ResetPosition);
}

PF_REGISTER(EnemyyPos) {
  c.field("y_Point", &EnemyyPos::y_Point)
      .field("Player", &EnemyyPos::Player)
      .field("position_y", &EnemyyPos::position_y);
}

PF_REGISTER(friendfollow) { c.field("y_Point", &friendfollow::y_Point).field("Player", &friendfollow::Player); }

PF_REGISTER(contentanimofff) { c.op("contentanimation", &contentanimofff::contentanimation); }

PF_REGISTER(ImageUpffect) {}

PF_REGISTER(HideAfterDelay) {}

PF_REGISTER(DestroyObjectC) { c.field("duration", &DestroyObjectC::duration).field("Effect", &DestroyObjectC::Effect); }

PF_REGISTER(EnableDisableObjects) {
  c.field("EnableObjects", &EnableDisableObjects::EnableObjects)
      .field("DisableObjects", &EnableDisableObjects::DisableObjects)
      .op("Execute", &EnableDisableObjects::Execute);
}

PF_REGISTER(FootprintSystem) {
  c.field("footprint", &FootprintSystem::footprint)
      .field("players", &FootprintSystem::players)
      .field("allowTrail", &FootprintSystem::allowTrail)
      .field("foot", &FootprintSystem::foot)
      .field("time", &FootprintSystem::time)
      .op("drawFootprintWalking", &FootprintSystem::drawFootprintWalking)
      .op("drawFootprintRunning", &FootprintSystem::drawFootprintRunning);
}

PF_REGISTER(Footprints) { c.field("stayForTime", &Footprints::stayForTime); }

PF_REGISTER(audincesound) { c.field("audiosource", &audincesound::audiosource); }

// ---- turning ----

void Rotate::start() {
  angle = object().transform().euler_angles();
  turning_ = true;
}

void Rotate::update() {
  // 100 degrees a second, or 2 in a 0.02 second frame. The sum is kept in angle and not read back
  // from the transform, so a rotation set by other code is overwritten on the next frame.
  angle.y += 100 * engine().delta_time();
  object().transform().set_euler_angles(angle);
}

void Rotate::sleep() {
  if (slept_at_ >= 0) return;
  slept_at_ = engine().time();
  set_enabled(false);
}

void Rotate::wake() {
  if (slept_at_ < 0) return;
  // Before its first run there is no angle to carry on from; it takes one when it runs.
  if (turning_) {
    angle.y += 100 * static_cast<float>(engine().time() - slept_at_);
    object().transform().set_euler_angles(angle);
  }
  slept_at_ = -1;
  set_enabled(true);
}

void SpinCuller::start() {
  spots_.clear();
  for (const pf::ObjRef& s : spinners)
    if (s) spots_.push_back({s, s->transform().position()});
}

void SpinCuller::update() {
  eyes_.clear();
  for (pf::Camera* cam : engine().cameras().items())
    if (cam->alive() && cam->enabled && cam->object().active_in_hierarchy()) eyes_.push_back(cam->object().transform().position());
  const float reach2 = reach * reach;
  for (Spot& spot : spots_) {
    bool seen = false;
    for (const pf::Vec3& eye : eyes_) {
      const pf::Vec3 d = eye - spot.at;
      if (d.length_squared() <= reach2) seen = true;
    }
    if (seen == spot.awake) continue;
    spot.awake = seen;
    if (pf::GameObject* o = spot.spinner.get())
      if (Rotate* spin = o->get<Rotate>()) seen ? spin->wake() : spin->sleep();
  }
}

void RotateObjectC::update() {
  float dt = engine().delta_time();
  object().transform().rotate({rotateX * dt, rotateY * dt, rotateZ * dt});
}

void Rotateimg::update() { object().transform().rotate({0, 0, speed * engine().delta_time()}); }

// Resets the rotation once per enabling; other code may turn the object afterwards. FreezeRotation
// instead forces it every frame.
void rotation0::on_enable() { object().transform().set_rotation(pf::Quat::identity()); }

void FreezeRotation::update() { object().transform().set_euler_angles({0, 0, 0}); }

// ---- moving ----

void UpDownObjectC::update() {
  float dt = engine().delta_time();
  object().transform().translate({moveX * dt, moveY * dt, moveZ * dt});
  // The step comes before the test, and the frame that reverses adds no time. With duration 1 and
  // frames of 0.25 seconds, a leg from wait 0 lasts five frames. At a steady frame rate later legs
  // match, so the object swings about one place and does not drift.
  if (wait >= duration) {
    moveX = -moveX;
    moveY = -moveY;
    moveZ = -moveZ;
    wait = 0;
  } else {
    wait += dt;
  }
}

void moveup::update() {
  if (allow) object().transform().translate(pf::Vec3::up() * engine().delta_time(), false);
}

void Pointer::start() {
  // Heads for the final position at once; the first switch comes half a second later.
  temp = finalPosition;
  invoke("ResetPosition", 0.5f);
}

void Pointer::update() {
  pf::Transform& t = object().transform();
  pf::Vec3 p = t.local_position();
  // Covers a fraction of the remaining distance each frame, 2 percent at 0.02 seconds, so the
  // pointer slows as it nears the target. Over half a second that is about 40 percent of the way,
  // so it turns back before arriving. The clamp keeps a very long frame from overshooting.
  t.set_local_position(p + (temp - p) * pf::clamp01(engine().delta_time()));
}

// Schedules itself again, so one call from start keeps the target alternating every half second.
void Pointer::ResetPosition() {
  temp = isUp ? finalPosition : initPosition;
  isUp = !isUp;
  invoke("ResetPosition", 0.5f);
}

namespace {

void set_height(pf::GameObject& o, float y) {
  pf::Vec3 p = o.transform().position();
  o.transform().set_position({p.x, y, p.z});
}

}  // namespace

void EnemyyPos::start() {
  // Read once, so moving the marker later has no effect. Without a marker the height set in the
  // field is used.
  if (y_Point) position_y = y_Point->transform().position().y;
}

void EnemyyPos::update() {
  // Writes only when the height differs, leaving x and z alone.
  if (Player && Player->transform().position().y != position_y) set_height(*Player, position_y);
}

// Unlike EnemyyPos, reads the marker every frame and so follows one that moves.
void friendfollow::update() {
  if (!Player || !y_Point) return;
  float y = y_Point->transform().position().y;
  if (Player->transform().position().y != y) set_height(*Player, y);
}

void contentanimofff::contentanimation() {
  // Stops the animator only; the object stays active and visible.
  if (auto* anim = object().get<pf::Animator>()) anim->enabled = false;
}

void ImageUpffect::start() { engine().destroy(&object(), 3); }

void ImageUpffect::update() {
  // A fixed step per frame, on purpose: the reward text keeps floating while paused.
  pf::Transform& t = object().transform();
  t.set_position(t.position() + pf::Vec3{0, 5, 0});
}

// ---- timed removal and switches ----

void HideAfterDelay::start() { start_sequence(hide_later()); }

pf::Sequence HideAfterDelay::hide_later() {
  co_await pf::wait_seconds(4);
  // Deactivated, not destroyed, so other code can show it again.
  object().set_active(false);
}

void DestroyObjectC::start() { start_sequence(destroy_later()); }

pf::Sequence DestroyObjectC::destroy_later() {
  co_await pf::wait_seconds(duration);
  // Read after the wait, so the effect appears where the object is by then. It has to be created
  // before the object is destroyed.
  pf::Transform& t = object().transform();
  if (!Effect.empty()) engine().instantiate(Effect, t.position(), t.rotation());
  engine().destroy(&object());
}

void EnableDisableObjects::Execute() {
  // Enabling comes first, so an object in both lists ends up inactive. Empty entries are skipped.
  for (auto& o : EnableObjects)
    if (o) o->set_active(true);
  for (auto& o : DisableObjects)
    if (o) o->set_active(false);
}

// ---- footprints ----

void FootprintSystem::drawFootprint(const std::string& state) {
  int index = RunState::of(engine()).count;
  if (index < 0 || static_cast<size_t>(index) >= players.size() || !players[static_cast<size_t>(index)]) return;
  if (!allowTrail) return;
  pf::Transform& rider = players[static_cast<size_t>(index)]->transform();

  // World x, not the rider's side: on a track along x both prints fall on the rider's line.
  pf::Vec3 at = rider.position();
  if (foot == 0) {
    foot = 1;
    at.x += kSideOffset;
  } else {
    foot = 0;
    at.x -= kSideOffset;
  }
  float yaw = rider.euler_angles().y;
  if (!footprint.empty()) engine().instantiate(footprint, at, pf::Quat::euler({0, yaw + 180, 0}));

  if (state == "Walking") time = 0.5f;
  else if (state == "Running") time = 0.3f;
  start_sequence(hold_trail());
}

// Closes the trail for the length of the gap. Draw calls in between return early without switching
// feet, so a caller may ask every frame.
pf::Sequence FootprintSystem::hold_trail() {
  allowTrail = false;
  co_await pf::wait_seconds(time);
  allowTrail = true;
}

void Footprints::start() { engine().destroy(&object(), stayForTime); }

void audincesound::on_trigger_enter(pf::Collider& other) {
  if (other.object().compare_tag("Player")) set_crowd(true);
}

void audincesound::on_trigger_exit(pf::Collider& other) {
  if (other.object().compare_tag("Player")) set_crowd(false);
}

// Switches the audio source component and leaves its object active. An unset object or one without
// a source is ignored.
void audincesound::set_crowd(bool on) {
  if (!audiosource) return;
  if (auto* src = audiosource->get<pf::AudioSource>()) src->set_enabled(on);
}
