// The main menu's intro: a short title sequence made of widgets. The bike glides in, the title
// and the tag line fade in after it, and after `duration` the intro hides its own object.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class IntroTitles : public pf::Behaviour {
  PF_BEHAVIOUR(IntroTitles)

 public:
  pf::ObjRef bike;          // a group of images, moved as one
  pf::Ref<pf::Text> title;
  pf::Ref<pf::Text> tagline;
  float bikeFromX = -300;   // screen x the bike enters from
  float bikeToX = 640;      // and where it stops
  float glideSeconds = 2.5f;
  float fadeSeconds = 1.5f;
  float duration = 8;       // matches the menu's intro wait
  float elapsed = 0;        // seconds since the intro began

  void awake() override;
  void update() override;

 private:
  void pose();
  double began_ = 0;
};
