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
      p.size = std::max(p.size + p.growth * dt, 0.0f);
    }
    std::erase_if(em.particles, [](const Particle& p) { return p.age >= p.life; });
    if (src && dt > 0) {
      // A burst comes from where the emitter is now; the flow is spread along its way here.
      int burst = src->take_burst();
      if (!src->object().active_in_hierarchy()) burst = 0;
      int flow = 0;
      if (src->active()) {
        em.carry += src->rate * dt;
        flow = static_cast<int>(em.carry);
        em.carry -= static_cast<float>(flow);
      }
      Transform& t = src->object().transform();
      const Vec3 origin = t.position(), up = t.up();
      const Vec3 from = em.has_origin ? em.last_origin : origin;
      const float spread = clamp01(src->spread);
      for (int k = 0; k < burst + flow && em.particles.size() < kMaxPerEmitter; ++k) {
        Vec3 r{unit(rng_), unit(rng_), unit(rng_)};
        Vec3 dir = (up * (1 - spread) + r.normalized() * spread).normalized();
        if (dir.length_squared() == 0) dir = up;
        const Vec3 at = k < burst ? origin : lerp(from, origin, static_cast<float>(k - burst + 1) / static_cast<float>(flow));
        em.particles.push_back({at, dir * src->speed, 0, std::max(src->lifetime, 0.01f), src->size, src->growth,
                                src->color, src->look});
      }
      em.last_origin = origin;
      em.has_origin = src->active();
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
