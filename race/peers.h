// Reaching behaviours of the race's other parts (riders, pickups, scenery, tutorials,
// cut-scenes) through the class registry, by their registered names: the level manager calls
// their operations and reads their fields the same way the scene's buttons and the driver do.
// A missing object or behaviour makes a call do nothing, as the race's failure rules ask.
#pragma once

#include <string_view>

#include "platform/core/engine.h"

namespace peers {

// The motorbike controller package's controller, as the riders' stand-in registers it.
inline constexpr const char* kMotorbikeController = "MotorbikeController";

// The behaviour of class `cls` on `obj` (null when either is missing).
pf::Component* on(pf::GameObject* obj, std::string_view cls);
// Calls a registered operation; false when the behaviour or the operation is missing.
bool call(pf::Component* c, std::string_view op);
bool call(pf::Component* c, std::string_view op, int arg);
inline bool call(pf::GameObject* obj, std::string_view cls, std::string_view op) { return call(on(obj, cls), op); }
// Fields of a behaviour; a missing one reads as null.
pf::Value get(const pf::Component* c, std::string_view field);
bool set(pf::Component* c, std::string_view field, const pf::Value& v);
// Class-wide fields.
pf::Value get_static(std::string_view cls, std::string_view field);
bool set_static(std::string_view cls, std::string_view field, const pf::Value& v);
int static_int(std::string_view cls, std::string_view field);
// Enables or disables the behaviour of class `cls` on `obj`.
bool enable(pf::GameObject* obj, std::string_view cls, bool on);
// The object a field holding an object (or a component) refers to.
pf::GameObject* object_field(const pf::Component* c, std::string_view field);

}  // namespace peers
