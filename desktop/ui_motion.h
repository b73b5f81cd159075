// How the window moves what it draws of the canvases, from the seam's plain state and the
// time since it changed: a button squashing under a finger and springing back, an object
// popping in, a counter counting to its new number, the flourishes (a "+1" rising, a coin
// flying, a burst), and the fade over a screen change. The curves are plain functions of
// time (header-only, tested); UiMotion remembers, per thing drawn, when its state changed.
// Nothing here is read back by the game.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <iterator>
#include <utility>

#include "platform/core/math.h"

namespace desk::motion {

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float ease_out(float t) {
  t = 1 - clamp01(t);
  return 1 - t * t;
}
inline float ease_out_cubic(float t) {
  t = 1 - clamp01(t);
  return 1 - t * t * t;
}
// Whole until `from` of the way, then fading to nothing at the end (exactly 0 at k = 1).
inline float fade_out(float k, float from) { return clamp01((1 - k) / (1 - from)); }
// Past 1 and back: the settle of something that pops.
inline float ease_out_back(float t) {
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  float u = clamp01(t) - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

// ---- buttons ----
constexpr float kPressedScale = 0.92f;
constexpr float kPressTime = 0.08f;   // down to the pressed size
constexpr float kSpringTime = 0.45f;  // back up, past full size and settled
// A button's size `t` seconds after it was pressed or released, starting from `from` (its
// size at that moment).
inline float press_scale(bool pressed, float t, float from) {
  if (pressed) return from + (kPressedScale - from) * ease_out(t / kPressTime);
  if (t >= kSpringTime) return 1;
  // A damped spring: one swing past full size, a fifth of the squash, then at rest.
  constexpr float kDecay = 9, kSwing = 2 * 3.14159265f / 0.3f;
  return 1 + (from - 1) * std::exp(-kDecay * t) * std::cos(kSwing * t);
}

// ---- an object popping in (pf::PopIn) ----
inline float pop_scale(float from, float t, float pop) {
  return pop <= 0 ? 1 : from + (1 - from) * ease_out_back(t / pop);
}
inline float pop_alpha(float t, float pop, float hold, float fade) {
  float in = pop <= 0 ? 1 : clamp01(t / (pop * 0.4f));
  if (fade <= 0) return in;
  return in * (1 - clamp01((t - pop - hold) / fade));
}

// ---- a counter counting to its new number ----
// The number shown `k` (0..1) of the way through counting from `from` to `to`: fast first,
// slowing into the end; never past `to`, and `to` exactly from k = 1.
inline int64_t counted(int64_t from, int64_t to, float k) {
  if (k >= 1 || from == to) return to;
  double v = static_cast<double>(from) + static_cast<double>(to - from) * ease_out_cubic(k);
  return to > from ? std::min(to, static_cast<int64_t>(std::floor(v))) : std::max(to, static_cast<int64_t>(std::ceil(v)));
}
// A counter's text as a number: digits, optionally grouped by commas ("1,000"); anything
// else is no number.
struct Number {
  int64_t value = 0;
  bool grouped = false;
};
inline std::optional<Number> read_number(const std::string& text) {
  if (text.empty() || text.size() > 18 || text.front() == ',' || text.back() == ',') return std::nullopt;
  Number n;
  for (char c : text) {
    if (c == ',') {
      n.grouped = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    n.value = n.value * 10 + (c - '0');
  }
  return n;
}
inline std::string write_number(int64_t v, bool grouped) {
  std::string digits = std::to_string(v);
  if (!grouped) return digits;
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// ---- flourishes, each at k = 0..1 of its time ----
struct Look {
  pf::Vec2 at;
  float scale = 1, alpha = 1, turn = 0;
};
// A "+1": pops up to size, rises 70 pixels and fades over its last 40%.
inline Look rise_look(pf::Vec2 from, float k) {
  return {{from.x, from.y + 70 * ease_out(k)}, 0.6f + 0.4f * ease_out_back(k / 0.25f), fade_out(k, 0.6f)};
}
// A coin flying along an arc that bows to the right of its way, speeding up then slowing
// into `to`, a little smaller as it lands there and gone as it does, so the counter's new
// number shows.
inline Look flight_look(pf::Vec2 from, pf::Vec2 to, float k) {
  float e = clamp01(k) * clamp01(k) * (3 - 2 * clamp01(k));
  pf::Vec2 mid{(from.x + to.x) / 2 + (to.y - from.y) * 0.3f, (from.y + to.y) / 2 - (to.x - from.x) * 0.3f};
  float u = 1 - e;
  pf::Vec2 p{u * u * from.x + 2 * u * e * mid.x + e * e * to.x, u * u * from.y + 2 * u * e * mid.y + e * e * to.y};
  return {p, 1.15f - 0.35f * e, fade_out(k, 0.85f), 0};
}
constexpr int kBurstPieces = 12;
// Piece `i` of a burst: thrown out from `at` on its own heading and reach (fixed by its
// number, not the game's random numbers), turning, falling a little, fading out.
inline Look burst_piece(pf::Vec2 at, int i, float k) {
  uint32_t h = static_cast<uint32_t>(i + 1) * 2654435761u;
  float jitter = static_cast<float>(h >> 24) / 255.0f;  // 0..1
  float heading = 2 * 3.14159265f * (static_cast<float>(i) + 0.6f * jitter) / kBurstPieces;
  float reach = (150 + 90 * jitter) * ease_out_cubic(k);
  return {{at.x + reach * std::cos(heading), at.y + reach * std::sin(heading) - 60 * k * k},
          (0.7f + 0.5f * jitter) * (1 - 0.4f * clamp01(k)),
          fade_out(k, 0.5f),
          (jitter - 0.5f) * 6 * k};
}
// The flash at a burst's heart: a soft disc that swells and fades in the first half.
inline Look burst_flash(pf::Vec2 at, float k) { return {at, 0.4f + 2.6f * ease_out(k / 0.5f), 0.85f * (1 - clamp01(k / 0.5f))}; }

// ---- the fade over a screen change ----
constexpr float kScreenFade = 0.25f;
// The colour's cover `t` seconds after the new screen's first frame: whole, then gone.
inline float screen_fade(float t) {
  float k = clamp01(t / kScreenFade);
  return 1 - k * k * (3 - 2 * k);
}

}  // namespace desk::motion

namespace desk {

// Per button, object and counter drawn, when its state last changed; what is not drawn for a
// frame is forgotten, so a panel shown again pops in again.
class UiMotion {
 public:
  // Before a frame's canvases: the engine's real time (the game's frames, not the wall clock).
  void begin_frame(double now) { now_ = now; }
  double now() const { return now_; }

  // A button's size now.
  float press(const void* key, bool pressed) {
    auto [it, fresh] = seen_.try_emplace(key);
    State& s = it->second;
    s.drawn = true;
    if (fresh) {
      s.on = pressed;
      s.since = now_ - 1;
      s.from = pressed ? motion::kPressedScale : 1;
    } else if (s.on != pressed) {
      s.from = motion::press_scale(s.on, since(s), s.from);
      s.on = pressed;
      s.since = now_;
    }
    return motion::press_scale(s.on, since(s), s.from);
  }

  // Seconds since an object began to be drawn (0 the first frame).
  float shown_for(const void* key) {
    auto [it, fresh] = seen_.try_emplace(key);
    it->second.drawn = true;
    if (fresh) it->second.since = now_;
    return since(it->second);
  }

  // What a counter shows of `text` while it counts to it over `seconds`.
  std::string counter(const void* key, const std::string& text, float seconds) {
    std::optional<motion::Number> n = motion::read_number(text);
    if (!n) {
      seen_.erase(key);
      return text;
    }
    auto [it, fresh] = seen_.try_emplace(key);
    State& s = it->second;
    s.drawn = true;
    if (fresh) {
      s.value_from = s.value_to = n->value;
    } else if (s.value_to != n->value) {
      s.value_from = motion::counted(s.value_from, s.value_to, since(s) / seconds);
      s.value_to = n->value;
      s.since = now_;
    }
    return motion::write_number(motion::counted(s.value_from, s.value_to, since(s) / seconds), n->grouped);
  }

  // After a frame's canvases.
  void end_frame() {
    for (auto it = seen_.begin(); it != seen_.end();)
      it = std::exchange(it->second.drawn, false) ? std::next(it) : seen_.erase(it);
  }
  void clear() { seen_.clear(); }

 private:
  struct State {
    bool drawn = false, on = false;
    double since = 0;
    float from = 1;
    int64_t value_from = 0, value_to = 0;
  };
  float since(const State& s) const { return static_cast<float>(now_ - s.since); }
  std::unordered_map<const void*, State> seen_;
  double now_ = 0;
};

}  // namespace desk
