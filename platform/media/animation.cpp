// Animator parameters and states, and the legacy clip player.
#include "platform/media/animation.h"

#include "platform/core/math.h"

namespace pf {

// A name that was never set reads as false. Triggers are stored among the bools, so a trigger
// reads true here until set_bool() clears it.
bool Animator::get_bool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::get_float(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0 : it->second;
}

int Animator::get_integer(std::string_view name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

bool Animator::has_parameter(std::string_view name) const {
  return bools_.count(name) || floats_.count(name) || ints_.count(name);
}

// A name set under several types reports the first in this order: boolean, real, integer. A
// trigger counts as boolean.
Animator::ParamKind Animator::parameter_kind(std::string_view name) const {
  if (bools_.count(name)) return ParamKind::boolean;
  if (floats_.count(name)) return ParamKind::real;
  if (ints_.count(name)) return ParamKind::integer;
  return ParamKind::none;
}

// The state is stored without checking it against `lengths`, and the layer need not be in
// `layers`.
void Animator::play(std::string_view state, int layer) { states_[layer] = std::string(state); }

const std::string& Animator::current_state(int layer) const {
  // Gives the returned reference something lasting to point at when the layer has played nothing.
  static const std::string none;
  auto it = states_.find(layer);
  return it == states_.end() ? none : it->second;
}

void Animator::set_layer_weight(int layer, float w) { weights_[layer] = clamp01(w); }

// A stored weight takes precedence even for layer 0, so setting that to 0 reads back as 0, not 1.
float Animator::layer_weight(int layer) const {
  auto it = weights_.find(layer);
  return it != weights_.end() ? it->second : (layer == 0 ? 1.0f : 0.0f);
}

int Animator::get_layer_index(std::string_view name) const {
  // With duplicate names the lowest index wins.
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

namespace {
float length_in(const std::map<std::string, float, std::less<>>& lengths, std::string_view name) {
  auto it = lengths.find(name);
  return it == lengths.end() ? 0 : it->second;
}
}  // namespace

float Animator::length(std::string_view state) const { return length_in(lengths, state); }
float Animation::length(std::string_view clip) const { return length_in(lengths, clip); }

// An unknown clip leaves playing_ untouched, so a clip already playing stays current.
bool Animation::play(std::string_view clip) {
  for (auto& c : clips)
    if (c == clip) {
      playing_ = c;
      return true;
    }
  return false;
}

}  // namespace pf
