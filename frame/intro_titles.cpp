#include "frame/intro_titles.h"

PF_REGISTER(IntroTitles) {
  c.field("bike", &IntroTitles::bike)
      .field("title", &IntroTitles::title)
      .field("tagline", &IntroTitles::tagline)
      .field("bikeFromX", &IntroTitles::bikeFromX)
      .field("bikeToX", &IntroTitles::bikeToX)
      .field("glideSeconds", &IntroTitles::glideSeconds)
      .field("fadeSeconds", &IntroTitles::fadeSeconds)
      .field("duration", &IntroTitles::duration)
      .field("elapsed", &IntroTitles::elapsed);
}

namespace {

// 0..1 over [from, from + length]; a zero length jumps at once.
float progress(float t, float from, float length) {
  if (length <= 0) return t >= from ? 1.0f : 0.0f;
  return pf::clamp01((t - from) / length);
}

}  // namespace

// Timed from awake, the moment the menu hides itself, so the intro ends in the same frame
// as the menu's own wait.
void IntroTitles::awake() {
  began_ = engine().time();
  elapsed = 0;
  pose();
}

void IntroTitles::update() {
  elapsed = static_cast<float>(engine().time() - began_);
  pose();
  if (engine().time() + 1e-6 >= began_ + duration) object().set_active(false);
}

void IntroTitles::pose() {
  if (bike) {
    float t = progress(elapsed, 0, glideSeconds);
    float eased = 1 - (1 - t) * (1 - t);  // slows down as it arrives
    pf::Vec3 p = bike->transform().position();
    bike->transform().set_position({pf::lerp(bikeFromX, bikeToX, eased), p.y, p.z});
  }
  if (title) title->color.a = progress(elapsed, glideSeconds, fadeSeconds);
  if (tagline) tagline->color.a = progress(elapsed, glideSeconds + fadeSeconds, fadeSeconds);
}
