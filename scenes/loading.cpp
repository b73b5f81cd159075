// "Loading": a loading screen that builds the race scene in the background.
#include "frame/scene_loading.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/scene_kit.h"
#include "scenes/splash_art.h"

namespace {

void build_loading(pf::SceneBuilder& b) {
  using namespace pf;
  GameObject& cam = b.object("LoadingCam");
  auto& camera = cam.add<Camera>();
  camera.clear = CameraClear::solid_color;
  camera.background = Color::rgb(16, 18, 28);

  GameObject& canvas = kit::canvas(b, "LoadingCanvas");
  GameObject& layer = kit::panel(b, canvas, "LoadingLayer", {640, 360}, {1280, 720}, Color::rgb(16, 18, 28));
  art::bike_logo(b, layer, "LoadingLogo", {640, 420}, 0.9f);
  kit::text(b, layer, "LoadingText", "LOADING", {640, 230}, 34, Color::white());
  kit::panel(b, layer, "BarFrame", {640, 170}, {612, 36}, Color::rgb(60, 64, 80));
  Image& filler = kit::image(b, layer, "LoadingFiller", {640, 170}, {600, 24}, Color::rgb(250, 190, 30));
  filler.fill_method = FillMethod::horizontal;
  filler.set_fill_amount(0);
  Slider& bar = kit::slider(b, layer, "LoadingBar", {640, 130}, {600, 10});
  bar.interactable = false;

  GameObject& manager = b.object("LevelLoader");
  auto& loader = manager.add<loadingscene>();
  loader.levelName = "Race";
  loader.bar = &bar;
  loader.loadingBarFiller = &filler;
  loader.loadobj = &layer;
}

}  // namespace

PF_SCENE("Loading", build_loading);
