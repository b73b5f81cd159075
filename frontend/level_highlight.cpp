#include "frontend/level_highlight.h"

#include <cmath>

#include "platform/media/animation.h"

PF_REGISTER(LevelHighlight) {
  c.field("glow", &LevelHighlight::glow)
      .field("whileInteractable", &LevelHighlight::whileInteractable)
      .field("pulsesPerSecond", &LevelHighlight::pulsesPerSecond)
      .field("grow", &LevelHighlight::grow);
}

// Real time, so the pulse runs whatever the game's time scale.
void LevelHighlight::update() {
  if (!glow) return;
  const auto* anim = object().get<pf::Animator>();
  const bool on = whileInteractable ? whileInteractable->interactable : anim && anim->enabled;
  if (glow->active_self() != on) glow->set_active(on);
  if (!on) return;
  float phase = static_cast<float>(engine().real_time()) * pulsesPerSecond * 6.2831853f;
  float s = 1 + grow * (0.5f + 0.5f * std::sin(phase));
  glow->transform().set_local_scale({s, s, 1});
}
