#include "platform/media/material_library.h"

namespace pf {

MaterialLibrary& MaterialLibrary::instance() {
  static MaterialLibrary lib;
  return lib;
}

void MaterialLibrary::add(std::shared_ptr<Material> m) {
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

namespace {

// Shared by both kinds: null or "" clears, a known name sets, anything else is refused.
template <class T, class Find>
bool from_name(const Value& v, std::shared_ptr<T>& out, Find find) {
  if (v.is_null()) { out = nullptr; return true; }
  const std::string* name = v.as<std::string>();
  if (!name) return false;
  if (name->empty()) { out = nullptr; return true; }
  auto found = find(*name);
  if (!found) return false;
  out = std::move(found);
  return true;
}

}  // namespace

bool FieldTraits<std::shared_ptr<Material>>::from(const Value& v, std::shared_ptr<Material>& out) {
  return from_name(v, out, [](const std::string& n) { return MaterialLibrary::instance().find(n); });
}

bool FieldTraits<std::shared_ptr<SkyMaterial>>::from(const Value& v, std::shared_ptr<SkyMaterial>& out) {
  return from_name(v, out, [](const std::string& n) { return MaterialLibrary::instance().find_sky(n); });
}

}  // namespace pf
