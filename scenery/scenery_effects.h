// Scenery that moves on its own, whatever the race does: the snow shower that comes and goes
// around the horse rider, the city's day, snow and night looks, a blinking lamp and a
// searchlight sweeping an ellipse. None of them touches saved keys or the outcome.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/media/render.h"

// The snow shower: dry for `delay` seconds, then snowing for `delay` + 5 around the point where
// the horse rider stood when it began; again and again until the rider is gone.
class WeatherSystem : public pf::Behaviour {
  PF_BEHAVIOUR(WeatherSystem)

 public:
  pf::ObjRef snow;
  float delay = 20;
  pf::ObjRef player;  // the roster's horse player, taken when the scene starts

  void start() override;
  void startCounter();

 private:
  pf::Sequence cycle();
};

// Swaps the city's building, road and grass textures and the sky between looks.
class ChangeEnvTextures : public pf::Behaviour {
  PF_BEHAVIOUR(ChangeEnvTextures)

 public:
  // One look: a texture per city material, and the sky.
  struct TextureSetting {
    std::string name = "L1";  // a label only
    std::string buildz1Texture, buildz2Texture, buildz3Texture, buildz4Texture, buildz5Texture, buildz6Texture;
    std::string SkyScrpTexture, RoadTexture, Grass1Texture, Grass2Texture;
    std::shared_ptr<pf::SkyMaterial> Skyboxs;
  };

  std::shared_ptr<pf::Material> buildz1, buildz2, buildz3, buildz4, buildz5, buildz6;
  std::shared_ptr<pf::Material> SkyScrp, Road, Grass1, Grass2;
  pf::ObjRef SnowParticle;  // carried; no look switches it
  pf::ObjRef RainParticle;  // carried; no look switches it
  // 0 day, 1 snow, 2 night: the night look needs a third entry.
  std::vector<TextureSetting> SetTexture = std::vector<TextureSetting>(2);

  void Day() { apply(0); }
  void Snow() { apply(1); }
  void Night() { apply(2); }

 private:
  // A look without an entry changes nothing.
  void apply(size_t look);
};

// A lamp that turns on at the first frame and then flips every second of game time.
class LightBlinking : public pf::Behaviour {
  PF_BEHAVIOUR(LightBlinking)

 public:
  pf::ObjRef PointLight;
  bool Lighton = true;  // true: the next step switches the lamp on
  bool allow = true;

  void update() override;

 private:
  pf::Sequence blink();
};

// Sweeps its object along an ellipse about its parent (the world origin when it has none), 10
// wide and 5 high in the parent's x-y plane, 5 degrees a frame (frames, not seconds).
class SearchLightWorking : public pf::Behaviour {
  PF_BEHAVIOUR(SearchLightWorking)

 public:
  float alpha = 0;  // degrees
  void update() override;
};

// Sits on the security cameras of the city; it has nothing to do.
class SecurityCameraWorking : public pf::Behaviour {
  PF_BEHAVIOUR(SecurityCameraWorking)
};
