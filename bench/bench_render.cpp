// One drawn frame of a crowded scene in a 1280 x 720 window: 5,000 mesh renderers (four
// primitive meshes, five materials, one of them textured), two cameras (the second a
// picture-in-picture), a directional light, fog, a particle emitter and a full canvas of
// texts, images with every fill, sliders and buttons. Target: 60 frames a second or better
// with software GL (llvmpipe) under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_render
//
// Each frame (draw, present, wait for the GPU) is timed on its own; the counters give the
// median frame time, frames per second from it, and the draw calls and instances a frame.
// Set BRINDLE_BENCH_SCREENSHOT=out.png to also write the benchmark's picture.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop/font_file.h"
#include "desktop/view.h"
#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kRenderers = 5000;
constexpr int kColumns = 100;  // renderers per row of the field
// With 100 to a row, 5,000 renderers make 50 rows. At 2.5 units apart the field runs from x = -125
// to 122.5 and from z = 0 to 122.5.
constexpr float kSpacing = 2.5f;

// A linear congruential generator with a fixed seed, so each run turns the props the same way and
// timings stay comparable. The result uses the top 24 bits, since the low bits of a generator
// modulo 2^64 repeat quickly. 24 bits fit a float exactly, so next() is at least 0 and stays below
// 1.
struct Lcg {
  uint64_t s = 0x2545f4914f6cdd1dULL;
  float next() {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<float>(s >> 40) / static_cast<float>(1ULL << 24);
  }
};

std::shared_ptr<pf::Material> material(pf::Color c, std::string texture = {}) {
  auto m = std::make_shared<pf::Material>();
  m->color = c;
  m->main_texture = std::move(texture);
  return m;
}

void add_checker_texture(pf::Engine& engine) {
  auto t = std::make_shared<pf::Texture>();
  t->width = t->height = 64;
  t->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Integer division makes squares of 8 x 8 pixels: (7, 0) gives 0 + 0, even and dark, while
      // (8, 0) gives 1 + 0, odd and light. The third channel below becomes 215 or 130, so it stays
      // within a byte.
      uint8_t v = ((x / 8 + y / 8) % 2) ? 230 : 60;
      uint8_t* p = &t->rgba[static_cast<size_t>(y * 64 + x) * 4];
      p[0] = v;
      p[1] = v;
      p[2] = static_cast<uint8_t>(v / 2 + 100);
      p[3] = 255;
    }
  engine.textures().add("BenchChecker", t);
}

// Returns the object rather than a component, so the caller can add one or several to it. A nested
// widget is given the same kind of coordinates as its parent, not an offset: a button's label
// repeats the button's own x and y.
pf::GameObject& widget(pf::SceneBuilder& e, pf::GameObject& canvas, const char* name, float x, float y) {
  auto& o = e.object(name, &canvas);
  o.transform().set_position({x, y, 0});
  return o;
}

void build_canvas(pf::SceneBuilder& e) {
  auto& canvas = e.object("Canvas");
  canvas.add<pf::Canvas>();
  auto& title = widget(e, canvas, "Title", 640, 670).add<pf::Text>();
  title.text = "Render benchmark";
  title.font_size = 44;
  title.size = {900, 60};
  for (int i = 0; i < 12; ++i) {
    auto& t = widget(e, canvas, "Label", 110, 600 - 36.0f * static_cast<float>(i)).add<pf::Text>();
    // Only the last digit of the seconds varies, so the texts differ but keep a similar length: i
    // = 9 gives "Lap 10  00:49.27" and i = 10 gives "Lap 11  00:40.27".
    t.text = "Lap " + std::to_string(i + 1) + "  00:4" + std::to_string(i % 10) + ".27";
    t.font_size = 20;
    t.alignment = pf::TextAlign::left;
    t.size = {200, 30};
  }
  const pf::FillMethod fills[] = {pf::FillMethod::horizontal, pf::FillMethod::vertical, pf::FillMethod::radial,
                                  pf::FillMethod::none};
  for (int i = 0; i < 4; ++i) {
    auto& im = widget(e, canvas, "Gauge", 380 + 130.0f * static_cast<float>(i), 110).add<pf::Image>();
    im.size = {110, 110};
    im.color = pf::Color::rgb(240, 170, 40, 0.9f);
    // One gauge for each entry of fills, so the array and the loop's count of 4 must change
    // together.
    im.fill_method = fills[i];
    im.set_fill_amount(0.7f);
  }
  for (int i = 0; i < 3; ++i) {
    auto& s = widget(e, canvas, "Slider", 1080, 300 + 40.0f * static_cast<float>(i)).add<pf::Slider>();
    s.size = {300, 24};
    s.set_value(0.3f * static_cast<float>(i + 1));
  }
  for (int i = 0; i < 3; ++i) {
    auto& o = widget(e, canvas, "Button", 1080, 100 + 70.0f * static_cast<float>(i));
    auto& im = o.add<pf::Image>();
    im.size = {240, 56};
    im.color = pf::Color::rgb(40, 120, 200);
    // The button takes the image's size, and the label below does too, so the three cover the same
    // rectangle.
    o.add<pf::Button>().size = im.size;
    auto& label = widget(e, o, "Label", 1080, 100 + 70.0f * static_cast<float>(i)).add<pf::Text>();
    label.text = "Button " + std::to_string(i + 1);
    label.size = im.size;
    label.font_size = 26;
  }
  auto& raw = widget(e, canvas, "Minimap", 1150, 520).add<pf::RawImage>();
  raw.size = {180, 120};
  raw.texture = "BenchChecker";
}

