// "Loading": a loading screen that builds the race scene in the background.
#include "frame/scene_loading.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/splash_art.h"

namespace {

void build_loading(pf::SceneBuilder& b) {
  using namespace pf;
  GameObject& cam = b.object("LoadingCam");
  auto& camera = cam.add<Camera>();
  // Nothing stands in this scene's world, so the camera only has to clear to one flat dark colour
  // behind the canvas.
  camera.clear = CameraClear::solid_color;
  camera.background = Color::rgb(16, 18, 28);

  GameObject& canvas = kit::canvas(b, "LoadingCanvas");
  art::LoadingLayer shown = art::loading_layer(b, canvas, "LoadingBar");

  GameObject& manager = b.object("LevelLoader");
  auto& loader = manager.add<loadingscene>();
  loader.levelName = "Race";
  // The slider, filler and layer all come from the one loading_layer call, so that call has to run
  // before the loader is wired.
  loader.bar = shown.slider;
  loader.loadingBarFiller = shown.filler;
  loader.loadobj = shown.layer;
}

}  // namespace

PF_SCENE("Loading", build_loading);
