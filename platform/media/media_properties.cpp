// The properties of audio sources and animators, and the ways to them from an object
// (`audio.volume`, `animator.Speed`).
#include "platform/core/registry.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"

namespace pf {

PF_REGISTER_COMPONENT(AudioSource) {
  c.property("volume", &AudioSource::volume, &AudioSource::set_volume)
      .property("playing", [](const AudioSource& a) { return a.is_playing(); });
}

namespace {

// A parameter reads as its own kind; one never set reads false.
Value animator_parameter(const Animator& a, std::string_view name) {
  switch (a.parameter_kind(name)) {
    case Animator::ParamKind::real: return a.get_float(name);
    case Animator::ParamKind::integer: return a.get_integer(name);
    default: return a.get_bool(name);
  }
}

bool set_animator_parameter(Animator& a, std::string_view name, const Value& v) {
  if (auto* b = v.as<bool>()) a.set_bool(name, *b);
  else if (auto* f = v.as<float>()) a.set_float(name, *f);
  else if (auto* d = v.as<double>()) a.set_float(name, static_cast<float>(*d));
  else if (auto* n = v.as<int>()) a.set_integer(name, *n);
  else return false;
  return true;
}

}  // namespace

PF_REGISTER_COMPONENT(Animator) {
  c.field("enabled", &Animator::enabled)
      .property("state", [](const Animator& a) { return a.current_state(); })
      .named_properties(&animator_parameter, &set_animator_parameter);
}

PF_OBJECT_PROPERTIES(media) {
  c.part<AudioSource>("audio", "audio source").part<Animator>("animator", "animator");
}

}  // namespace pf
