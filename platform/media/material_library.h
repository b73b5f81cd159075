// Materials and sky materials by name, for the process: the rider skins add theirs here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/media/material_fields.h"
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

}  // namespace pf
