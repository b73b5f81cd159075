/*
 * Copies the fog and ambient fields into the settings of the object's scene at each enable, so the
 * environment enabled last sets the look.
 */
#include "scenery/environment_look.h"

#include "platform/core/registry.h"
#include "platform/core/scene.h"

PF_REGISTER(EnvironmentLook) {
  c.field("fogColor", &EnvironmentLook::fogColor)
      .field("fogStart", &EnvironmentLook::fogStart)
      .field("fogEnd", &EnvironmentLook::fogEnd)
      .field("ambient", &EnvironmentLook::ambient);
}

void EnvironmentLook::on_enable() {
  pf::Scene* scene = object().scene();
  // An object outside a scene has no settings to write.
  if (!scene) return;
  pf::RenderSettings& rs = scene->render_settings();
  rs.fog.enabled = true;
  rs.fog.color = {fogColor.x, fogColor.y, fogColor.z, 1};
  rs.fog.start = fogStart;
  rs.fog.end = fogEnd;
  rs.ambient = {ambient.x, ambient.y, ambient.z, 1};
}
