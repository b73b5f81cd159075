// Helpers of the motion gallery scene only: they stand in for the race's riders, gait events
// and spawners so the motion scripts can be watched at work outside a race.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "riders/motion_scripts.h"

// Walks its object along world x from startX to endX, then starts over: walking up to
// runFromX, running past it. Each frame it reports the gait to `footprints` (when set), which
// decides by itself whether a print is due.
class GalleryWalker : public pf::Behaviour {
  PF_BEHAVIOUR(GalleryWalker)

 public:
  float walkSpeed = 1.5f;  // units a second
  float runSpeed = 4;
  float startX = -18;
  float runFromX = 0;
  float endX = 18;
  pf::Ref<FootprintSystem> footprints;

  void start() override;
  void update() override;
  bool running() const;
};

// Makes a copy of a template where it stands, at once and then every `interval` seconds.
class GallerySpawner : public pf::Behaviour {
  PF_BEHAVIOUR(GallerySpawner)

 public:
  std::string templateName;
  float interval = 3;
  pf::ObjRef parent;  // where copies go; null: the scene's root
  int spawned = 0;

  void start() override;

 private:
  pf::Sequence spawn_loop();
};

// A banner that sways while the animator on its object is enabled.
class GallerySwing : public pf::Behaviour {
  PF_BEHAVIOUR(GallerySwing)

 public:
  float amplitude = 15;  // degrees
  float rate = 1;        // swings a second
  void update() override;

 private:
  float phase_ = 0;
};
