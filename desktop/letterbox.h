// Where the 16:9 picture sits in a window of any shape, and how window pixels map to the
// 1280 x 720 reference screen the game thinks in. Pure arithmetic, no SDL or GL, so the tests
// can check it directly.
#pragma once

#include <algorithm>
#include <cmath>

namespace desk {

inline constexpr int kReferenceWidth = 1280;
inline constexpr int kReferenceHeight = 720;

// The picture inside the window, in window pixels with the origin at the TOP left (as SDL
// reports sizes and events). Bars fill the rest.
struct Letterbox {
  int x = 0, y = 0, w = 0, h = 0;
  // The same rectangle with the origin at the bottom left, as glViewport wants it.
  int gl_y(int window_h) const { return window_h - y - h; }
  float scale() const { return static_cast<float>(w) / kReferenceWidth; }
};

// The largest 16:9 rectangle that fits, centred: bars left and right on wide windows
// (pillarbox), above and below on tall ones (letterbox). Sizes are rounded so the picture's
// aspect stays within a pixel of 16:9; a degenerate window gives an empty picture.
inline Letterbox fit_letterbox(int window_w, int window_h) {
  Letterbox lb;
  if (window_w <= 0 || window_h <= 0) return lb;
  // Compare w*9 with h*16 in integers so exact 16:9 windows get no bars at all.
  long long wide = static_cast<long long>(window_w) * kReferenceHeight;
  long long tall = static_cast<long long>(window_h) * kReferenceWidth;
  if (wide > tall) {
    lb.h = window_h;
    lb.w = static_cast<int>(std::lround(static_cast<double>(window_h) * kReferenceWidth / kReferenceHeight));
  } else {
    lb.w = window_w;
    lb.h = static_cast<int>(std::lround(static_cast<double>(window_w) * kReferenceHeight / kReferenceWidth));
  }
  lb.w = std::min(lb.w, window_w);
  lb.h = std::min(lb.h, window_h);
  lb.x = (window_w - lb.w) / 2;
  lb.y = (window_h - lb.h) / 2;
  return lb;
}

struct RefPoint {
  float x = 0, y = 0;
  bool inside = false;  // false when the point is on a bar
};

// A window pixel (origin top left, as SDL gives mouse and finger positions) to the reference
// screen (origin bottom left). The mapping is continuous, so it is the exact inverse of
// reference_to_window(). Points on a bar come back clamped to the picture's edge.
inline RefPoint window_to_reference(const Letterbox& lb, float window_x, float window_y) {
  RefPoint p;
  if (lb.w <= 0 || lb.h <= 0) return p;
  float u = (window_x - static_cast<float>(lb.x)) / static_cast<float>(lb.w);
  float v = (window_y - static_cast<float>(lb.y)) / static_cast<float>(lb.h);
  p.inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
  u = std::clamp(u, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  p.x = u * kReferenceWidth;
  p.y = (1 - v) * kReferenceHeight;
  return p;
}

// The inverse: a reference point to window pixels (origin top left).
inline void reference_to_window(const Letterbox& lb, float ref_x, float ref_y, float& window_x, float& window_y) {
  window_x = static_cast<float>(lb.x) + ref_x / kReferenceWidth * static_cast<float>(lb.w);
  window_y = static_cast<float>(lb.y) + (1 - ref_y / kReferenceHeight) * static_cast<float>(lb.h);
}

}  // namespace desk