void build_scene(pf::SceneBuilder& b) {
  // Registers the texture that the last material below and the canvas's minimap refer to by the
  // name "BenchChecker"; the three spellings must agree.
  add_checker_texture(b.engine());
  b.render_settings().fog = {true, pf::Color::rgb(200, 225, 240), 40, 220};

  auto& cam = b.object("Main Camera");
  cam.add<pf::Camera>();
  cam.transform().set_position({0, 30, -40});
  cam.transform().look_at({0, 0, 40});
  auto& pip = b.object("Mirror Camera");
  auto& c2 = pip.add<pf::Camera>();
  c2.depth = 1;
  // Fractions of the window: 0.3 x 0.3 of 1280 x 720 is 384 x 216 pixels, the same 16:9 shape as
  // the window. The far edges fall at 0.98 and 0.96, which leaves a small margin.
  c2.viewport = {0.68f, 0.66f, 0.3f, 0.3f};
  c2.clear = pf::CameraClear::solid_color;
  pip.transform().set_position({0, 60, 60});
  pip.transform().look_at({0, 0, 60});

  auto& sun = b.object("Sun");
  sun.add<pf::Light>();
  sun.transform().set_euler_angles({50, -30, 0});

  const pf::PrimitiveMesh meshes[] = {pf::PrimitiveMesh::box, pf::PrimitiveMesh::sphere, pf::PrimitiveMesh::cylinder,
                                      pf::PrimitiveMesh::capsule};
  const std::shared_ptr<pf::Material> mats[] = {
      material(pf::Color::rgb(200, 60, 50)), material(pf::Color::rgb(60, 160, 70)),
      material(pf::Color::rgb(230, 200, 60)), material(pf::Color::rgb(80, 120, 220)),
      material(pf::Color::white(), "BenchChecker")};
  Lcg rnd;
  for (int i = 0; i < kRenderers; ++i) {
    auto& o = b.object("Prop");
    float x = (static_cast<float>(i % kColumns) - kColumns / 2.0f) * kSpacing;
    float z = static_cast<float>(i / kColumns) * kSpacing;
    o.transform().set_position({x, 0.5f, z});
    o.transform().set_euler_angles({0, rnd.next() * 360, 0});
    auto& r = o.add<pf::MeshRenderer>();
    r.primitive = meshes[i % 4];
    // The material moves on once per four props, so each run of 20 holds all 20 pairs of mesh and
    // material: i = 0 to 3 are the four shapes in the first colour, and i = 4 is a box in the
    // second. Each pair occurs 250 times, and the renderers share the five material objects rather
    // than own copies.
    r.material = mats[static_cast<size_t>(i / 4) % 5];
  }
  auto& sparks = b.object("Sparks");
  sparks.transform().set_position({0, 1, 20});
  sparks.add<pf::ParticleEmitter>().rate = 200;
  build_canvas(b);
}
PF_SCENE("BenchRender", build_scene);

// Holds the engine and its window for the whole benchmark. If the window can't be opened, view
// stays null and error holds the reason, so callers must test view before calling frame(). Members
// are destroyed in reverse order, which closes the window before the engine it draws goes away.
struct RenderScene {
  pf::Engine engine;
  std::unique_ptr<desk::View> view;
  std::string error;

  RenderScene() {
    engine.start("BenchRender");
    bool no_display = false;
    // With vsync on, present() could wait for the display's refresh, and the timings would show
    // that rate instead of the cost of drawing.
    view = desk::View::open({1280, 720, false, /*vsync=*/false}, desk::find_ui_font(), error, no_display);
    if (!view) return;
    for (int i = 0; i < 60; ++i) frame();  // particles fill in, textures and meshes upload
    if (const char* shot = std::getenv("BRINDLE_BENCH_SCREENSHOT")) {
      // A step of 0 draws the moment the warm-up reached without moving time on. The picture is
      // saved before present() because GL leaves the back buffer undefined after a swap.
      view->draw(engine, 0);
      std::string why;
      if (!view->save_png(shot, why)) std::fprintf(stderr, "bench_render: %s\n", why.c_str());
      view->present();
    }
  }

  // Measures the window's work only: engine.frame() isn't called. finish() has to stay last, since
  // GL queues its commands and the time would otherwise leave out work still pending.
  void frame() {
    view->pump(engine);
    view->draw(engine, 1.0f / 60);
    view->present();
    view->finish();
  }
};

// Takes a copy, so the caller's samples keep their order. For an even count it returns the upper
// of the two middle values: {1, 2, 3, 4} gives 3.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_RenderFrame(benchmark::State& state) {
  if (!desk::display_available()) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  // Static because the library calls this function several times, to choose an iteration count and
  // for each repetition. The scene and its warm-up are thus paid for once, outside the timed loop.
  // The display check comes first so that nothing is built without one.
  static RenderScene s;
  if (!s.view) {
    state.SkipWithError(("cannot open the window: " + s.error).c_str());
    return;
  }
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    s.frame();
    auto t1 = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  double med = median(ms);
  state.counters["frame_median_ms"] = med;
  // For example, a median of 12.5 ms gives 80 frames a second; the test avoids dividing by zero.
  state.counters["fps_from_median"] = med > 0 ? 1000.0 / med : 0;
  state.counters["draw_calls"] = s.view->draw_calls();
  state.counters["instances"] = s.view->instances();
  state.counters["triangles"] = static_cast<double>(s.view->triangles());
}
// Each repetition aims for at least 3 s of frames, and the report shows only statistics across the
// three, so frame_median_ms appears as aggregates of three medians.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(3)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
