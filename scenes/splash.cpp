// The splash: the maker's name and the game's logo on a dark screen for a few seconds, then
// the main menu. The first scene of a launch also holds what lives for the whole run: the ad
// managers and the promotion list's downloader.
#include "frame/startup.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/services_panels.h"
#include "scenes/splash_art.h"
#include "services/analytics.h"

namespace {

void build_splash(pf::SceneBuilder& b) {
  using namespace pf;
  GameObject& cam = b.object("SplashCam");
  auto& camera = cam.add<Camera>();
  camera.clear = CameraClear::solid_color;
  camera.background = Color::rgb(16, 18, 28);

  GameObject& canvas = kit::canvas(b, "SplashCanvas");
  kit::panel(b, canvas, "Backdrop", {640, 360}, {1280, 720}, Color::rgb(16, 18, 28));
  kit::panel(b, canvas, "Road", {640, 250}, {1280, 6}, Color::rgb(70, 74, 90));
  art::bike_logo(b, canvas, "Logo", {640, 380}, 1.1f);
  kit::text(b, canvas, "Title", "BRINDLECOURSE", {640, 170}, 64, Color::rgb(250, 250, 250));
  kit::text(b, canvas, "Maker", "QUARNEL", {640, 90}, 26, Color::rgb(150, 155, 175));

  GameObject& logo = b.object("VideoLogo");
  logo.add<VideoLogoC>();

  scenes::build_ad_managers(b);
  scenes::build_cross_promo(b);

  // The analytics check runs once per app start, from the first scene.
  b.object("Analytics").add<InitWithDefault>();
}

}  // namespace

PF_SCENE("Splash", build_splash);
