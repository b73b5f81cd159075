// "MainMenu": the menu's backdrop, its canvases, the music and the start-up layers.
//
// Layering, as the start-up flow needs it:
//   - the intro (under PlayVideo's object) covers the first 8 s of a run and hides the rest;
//   - LoadingCanvas holds both the privacy notice and the loading layer, so hiding it during the
//     intro hides both, and showing it afterwards brings up whichever one consent calls for;
//   - the loading layer carries the loading bar, so the bar only runs once it is shown, and it
//     reveals MainCanvas when full.
// The notice is made before PlayVideo's object on purpose: its consent check (volume, consent)
// must run at set-up even when PlayVideo then hides LoadingCanvas.
#include "frame/intro_titles.h"
#include "frame/persistent.h"
#include "frame/startup.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "scenes/menu_decorations.h"
#include "scenes/scene_kit.h"
#include "scenes/splash_art.h"

namespace {

using namespace pf;

const Color kInk = Color::rgb(250, 250, 250);
const Color kDim = Color::rgb(10, 12, 20, 0.75f);
const Color kDialog = Color::rgb(34, 38, 56);

void build_backdrop(SceneBuilder& b) {
  auto& rs = b.render_settings();
  rs.sky.top = Color::rgb(250, 150, 70);
  rs.sky.bottom = Color::rgb(255, 220, 160);
  rs.fog = {true, Color::rgb(255, 215, 165), 25, 90};

  GameObject& sun = b.object("Sun");
  sun.add<Light>();
  sun.transform().set_euler_angles({35, -40, 0});

  auto sand = kit::material(b, "MenuSand", Color::rgb(220, 180, 120));
  auto road = kit::material(b, "MenuRoad", Color::rgb(70, 70, 78));
  auto stripe = kit::material(b, "MenuStripe", Color::rgb(245, 245, 235));
  auto rail = kit::material(b, "MenuRail", Color::rgb(200, 60, 45));
  kit::prop(b, "Ground", PrimitiveMesh::plane, sand, {0, 0, 20}, {10, 1, 10});
  kit::prop(b, "Road", PrimitiveMesh::box, road, {0, 0.01f, 20}, {6, 0.02f, 80});
  for (int i = 0; i < 10; ++i) {
    float z = static_cast<float>(i) * 6;
    kit::prop(b, "Stripe", PrimitiveMesh::box, stripe, {0, 0.03f, z}, {0.25f, 0.02f, 2.5f});
  }
  for (float x : {-3.6f, 3.6f}) kit::prop(b, "Rail", PrimitiveMesh::box, rail, {x, 0.4f, 20}, {0.15f, 0.3f, 80});
  kit::prop(b, "Hurdle", PrimitiveMesh::box, rail, {0, 0.5f, 12}, {5, 0.25f, 0.25f});
}

// The menu's main canvas. Its buttons belong to the menu itself and are added with it; the
// coin counter is filled by the menu every frame.
GameObject& build_main_canvas(SceneBuilder& b) {
  GameObject& canvas = kit::canvas(b, "MainCanvas", 0);
  kit::text(b, canvas, "Title", "BRINDLECOURSE", {640, 640}, 60, kInk);
  GameObject& coins = kit::panel(b, canvas, "CoinPanel", {1120, 670}, {220, 56}, Color::rgb(20, 22, 34, 0.7f));
  kit::image(b, coins, "CoinIcon", {1040, 670}, {40, 40}, Color::rgb(250, 200, 40), "disc");
  kit::text(b, coins, "CoinText", "", {1140, 670}, 30, kInk);
  add_menu_decorations(b, canvas);
  return canvas;
}

GameObject& build_exit_screen(SceneBuilder& b) {
  GameObject& canvas = kit::canvas(b, "ExitScreen", 20);
  kit::panel(b, canvas, "Dim", {640, 360}, {1280, 720}, kDim);
  GameObject& dialog = kit::panel(b, canvas, "Dialog", {640, 360}, {560, 260}, kDialog);
  kit::text(b, dialog, "Question", "Do you want to exit the game?", {640, 400}, 32, kInk);
  canvas.set_active(false);
  return canvas;
}

// The loading layer: a bar that only delays the menu.
GameObject& build_loading_layer(SceneBuilder& b, GameObject& loading_canvas, GameObject& main_canvas) {
  art::LoadingLayer shown = art::loading_layer(b, loading_canvas, "LoadingSlider");
  GameObject& layer = *shown.layer;
  auto& bar = layer.add<LoadingOnMainMenu>();
  bar.loadingslide = shown.slider;
  bar.loadingBarFiller = shown.filler;
  bar.loadobj = &layer;
  bar.MainCanvas = &main_canvas;
  layer.set_active(false);  // shown once consent is given
  return layer;
}

void build_privacy_notice(SceneBuilder& b, GameObject& loading_canvas, GameObject& loading_layer) {
  GameObject& notice = kit::panel(b, loading_canvas, "PrivacyNotice", {640, 360}, {1280, 720}, kDim);
  GameObject& dialog = kit::panel(b, notice, "Dialog", {640, 360}, {760, 420}, kDialog);
  kit::text(b, dialog, "Heading", "Privacy Policy", {640, 520}, 40, kInk);
  kit::text(b, dialog, "Line1", "This game shows ads and counts how it is played.", {640, 450}, 24, kInk);
  kit::text(b, dialog, "Line2", "Please read and accept our privacy policy to play.", {640, 415}, 24, kInk);

  auto& policy = notice.add<PrivacyPolicy>();
  policy.loadingobj = &loading_layer;
  policy.LoadingCanvas = &loading_canvas;

  kit::button(b, dialog, "PolicyLink", "Read the privacy policy", {640, 340}, {420, 56}, Color::rgb(60, 70, 110))
      .bind(policy, "OpenLink");
  kit::button(b, dialog, "Decline", "Decline", {520, 230}, {200, 70}, Color::rgb(150, 60, 60))
      .bind(policy, "Exit");
  kit::button(b, dialog, "Accept", "Accept", {760, 230}, {200, 70}, Color::rgb(50, 150, 80))
      .bind(policy, "AcceptPolicy");
}

// The intro: the logo bike glides in and the title fades up, under PlayVideo's object so that
// returning to the menu (which deactivates that object) never plays it again.
GameObject& build_intro(SceneBuilder& b, GameObject& intro_root) {
  GameObject& canvas = kit::canvas(b, "IntroCanvas", 30, &intro_root);
  kit::panel(b, canvas, "Backdrop", {640, 360}, {1280, 720}, Color::rgb(16, 18, 28));
  kit::panel(b, canvas, "Road", {640, 250}, {1280, 6}, Color::rgb(70, 74, 90));
  GameObject& bike = art::bike_logo(b, canvas, "IntroBike", {640, 380}, 1.1f);
  Text& title = kit::text(b, canvas, "IntroTitle", "BRINDLECOURSE", {640, 170}, 64, kInk);
  Text& tagline = kit::text(b, canvas, "IntroTagline", "Race the city, the desert and the snow", {640, 100}, 28,
                            Color::rgb(250, 190, 30));
  auto& intro = canvas.add<IntroTitles>();
  intro.bike = &bike;
  intro.title = &title;
  intro.tagline = &tagline;
  bike.transform().set_position({intro.bikeFromX, 380, 0});
  title.color.a = 0;
  tagline.color.a = 0;
  return canvas;
}

void build_main_menu(SceneBuilder& b) {
  build_backdrop(b);

  GameObject& cam = b.object("MainCam");
  cam.add<Camera>();
  cam.transform().set_position({0, 3, -9});
  cam.transform().look_at({0, 1, 6});

  // The music: the behaviour goes on before the source, so a later copy can keep its source
  // silent before it removes itself.
  GameObject& music = b.object("AudioManager");
  music.set_tag("AudioManager");
  music.add<AudioManager>();
  auto& source = music.add<AudioSource>();
  source.clip = "music";
  source.loop = true;
  source.play_on_awake = true;

  GameObject& main_canvas = build_main_canvas(b);
  GameObject& exit_screen = build_exit_screen(b);
  GameObject& loading_canvas = kit::canvas(b, "LoadingCanvas", 10);
  GameObject& loading_layer = build_loading_layer(b, loading_canvas, main_canvas);
  build_privacy_notice(b, loading_canvas, loading_layer);

  GameObject& intro_root = b.object("Intro");
  auto& video = intro_root.add<PlayVideo>();
  video.mainCanvas = &main_canvas;
  video.Exitscreen = &exit_screen;
  video.LoadingCanvas = &loading_canvas;
  video.MainCam = &cam;
  build_intro(b, intro_root);
}

}  // namespace

PF_SCENE("MainMenu", build_main_menu);
