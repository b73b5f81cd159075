/*
 * Draws the rider and horse patterns in code and hands out the materials that show them. A table
 * row gives two colours and a rule for where the accent goes; from each row the catalogue makes a
 * normal and a ghost version of both texture and material. Materials point to their textures by
 * name, so a lookup first puts the patterns into the engine's picture library and then returns the
 * material. The catalogue is built on the first lookup and shared by all engines.
 */
#include "scenes/race/skin_materials.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/core/engine.h"

namespace skin_materials {
namespace {

using pf::Color;

// A 64 x 64 pattern: `ink(x, y)` picks the accent colour over the base, both as given.
std::shared_ptr<pf::Texture> pattern(Color base, Color accent, const std::function<bool(int, int)>& ink) {
  auto t = std::make_shared<pf::Texture>();
  t->width = t->height = 64;
  t->rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      Color c = ink(x, y) ? accent : base;
      uint8_t* p = &t->rgba[static_cast<size_t>((y * 64 + x) * 4)];
      // Channels are expected in 0 to 1, and the cast drops the fraction. Alpha is 255 even for a
      // ghost, whose transparency comes from the material's colour.
      p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
      p[2] = static_cast<uint8_t>(c.b * 255), p[3] = 255;
    }
  return t;
}

struct Skin {
  const char* look;  // what the garage calls it, for the texture's name
  Color base, accent;
  std::function<bool(int, int)> ink;
};

bool stripes(int x, int, int width) { return (x / width) % 2 == 1; }
// The distance from the middle column shifts the bands: at y = 0, x = 32 gives 0 / 8 = 0, accent,
// while x = 24 and x = 40 both give 8 / 8 = 1, base.
bool chevron(int x, int y) { return ((y + std::abs(x - 32)) / 8) % 2 == 0; }
bool checks(int x, int y) { return ((x / 16) + (y / 16)) % 2 == 0; }
bool dots(int x, int y) {
  int dx = x % 16 - 8, dy = y % 16 - 8;
  return dx * dx + dy * dy < 20;
}
bool band(int, int y) { return y > 26 && y < 38; }
// The sine makes broad tongues and x % 9 a jagged edge on them. At x = 0 the accent starts below y
// = 40; at x = 4 the limit is 40 - 9 - 4 = 27.
bool flames(int x, int y) { return y > 40 - static_cast<int>(10 * std::sin(x * 0.4)) - (x % 9); }
bool socks(int, int y) { return y > 50; }
// Each second row of 12 pixels is shifted by half a cell, 6 pixels, so the spots are staggered.
bool dapples(int x, int y) {
  int dx = (x + (y / 12) * 6) % 12 - 6, dy = y % 12 - 6;
  return dx * dx + dy * dy < 12;
}

// A row's position is the skin number in its material name, so reordering rows changes what a name
// shows. Raising the count without adding a row leaves an empty ink, which throws when pattern
// calls it.
const std::array<Skin, kBikeSkins>& bike_skins() {
  static const std::array<Skin, kBikeSkins> skins = {{
      {"Classic", Color::rgb(30, 52, 96), Color::rgb(235, 235, 240), [](int x, int y) { return band(x, y); }},
      {"Racing Red", Color::rgb(200, 30, 36), Color::rgb(250, 250, 250), [](int x, int y) { return stripes(x, y, 8); }},
      {"Lime Chevron", Color::rgb(120, 200, 40), Color::rgb(25, 30, 25), chevron},
      {"Checker", Color::rgb(245, 245, 245), Color::rgb(20, 20, 24), checks},
      {"Violet Dots", Color::rgb(110, 50, 170), Color::rgb(255, 210, 60), dots},
      {"Blaze", Color::rgb(25, 25, 28), Color::rgb(255, 130, 20), flames},
  }};
  return skins;
}

const std::array<Skin, kHorseSkins>& horse_skins() {
  static const std::array<Skin, kHorseSkins> skins = {{
      {"Chestnut", Color::rgb(140, 74, 36), Color::rgb(110, 56, 26), [](int x, int y) { return stripes(x, y, 32) && y < 4; }},
      {"Midnight", Color::rgb(28, 26, 30), Color::rgb(240, 240, 240), socks},
      {"Palomino", Color::rgb(226, 186, 100), Color::rgb(250, 240, 215), [](int x, int y) { return band(x, y) && x > 40; }},
      {"Dapple Grey", Color::rgb(170, 172, 176), Color::rgb(95, 98, 104), dapples},
  }};
  return skins;
}

// The ghost wears a see-through twin of the same look, its colours washed towards the
// ghost's pale blue so every ghost reads as a ghost first.
constexpr float kGhostAlpha = 0.5f;
const Color kGhostWash = Color::rgb(190, 225, 255);

// Moves each channel 55% of the way to the wash: a red of 140 becomes 140 + (190 - 140) * 0.55 =
// 167.5 on the 0 to 255 scale.
Color wash(Color c) {
  constexpr float k = 0.55f;
  return {c.r + (kGhostWash.r - c.r) * k, c.g + (kGhostWash.g - c.g) * k, c.b + (kGhostWash.b - c.b) * k, 1};
}

// Every skin's material and the patterns they show, made once; the patterns go into each
// engine's picture library when a scene of that engine first asks for a skin.
struct Catalogue {
  std::map<std::string, std::shared_ptr<pf::Material>> materials;
  std::map<std::string, std::shared_ptr<pf::Texture>> patterns;
};

void add(Catalogue& c, const std::string& name, const Skin& s, int index, const char* kind) {
  std::string tex = std::string(kind) + "Pattern" + std::to_string(index);
  c.patterns[tex] = pattern(s.base, s.accent, s.ink);
  c.patterns[tex + "Ghost"] = pattern(wash(s.base), wash(s.accent), s.ink);
  for (bool ghost : {false, true}) {
    auto m = std::make_shared<pf::Material>();
    m->name = ghost ? name + "Ghost" : name;
    m->main_texture = ghost ? tex + "Ghost" : tex;
    m->color = ghost ? Color{1, 1, 1, kGhostAlpha} : Color::white();
    c.materials[m->name] = std::move(m);
  }
}

const Catalogue& catalogue() {
  static const Catalogue c = [] {
    Catalogue k;
    for (int i = 0; i < kBikeSkins; ++i)
      add(k, "RiderSuit" + std::to_string(i), bike_skins()[static_cast<size_t>(i)], i, "RiderSuit");
    for (int i = 0; i < kHorseSkins; ++i)
      add(k, "HorseCoat" + std::to_string(i), horse_skins()[static_cast<size_t>(i)], i, "HorseCoat");
    return k;
  }();
  return c;
}

}  // namespace

// The skin number is not checked here; one outside the table gives a name for which find returns
// null.
std::string bike(int skin, bool ghost) { return "RiderSuit" + std::to_string(skin) + (ghost ? "Ghost" : ""); }
std::string horse(int skin, bool ghost) { return "HorseCoat" + std::to_string(skin) + (ghost ? "Ghost" : ""); }

// The returned material is the catalogue's own, so a change to it shows wherever that skin is
// used.
std::shared_ptr<pf::Material> find(pf::Engine& engine, const std::string& name) {
  const Catalogue& c = catalogue();
  auto& pictures = engine.textures();
  // Runs on each lookup but adds only names the library lacks, so repeated calls and further
  // engines both work. It comes before the name search, so even an unknown name registers the
  // patterns.
  for (const auto& [tex, t] : c.patterns)
    if (!pictures.find(tex)) pictures.add(tex, t);
  auto it = c.materials.find(name);
  return it == c.materials.end() ? nullptr : it->second;
}

}  // namespace skin_materials
