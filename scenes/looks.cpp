#include "scenes/looks.h"

#include <stdexcept>
#include <string>

namespace looks {

namespace {

using pf::Color;

constexpr Sky kSkies[] = {
    // The menu's warm evening.
    {.name = "MainMenu", .top = Color::rgb(250, 150, 70), .bottom = Color::rgb(255, 220, 160),
     .fog = {true, Color::rgb(255, 215, 165), 25, 90}, .light_angles = {35, -40, 0},
     .clouds = pf::SkyClouds::scattered},
    // The garage's workshop and paddock, under a studio light.
    {.name = "Garage", .top = Color::rgb(20, 24, 44), .bottom = Color::rgb(60, 64, 92),
     .ambient = Color::rgb(120, 120, 135), .fog = {true, Color::rgb(50, 54, 78), 18, 60}, .light_name = "Key Light",
     .light_angles = {40, -30, 0}, .light_intensity = 1.15f},
    {.name = "Showroom", .top = Color::rgb(24, 30, 48), .bottom = Color::rgb(90, 100, 130), .sky_name = "ShowroomSky",
     .ambient = Color::rgb(110, 110, 125), .fog = {true, Color::rgb(70, 78, 100), 25, 80}, .light_name = "Key Light",
     .light_angles = {45, -25, 0}, .light_intensity = 1.1f},
    {.name = "MotionGallery", .top = Color::rgb(80, 140, 210), .bottom = Color::rgb(210, 230, 245),
     .sky_name = "GallerySky", .fog = {true, Color::rgb(210, 230, 245), 35, 120}, .light_angles = {50, -30, 0},
     .clouds = pf::SkyClouds::clear},
    // No fog.
    {.name = "GhostGallery", .top = Color::rgb(30, 40, 80), .bottom = Color::rgb(120, 140, 190),
     .sky_name = "GhostGallerySky", .ambient = Color::rgb(110, 110, 130), .light_angles = {45, 30, 0}},
    // The riders' trial tracks and their line-up.
    {.name = "Trial", .top = Color::rgb(64, 120, 210), .bottom = Color::rgb(200, 222, 244), .sky_name = "TrialSky",
     .ambient = Color::rgb(120, 124, 134), .fog = {true, Color::rgb(200, 222, 244), 60, 260},
     .light_angles = {48, -35, 0}, .light_intensity = 1.05f, .clouds = pf::SkyClouds::scattered},
};

using pf::ParticleLook;

constexpr Particles kParticles[] = {
    // name                  rate  life  speed size   spread colour                          gravity       look, growth
    {"CrateBurst",           60,   0.8f, 3,    0.2f,  1,     Color::rgb(200, 150, 80),       {0, -4, 0},   ParticleLook::streak},
    {"RockChips",            90,   0.9f, 5,    0.28f, 1,     Color::rgb(140, 132, 124),      {0, -9, 0},   ParticleLook::streak},
    {"RockDust",             30,   1.4f, 1.2f, 0.9f,  1,     Color{0.85f, 0.8f, 0.72f, 0.5f}, {0, 0.3f, 0}, ParticleLook::soft, 0.8f},
    {"ExhaustSmoke",         14,   0.9f, 1.2f, 0.22f, 0.25f, Color{0.82f, 0.84f, 0.88f, 0.45f}, {0, 0.6f, 0}, ParticleLook::soft, 0.5f},
    {"SprintDust",           30,   0.8f, 2.2f, 0.28f, 0.45f, Color::rgb(196, 170, 130, 0.7f), {0, -1.5f, 0}, ParticleLook::soft, 0.6f},
    // What the riders kick up and knock off: dust behind wheels and hooves (tinted to the
    // ground as they ride), sparks off a bike's hit, splinters and dust off a horse's.
    {"RideDust",             0,    0.7f, 1.4f, 0.3f,  0.5f,  Color::rgb(150, 150, 156, 0.55f), {0, 0.4f, 0}, ParticleLook::soft, 1.1f},
    {"BikeSparks",           0,    0.55f, 10,  0.15f, 0.85f, Color::rgb(255, 160, 30),       {0, -14, 0},  ParticleLook::spark},
    {"HoofSplinters",        0,    0.7f, 5,    0.12f, 0.8f,  Color::rgb(170, 120, 70),       {0, -12, 0},  ParticleLook::streak},
    {"HitDust",              0,    0.9f, 2.2f, 0.45f, 1,     Color::rgb(205, 185, 150, 0.6f), {0, 0.5f, 0}, ParticleLook::soft, 1.4f},
    // What drifts along a route in each scenery.
    {"JungleLeaves",         14,   4,    1.2f, 0.25f, 1,     Color::rgb(90, 160, 60),        {0.3f, -0.6f, 0}, ParticleLook::streak},
    {"DesertDust",           14,   4,    1.2f, 0.6f,  1,     Color::rgb(222, 190, 140, 0.5f), {1.5f, 0.1f, 0}, ParticleLook::soft, 0.3f},
    {"SnowFall",             14,   4,    1.2f, 0.18f, 1,     Color::rgb(250, 252, 255),      {0.2f, -1.2f, 0}},
    // The finish: city confetti, jungle leaves, sand bursts, snow sparkle.
    {"CelebrationCity",      80,   2.5f, 9,    0.3f,  0.5f,  Color::rgb(255, 210, 60),       {0, -5, 0},   ParticleLook::sparkle},
    {"CelebrationJungle",    60,   2.5f, 7,    0.35f, 0.6f,  Color::rgb(120, 210, 80),       {0, -4, 0},   ParticleLook::streak},
    {"CelebrationSand",      90,   2,    8,    0.5f,  0.7f,  Color::rgb(240, 200, 120, 0.8f), {0, -6, 0},  ParticleLook::soft, 0.4f},
    {"CelebrationSnow",      90,   3,    8,    0.3f,  0.6f,  Color::rgb(230, 240, 255),      {0, -3, 0},   ParticleLook::sparkle},
    // A wide slow fall from high up.
    {"SnowShower",           160,  10,   0.5f, 0.22f, 1,     Color::rgb(250, 252, 255),      {0, -2.2f, 0}},
};

template <class T>
const T& find(std::span<const T> table, std::string_view name, const char* what) {
  for (const T& entry : table)
    if (entry.name == name) return entry;
  throw std::logic_error(std::string("no ") + what + " named " + std::string(name));
}

}  // namespace

std::span<const Sky> skies() { return kSkies; }
std::span<const Particles> particles() { return kParticles; }
const Sky& sky(std::string_view name) { return find(skies(), name, "sky look"); }
const Particles& particle(std::string_view name) { return find(particles(), name, "particle preset"); }

pf::GameObject& light_scene(pf::SceneBuilder& b, std::string_view look) {
  const Sky& s = sky(look);
  pf::RenderSettings& rs = b.render_settings();
  rs.sky.top = s.top;
  rs.sky.bottom = s.bottom;
  if (!s.sky_name.empty()) rs.sky.name = std::string(s.sky_name);
  rs.sky.clouds = s.clouds;
  if (s.ambient) rs.ambient = *s.ambient;
  rs.fog = s.fog;
  pf::GameObject& o = b.object(std::string(s.light_name));
  auto& light = o.add<pf::Light>();
  light.color = s.light_color;
  light.intensity = s.light_intensity;
  o.transform().set_euler_angles(s.light_angles);
  return o;
}

pf::ParticleEmitter& emit(pf::GameObject& o, std::string_view preset) {
  const Particles& p = particle(preset);
  auto& e = o.add<pf::ParticleEmitter>();
  e.rate = p.rate;
  e.lifetime = p.lifetime;
  e.speed = p.speed;
  e.size = p.size;
  e.spread = p.spread;
  e.color = p.color;
  e.gravity = p.gravity;
  e.look = p.look;
  e.growth = p.growth;
  return e;
}

}  // namespace looks
