/*
 * Carries touches on the on-screen controls into the engine's Input. TouchButton passes on the
 * start and end of a hold, while TouchJoystick reads the touches on each update and turns one
 * finger's offset into axes. Both feed the TouchControls package, whose simulated form forwards to
 * Input and answers queries from it.
 */
#include "platform/standins/touch_controls.h"

#include <cmath>

namespace pf {

namespace {

// The simulated package: Input holds every button and the stick.
class SimulatedTouchControls : public TouchControls {
 public:
  explicit SimulatedTouchControls(Engine& e) : input_(e.input()) {}
  bool button(std::string_view name) const override { return input_.virtual_button(name); }
  bool button_down(std::string_view name) const override { return input_.virtual_button_down(name); }
  bool button_up(std::string_view name) const override { return input_.virtual_button_up(name); }
  Vec2 joystick() const override { return input_.joystick(); }
  void press(std::string_view name, bool down) override { input_.feed_virtual_button(name, down); }
  void move_stick(Vec2 axes) override { input_.feed_joystick(axes); }

 private:
  Input& input_;
};

}  // namespace

std::unique_ptr<TouchControls> TouchControls::make(Engine& engine) {
  return std::make_unique<SimulatedTouchControls>(engine);
}

PF_REGISTER(TouchButton) {
  c.field("button_name", &TouchButton::button_name)
      .field("held", &TouchButton::held)
      .op("press", &TouchButton::press)
      .op("release", &TouchButton::release);
}

PF_REGISTER(TouchJoystick) {
  c.field("radius", &TouchJoystick::radius)
      .field("knob", &TouchJoystick::knob)
      .field("axes", &TouchJoystick::axes)
      .field("finger", &TouchJoystick::finger);
}

void TouchButton::awake() {
  if (auto* b = object().get<Button>()) b->bind_hold(*this, "press", "release");
}

void TouchButton::on_disable() { release(); }

void TouchButton::press() {
  // Repeated calls feed nothing, so a hold gives one press and one release, and disabling an idle
  // button sends no stray release.
  if (held) return;
  held = true;
  engine().package<TouchControls>().press(button_name, true);
}

void TouchButton::release() {
  if (!held) return;
  held = false;
  engine().package<TouchControls>().press(button_name, false);
}

void TouchJoystick::update() {
  const Input& in = engine().input();
  Image* base = object().get<Image>();
  if (!base || !base->shown()) {
    let_go();
    return;
  }
  Rect r = base->screen_rect();
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  for (const Touch& t : in.touches()) {
    // Only a touch that begins inside the base takes the stick; one that slides in from outside is
    // ignored. Once taken, the finger may leave the base and still steer.
    if (finger < 0 && t.phase == TouchPhase::began && r.contains(t.position)) finger = t.finger_id;
    if (t.finger_id != finger) continue;
    if (t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled) {
      let_go();
      return;
    }
    Vec2 d = t.position - centre;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // A radius of zero or less counts as 1, which keeps the divisions below defined. With radius
    // 90, an offset of (120, 0) is cut to (90, 0) and gives axes (1, 0).
    float reach = radius > 0 ? radius : 1;
    if (len > reach) d = d * (reach / len);
    axes = {d.x / reach, d.y / reach, 0};
    engine().package<TouchControls>().move_stick({axes.x, axes.y});
    if (knob) knob->object().transform().set_position({centre.x + d.x, centre.y + d.y, 0});
    return;
  }
  // The finger that held the stick is gone without an end (a reset): let go.
  if (finger >= 0) let_go();
}

void TouchJoystick::on_disable() { let_go(); }

// Runs on every update while the base is hidden, so a stick already at rest returns early instead
// of feeding zeros again. The finger test catches a stick held exactly at its centre, where both
// axes are 0.
void TouchJoystick::let_go() {
  bool was_held = finger >= 0 || axes.x != 0 || axes.y != 0;
  finger = -1;
  axes = {};
  if (!was_held) return;
  engine().package<TouchControls>().move_stick({});
  if (Image* base = object().get<Image>(); base && knob) {
    Rect r = base->screen_rect();
    knob->object().transform().set_position({r.x + r.w / 2, r.y + r.h / 2, 0});
  }
}

}  // namespace pf
