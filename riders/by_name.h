// Reaching a behaviour of another part of the game through the class registry, by its
// registered class, field and operation names, the way scene buttons and the driver do.
// Used where this folder's behaviours touch the level manager and the horse's controller.
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace by_name {

// The first instance of the class, active or not; null when none (or no such class).
pf::Component* find(const pf::Engine& e, std::string_view cls);
// The component of that class on `o`, or null.
pf::Component* on(const pf::GameObject* o, std::string_view cls);
// A field's value; null when the component or field is missing.
pf::Value get(const pf::Component* c, std::string_view field);
float get_float(const pf::Component* c, std::string_view field, float fallback);
bool set(pf::Component* c, std::string_view field, const pf::Value& v);
// Calls an operation with no argument or one integer; false when it is missing.
bool call(pf::Component* c, std::string_view op, int arg = 0);

}  // namespace by_name
