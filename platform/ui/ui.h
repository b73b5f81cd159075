// User-interface widgets as data. A widget is a component on an object whose world x, y
// (in pixels of the 1280 x 720 reference screen, origin bottom left) is the widget's centre;
// `size` times the object's scale gives its extent. The window draws them; the engine's UI
// pass turns touches and mouse presses into button clicks. Each widget registers its
// properties (`text`, `fill`, `value`, ...) in ui.cpp, for the driver's paths.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace pf {

class Behaviour;
class Canvas;

// A canvas draws its widgets or, disabled, none of them.
class Canvas : public Component {
 public:
  bool enabled = true;
  int sort_order = 0;  // higher draws on top
  // Keys and a controller move a focus between its buttons and press the focused one (see
  // ui_input.h). Off for screens whose keys steer, such as a race.
  bool navigable = false;
  // Takes every touch: a press that misses its widgets reaches no canvas below (a full-screen
  // advert, for one).
  bool modal = false;
  std::string_view type_name() const override { return "Canvas"; }
  const ClassInfo* class_info() const override;
  void attached() override;
  void detaching() override;
};

class Widget : public Component {
 public:
  Vec2 size{100, 40};
  bool enabled = true;
  Rect screen_rect() const;
  Canvas* canvas() const;  // the nearest canvas on this object or above it
  // Drawn now: enabled, its object active in the scene, under an enabled canvas.
  bool shown() const;
};

enum class TextAlign { left, center, right };

// Which of the window's two faces a text is set in: the body face for reading, the display
// face for titles, buttons and numbers that should stand out.
enum class TextFace { body, display };

class Text : public Widget {
 public:
  std::string text;
  float font_size = 28;
  Color color = Color::white();
  TextAlign alignment = TextAlign::center;
  TextFace face = TextFace::body;
  // A copy drawn first, offset, to lift the text off busy pictures; transparent: none.
  Color shadow_color{0, 0, 0, 0};
  Vec2 shadow_offset{0, -2};
  // A counter's number: when it changes the window draws it counting to the new one over this
  // many seconds (the text itself holds the new number at once); 0 draws each at once.
  float count_up = 0;
  std::string_view type_name() const override { return "Text"; }
  const ClassInfo* class_info() const override;
};

enum class FillMethod { none, horizontal, vertical, radial };

// How an image's rectangle is cut and lit: rounded corners, an outline drawn just inside the
// edge, and a soft shadow beneath. All in reference pixels; zero sizes leave each out.
struct Shape {
  float corner_radius = 0;  // at most half the shorter side
  float outline_width = 0;
  Color outline_color = Color::white();
  float shadow_softness = 0;  // how far the shadow fades out
  Vec2 shadow_offset{0, -6};
  Color shadow_color{0, 0, 0, 0.35f};
};

class Image : public Widget {
 public:
  Color color = Color::white();
  std::string sprite;  // a texture name; empty: a plain rectangle
  FillMethod fill_method = FillMethod::none;
  bool fill_from_end = false;  // fill from the right (horizontal) or top (vertical)
  Shape shape;
  std::string_view type_name() const override { return "Image"; }
  const ClassInfo* class_info() const override;

  float fill_amount() const { return fill_amount_; }
  void set_fill_amount(float f) { fill_amount_ = clamp01(f); }
  // Colour alpha times the cross-fade's current alpha.
  float alpha() const;
  void set_alpha(float a) { color.a = a; }
  // Fades the drawn alpha to `target` over `duration` seconds of game or real time.
  void cross_fade_alpha(float target, float duration, bool ignore_time_scale);

 private:
  float fill_amount_ = 1;
  float fade_from_ = 1, fade_to_ = 1, fade_duration_ = 0;
  double fade_start_ = 0;
  bool fade_real_ = false;
};

class RawImage : public Widget {
 public:
  Color color = Color::white();
  std::string texture;
  Rect uv{0, 0, 1, 1};
  std::string_view type_name() const override { return "RawImage"; }
  const ClassInfo* class_info() const override;
};

class Slider : public Widget {
 public:
  bool interactable = true;
  bool whole_numbers = false;
  Color background{0.2f, 0.2f, 0.2f, 1};
  Color fill{0.3f, 0.8f, 0.3f, 1};
  float corner_radius = 0;  // rounds the track and its fill; at most half the height
  std::string_view type_name() const override { return "Slider"; }
  const ClassInfo* class_info() const override;

  float min_value() const { return min_; }
  float max_value() const { return max_; }
  float value() const { return value_; }
  void set_min(float v);
  void set_max(float v);
  void set_value(float v);  // clamped to min..max
  float normalized() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

 private:
  float min_ = 0, max_ = 1, value_ = 0;
};

// What a button calls: a registered operation of a behaviour, by name.
struct Binding {
  Ref<Behaviour> target;
  std::string op;
  int arg = 0;
  // Runs it; false (with a log line) when the target or operation is missing.
  bool invoke(Engine& engine) const;
};

class Button : public Widget {
 public:
  bool interactable = true;
  std::vector<Binding> on_click;    // released inside after a press inside
  std::vector<Binding> on_press;    // hold buttons: pressed ...
  std::vector<Binding> on_release;  // ... and released, wherever
  Color normal_color = Color::white();
  Color pressed_color{0.78f, 0.78f, 0.78f, 1};
  Color disabled_color{0.62f, 0.62f, 0.66f, 0.6f};  // not interactable
  // Keys or virtual buttons (Input's names) that hold this button while it is shown, as a
  // finger on it would: a hold button's press and release follow the key. Set them with
  // held_by, which also lists the button for the UI pass.
  std::vector<std::string> hold_keys;
  std::string_view type_name() const override { return "Button"; }
  const ClassInfo* class_info() const override;

  Button& bind(Behaviour& target, std::string op) { return add(on_click, target, std::move(op), 0); }
  Button& bind(Behaviour& target, std::string op, int arg) { return add(on_click, target, std::move(op), arg); }
  Button& bind_hold(Behaviour& target, std::string press_op, std::string release_op);
  Button& held_by(std::vector<std::string> keys);
  void detaching() override;

  bool pressed() const { return pressed_; }
  // Holds the keyboard and controller focus of its canvas (the UI pass sets it).
  bool focused() const { return focused_; }
  void set_focused(bool on) { focused_ = on; }
  // What a tap does; also used by the driver and tests.
  void click();
  void press();
  void release();

 private:
  Button& add(std::vector<Binding>& list, Behaviour& target, std::string op, int arg);
  bool pressed_ = false;
  bool focused_ = false;
};

// What the platform's back action (Escape in the window, a controller's B, the driver's
// `back`) does on a screen: of the shown ones, the one on the topmost canvas, and there the
// last in scene order, runs its bindings. So a dialog can carry one that closes it.
class BackAction : public Component {
 public:
  std::vector<Binding> on_back;
  std::string_view type_name() const override { return "BackAction"; }
  BackAction& bind(Behaviour& target, std::string op, int arg = 0);
  // Its object active in the scene, under an enabled canvas.
  bool shown() const;
  void run();
};

}  // namespace pf
