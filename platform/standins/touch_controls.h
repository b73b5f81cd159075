// The touch-controls stand-in. The package (`engine().package<TouchControls>()`) answers the
// game's questions: is the virtual button "Jump" ("Fire1", "Fire3", ...) held, where is the
// joystick. Its simulated implementation keeps them in the seam's Input, so a finger on an
// on-screen control, a key, a controller and the driver's `button` command all press the same
// buttons. The on-screen controls are components:
//
//   TouchButton    sits on a Button; holding the button holds the virtual button of that name.
//   TouchJoystick  sits on an Image (the stick's base); a finger that lands on it drags the
//                  knob, and the knob's offset over the radius is the joystick, each axis -1..1.
//
// What a control feeds shows in Input from the next frame, as everything the back ends feed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/standins/packages.h"
#include "platform/ui/ui.h"

namespace pf {

// Screen positions and areas as registered fields: a 2-vector reads as (x, y, 0), a
// rectangle as the list x, y, width, height.
template <> struct FieldTraits<Vec2> {
  static constexpr FieldType type = FieldType::vec3;
  static Value to(Vec2 v) { return Vec3{v.x, v.y, 0}; }
  static bool from(const Value& v, Vec2& out) {
    if (auto* p = v.as<Vec3>()) { out = {p->x, p->y}; return true; }
    return false;
  }
};
template <> struct FieldTraits<Rect> {
  static constexpr FieldType type = FieldType::list;
  static constexpr FieldType element = FieldType::real;
  static Value to(Rect r) { return ValueList{r.x, r.y, r.w, r.h}; }
  static bool from(const Value& v, Rect& out) {
    auto* l = v.list();
    if (!l || l->size() != 4) return false;
    float f[4];
    for (size_t i = 0; i < 4; ++i)
      if (!FieldTraits<float>::from((*l)[i], f[i])) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

class TouchControls : public StandIn {
 public:
  static std::unique_ptr<TouchControls> make(Engine& engine);

  virtual bool button(std::string_view name) const = 0;       // held
  virtual bool button_down(std::string_view name) const = 0;  // pressed this frame
  virtual bool button_up(std::string_view name) const = 0;    // released this frame
  virtual Vec2 joystick() const = 0;                          // each axis -1..1
  // What the on-screen controls feed; seen from the next frame.
  virtual void press(std::string_view name, bool down) = 0;
  virtual void move_stick(Vec2 axes) = 0;
};

class TouchButton : public Behaviour {
  PF_BEHAVIOUR(TouchButton)

 public:
  std::string button_name = "Jump";
  bool held = false;

  // Binds itself to the Button on its object, if it has one.
  void awake() override;
  // A hidden or disabled control lets go of its button.
  void on_disable() override;
  void press();
  void release();
};

class TouchJoystick : public Behaviour {
  PF_BEHAVIOUR(TouchJoystick)

 public:
  float radius = 90;    // pixels of the reference screen: the knob's furthest travel
  Ref<Image> knob;      // moved with the finger; back to the centre on release
  Vec3 axes{};          // the value fed last (x, y; z unused)
  int finger = -1;      // the touch that holds the stick, -1 when free

  void update() override;
  void on_disable() override;

 private:
  void let_go();
};

}  // namespace pf
