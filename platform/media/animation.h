// Animators (parameters, states, layer weights) and legacy clip players. The game drives
// them by name; the window may show the current state.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace pf {

class Animator : public Component {
 public:
  bool enabled = true;
  float speed = 1;
  std::string_view type_name() const override { return "Animator"; }
  const ClassInfo* class_info() const override;  // media_properties.cpp

  void set_bool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
  bool get_bool(std::string_view name) const;
  void set_float(std::string_view name, float v) { floats_[std::string(name)] = v; }
  float get_float(std::string_view name) const;
  void set_integer(std::string_view name, int v) { ints_[std::string(name)] = v; }
  int get_integer(std::string_view name) const;
  void set_trigger(std::string_view name) { bools_[std::string(name)] = true; }
  bool has_parameter(std::string_view name) const;
  enum class ParamKind { none, boolean, real, integer };
  ParamKind parameter_kind(std::string_view name) const;

  void play(std::string_view state, int layer = 0);
  const std::string& current_state(int layer = 0) const;
  void set_layer_weight(int layer, float w);
  float layer_weight(int layer) const;  // layer 0 weighs 1 unless set
  // Layer names, by index, as the scene sets them up; -1 for a name it does not have.
  std::vector<std::string> layers;
  int get_layer_index(std::string_view name) const;
  // How long each state runs, in seconds, as the scene sets it up; 0 for one it does not list.
  std::map<std::string, float, std::less<>> lengths;
  float length(std::string_view state) const;

 private:
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<int, std::string> states_;
  std::map<int, float> weights_;
};

// A legacy clip player: a list of clip names and the one playing.
class Animation : public Component {
 public:
  std::vector<std::string> clips;
  std::map<std::string, float, std::less<>> lengths;  // seconds per clip; 0 when not listed
  float length(std::string_view clip) const;
  std::string_view type_name() const override { return "Animation"; }
  // False (and nothing plays) for a clip it does not hold.
  bool play(std::string_view clip);
  void stop() { playing_.clear(); }
  bool is_playing(std::string_view clip) const { return playing_ == clip; }
  bool is_playing() const { return !playing_.empty(); }
  const std::string& current() const { return playing_; }

 private:
  std::string playing_;
};

}  // namespace pf
