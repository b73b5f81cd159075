// Flourishes: what the window draws over a canvas for a moment and nothing reads back. The
// game posts them where something happened (a "+1" rising where a coin was taken, the coin
// flying to its counter, a burst of stars on a purchase) and marks objects that pop in when
// they show ("GO!"). They are timed by the engine's real time and hold no collider, object
// or value the game reads, so posting one changes no timing or outcome.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace pf {

enum class FlourishKind { rise, fly, burst };

struct Flourish {
  FlourishKind kind = FlourishKind::rise;
  std::string text;  // rise: what rises
  Vec2 from, to;     // reference pixels: where it starts; a flight's end
  double start = 0;  // the engine's real time when it was posted
  float duration = 0;
};

// A layer of flourishes drawn with its canvas, where it stands in scene order (so the last
// child of a canvas draws them over everything on it). Its fields are the look of what it
// posts, which the scene placing it picks; its own position is where a bare burst() goes.
class Flourishes : public Widget {
 public:
  static constexpr float kRiseTime = 0.6f, kFlyTime = 0.5f, kBurstTime = 0.8f;

  Color rise_color = Color::white();
  Color rise_outline{0, 0, 0, 0.6f};
  float rise_size = 48;
  std::string fly_sprite;
  float fly_size = 44;
  std::string burst_sprite;
  Color burst_color = Color::white();
  float burst_size = 40;

  std::string_view type_name() const override { return "Flourishes"; }

  // Each starts now. Those that have ended go as new ones come, so a layer no window draws
  // keeps no more than a moment's worth.
  void rise(std::string text, Vec2 at);
  void fly(Vec2 from, Vec2 to);
  void burst(Vec2 at);
  void burst();  // at the layer's own place
  const std::vector<Flourish>& items() const { return items_; }

 private:
  void post(Flourish f);
  std::vector<Flourish> items_;
};

// Marks an object the window draws popping in each time it shows: its subtree grows from
// `from_scale` past full size and settles over `pop` seconds; with `fade` > 0 it then holds
// for `hold` seconds and fades out over `fade` (it stays shown, as the game left it).
class PopIn : public Component {
 public:
  float from_scale = 0.4f;
  float pop = 0.35f;
  float hold = 0;
  float fade = 0;
  std::string_view type_name() const override { return "PopIn"; }
};

}  // namespace pf
