// The scene a launch opens.
#include "platform/core/scene.h"

[[maybe_unused]] static const bool first_scene_set = [] {
  pf::SceneRegistry::instance().set_first_scene("Splash");
  return true;
}();
