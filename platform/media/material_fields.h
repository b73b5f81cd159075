// Registered fields that hold a material or a sky material. They read as the material's name,
// as the inspector and the driver show them. Materials belong to their scene and are handed
// to behaviours by the scene that makes them, so a field takes no name from outside: only a
// null or an empty text, which clears it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/media/render.h"

namespace pf {

template <class T>
struct NamedAssetTraits {
  static constexpr FieldType type = FieldType::text;
  static Value to(const std::shared_ptr<T>& m) { return m ? Value(m->name) : Value(); }
  static bool from(const Value& v, std::shared_ptr<T>& out) {
    const std::string* name = v.as<std::string>();
    if (!v.is_null() && !(name && name->empty())) return false;
    out = nullptr;
    return true;
  }
};

template <>
struct FieldTraits<std::shared_ptr<Material>> : NamedAssetTraits<Material> {};
template <>
struct FieldTraits<std::shared_ptr<SkyMaterial>> : NamedAssetTraits<SkyMaterial> {};

}  // namespace pf
