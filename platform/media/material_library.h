// Materials and sky materials by name. Scenes make them and add them here; behaviours hold
// them in fields that the class registry shows and sets by name, so a look switch or a sky
// swap can be driven from the driver or a scene as any other field.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/media/render.h"

namespace pf {

class MaterialLibrary {
 public:
  static MaterialLibrary& instance();
  // A later material of the same name replaces the earlier one.
  void add(std::shared_ptr<Material> m);
  void add_sky(std::shared_ptr<SkyMaterial> s);
  std::shared_ptr<Material> find(std::string_view name) const;
  std::shared_ptr<SkyMaterial> find_sky(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
  std::map<std::string, std::shared_ptr<SkyMaterial>, std::less<>> skies_;
};

// Registered as text: the name reads back; setting a name takes the library's material of
// that name (an unknown name is refused), an empty text or null clears the field.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static constexpr FieldType type = FieldType::text;
  static Value to(const std::shared_ptr<Material>& m) { return m ? Value(m->name) : Value(); }
  static bool from(const Value& v, std::shared_ptr<Material>& out);
};

template <>
struct FieldTraits<std::shared_ptr<SkyMaterial>> {
  static constexpr FieldType type = FieldType::text;
  static Value to(const std::shared_ptr<SkyMaterial>& s) { return s ? Value(s->name) : Value(); }
  static bool from(const Value& v, std::shared_ptr<SkyMaterial>& out);
};

}  // namespace pf
