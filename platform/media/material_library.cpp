/*
 * Keeps two separate maps behind one process-wide instance, so a material and a sky material may
 * share a name; a failed lookup gives null and adds nothing.
 */
#include "platform/media/material_library.h"

namespace pf {

MaterialLibrary& MaterialLibrary::instance() {
  static MaterialLibrary lib;
  return lib;
}

void MaterialLibrary::add(std::shared_ptr<Material> m) {
  // A null is ignored. std::move only casts, so m->name is still readable as the key.
  if (m) materials_[m->name] = std::move(m);
}

void MaterialLibrary::add_sky(std::shared_ptr<SkyMaterial> s) {
  if (s) skies_[s->name] = std::move(s);
}

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

std::shared_ptr<SkyMaterial> MaterialLibrary::find_sky(std::string_view name) const {
  auto it = skies_.find(name);
  return it == skies_.end() ? nullptr : it->second;
}

}  // namespace pf
