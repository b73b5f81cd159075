#include "platform/media/particles.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/media/render.h"

namespace pf {

void ParticleField::step(float dt) {
  for (ParticleEmitter* e : scene_.engine().particles().items()) {
    if (!e->alive() || e->object().scene() != &scene_) continue;
    Emitter& em = emitters_[e];
    if (em.source.get() != e) em = Emitter{e, {}, 0};  // new, or a new one where a dead one was
  }

  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    Emitter& em = it->second;
    // An emitter kept across loads now emits into the scene that keeps it.
    if (em.source && em.source->object().scene() != &scene_) em.source = nullptr;
    ParticleEmitter* src = em.source.get();
    for (Particle& p : em.particles) {
      p.age += dt;
      p.vel += (src ? src->gravity : Vec3{0, -1, 0}) * dt;
      p.pos += p.vel * dt;
    }
    std::erase_if(em.particles, [](const Particle& p) { return p.age >= p.life; });
    if (src && src->active() && dt > 0) {
      em.carry += src->rate * dt;
      Transform& t = src->object().transform();
      Vec3 origin = t.position(), up = t.up();
      while (em.carry >= 1 && em.particles.size() < kMaxPerEmitter) {
        em.carry -= 1;
        Vec3 r{unit(rng_), unit(rng_), unit(rng_)};
        float spread = clamp01(src->spread);
        Vec3 dir = (up * (1 - spread) + r.normalized() * spread).normalized();
        if (dir.length_squared() == 0) dir = up;
        em.particles.push_back({origin, dir * src->speed, 0, std::max(src->lifetime, 0.01f), src->size, src->color});
      }
      em.carry = std::min(em.carry, 1.0f);
    }
    if (!src && em.particles.empty())
      it = emitters_.erase(it);
    else
      ++it;
  }
}

size_t ParticleField::count() const {
  size_t n = 0;
  for (const auto& [key, em] : emitters_) n += em.particles.size();
  return n;
}

}  // namespace pf
