/*
 * Drives the gallery's motion without a race: one behaviour loops an object along x and reports
 * its gait, one makes copies on a timer, and one sways a banner by a sine. The walker and the
 * banner advance by frame time, while the spawner runs as a sequence begun in start().
 */
#include "riders/gallery_helpers.h"

#include <cmath>

#include "platform/media/animation.h"

PF_REGISTER(GalleryWalker) {
  c.field("walkSpeed", &GalleryWalker::walkSpeed)
      .field("runSpeed", &GalleryWalker::runSpeed)
      .field("startX", &GalleryWalker::startX)
      .field("runFromX", &GalleryWalker::runFromX)
      .field("endX", &GalleryWalker::endX)
      .field("footprints", &GalleryWalker::footprints);
}

PF_REGISTER(GallerySpawner) {
  c.field("templateName", &GallerySpawner::templateName)
      .field("interval", &GallerySpawner::interval)
      .field("parent", &GallerySpawner::parent)
      .field("spawned", &GallerySpawner::spawned);
}

PF_REGISTER(GallerySwing) { c.field("amplitude", &GallerySwing::amplitude).field("rate", &GallerySwing::rate); }

void GalleryWalker::start() {
  pf::Transform& t = object().transform();
  pf::Vec3 p = t.position();
  t.set_position({startX, p.y, p.z});
  t.set_euler_angles({0, 90, 0});  // facing +x, down the track
}

bool GalleryWalker::running() const { return object().transform().position().x >= runFromX; }

void GalleryWalker::update() {
  pf::Transform& t = object().transform();
  pf::Vec3 p = t.position();
  // The gait here comes from the position before the step, the one reported below from the
  // position after it. With the defaults, a walker at -0.01 moves 0.03 in a 0.02 s frame and is
  // reported as running at 0.02.
  p.x += (running() ? runSpeed : walkSpeed) * engine().delta_time();
  if (p.x > endX) p.x = startX;
  t.set_position(p);
  if (footprints) footprints->drawFootprint(running() ? "Running" : "Walking");
}

void GallerySpawner::start() {
  // The wait is the loop's only pause, so it isn't started with an interval of zero or less.
  if (!templateName.empty() && interval > 0) start_sequence(spawn_loop());
}

pf::Sequence GallerySpawner::spawn_loop() {
  for (;;) {
    pf::Transform& t = object().transform();
    // `spawned` may hold anything the driver set.
    if (engine().instantiate(templateName, t.position(), t.rotation(), parent.get()))
      spawned = pf::add_saturated(spawned, 1);
    co_await pf::wait_seconds(interval);
  }
}

void GallerySwing::update() {
  auto* anim = object().get<pf::Animator>();
  if (!anim || !anim->enabled) return;
  // Counts in swings, so 0.25 is the full positive tilt and 0.75 the full negative one. It stands
  // still while the animator is disabled, and the sway resumes from the same angle.
  phase_ += engine().delta_time() * rate * anim->speed;
  pf::Vec3 e = object().transform().local_euler_angles();
  e.z = amplitude * std::sin(phase_ * 2 * pf::kPi);
  object().transform().set_local_euler_angles(e);
}
