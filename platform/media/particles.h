// The particles a scene's emitters have sent flying. They belong to the scene (`Scene::
// particles()`): when it unloads they go with it, so nothing a race gave off drifts into the
// menu. Within the scene, the particles of a stopped or destroyed emitter live out their lives.
// The window steps and draws them; a headless run never steps them.
#pragma once

#include <cstddef>
#include <map>
#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/media/render.h"

namespace pf {

class ParticleEmitter;
class Scene;

struct Particle {
  Vec3 pos, vel;
  float age = 0, life = 1, size = 0.3f, growth = 0;
  Color color;
  ParticleLook look = ParticleLook::soft;
};

class ParticleField {
 public:
  static constexpr size_t kMaxPerEmitter = 2000;

  explicit ParticleField(Scene& scene) : scene_(scene) {}
  // Ages, moves and grows every particle by `dt` (gravity as its emitter has it), drops the
  // spent ones, and lets each active emitter of the scene emit at its rate, spread along the
  // way it came since the last step so a fast rider leaves a trail rather than clumps, and
  // each emitter whose object is active give off the burst it holds.
  void step(float dt);
  // Every live particle, emitter by emitter.
  template <class Fn>
  void each(Fn&& fn) const {
    for (const auto& [key, em] : emitters_)
      for (const Particle& p : em.particles) fn(p);
  }
  size_t count() const;

 private:
  struct Emitter {
    Ref<ParticleEmitter> source;  // null once the emitter is gone or has left the scene
    std::vector<Particle> particles;
    float carry = 0;  // fractional particles owed from earlier steps
    Vec3 last_origin{};
    bool has_origin = false;
  };
  Scene& scene_;
  std::map<const ParticleEmitter*, Emitter> emitters_;
  std::mt19937 rng_{20240611u};
};

}  // namespace pf
