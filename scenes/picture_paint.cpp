#include "scenes/picture_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace paint {

pf::Color mix(pf::Color a, pf::Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace paint
