// The horse models' own motion, which an animator clip would give them: legs that gallop while
// the animator's "walk" is true (faster the faster the horse goes), knees and hocks that fold
// as each leg swings forward, a gentle bob of the body, and a tucked-leg leap while the animator plays "Jump" or holds "jump". A one-shot "Jump"
// returns to the run after `jumpLength` seconds, as an animator's exit transition does, so a
// later play of "Jump" starts a new leap.
#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"

class HorseLegs : public pf::Behaviour {
  PF_BEHAVIOUR(HorseLegs)

 public:
  static constexpr const char* kRunState = "Run";

  pf::Ref<pf::Animator> animator;   // null: the one on this object
  std::vector<pf::ObjRef> legs;    // hip pivots: front left, front right, hind left, hind right
  pf::ObjRef body;                  // bobs while galloping
  std::vector<pf::ObjRef> knees;   // lower-leg pivots, in the order of `legs`; none: straight legs
  float stride = 38;                // degrees each way
  float knee_bend = 70;             // degrees the lower legs fold as they swing forward
  float strides_per_unit = 0.55f;   // gallop cycles per unit travelled
  float idle_rate = 1.6f;           // cycles a second when walking on the spot
  float jumpLength = 0.9f;          // seconds of game time
  float phase = 0;                  // 0..1 through the gallop
  float jumpTime = -1;              // seconds into the leap, -1 when not leaping

  void start() override;
  void update() override;

 private:
  pf::Animator* anim() const;
  pf::Vec3 last_position_{};
  float body_rest_y_ = 0;
};
