// Start-up of the game: the splash, the main menu's intro, the one-time privacy notice and the
// menu's timed loading bar. The main-menu scene decides which layer lies inside which; these
// classes only switch the objects they are given.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

// The splash: after a short wait it opens the main menu.
class VideoLogoC : public pf::Behaviour {
  PF_BEHAVIOUR(VideoLogoC)

 public:
  float startGameAfterSec = 5;

  void start() override;

 private:
  pf::Sequence run();
};

// The main menu's intro: hides the menu while the intro plays, once per run.
class PlayVideo : public pf::Behaviour {
  PF_BEHAVIOUR(PlayVideo)

 public:
  static constexpr float kIntroSeconds = 8;

  bool ifVideo = true;
  pf::ObjRef mainCanvas;
  pf::ObjRef Exitscreen;
  pf::ObjRef LoadingCanvas;
  pf::ObjRef MainCam;

  void awake() override;

 private:
  pf::Sequence reveal();
};

// The privacy notice; the behaviour sits on the notice's own object.
class PrivacyPolicy : public pf::Behaviour {
  PF_BEHAVIOUR(PrivacyPolicy)

 public:
  static constexpr const char* kPolicyPath = "/2018/08/privacy-policy.html";

  pf::ObjRef loadingobj;
  pf::ObjRef LoadingCanvas;
  pf::ObjRef AudioManager;  // the music object, found when the notice is set up
  // The maker's web site that publishes the policy page.
  std::string policySite = "https://www.quarnel.com";

  void awake() override;
  void AcceptPolicy();
  void Exit();
  void OpenLink();
  // policySite + the page's path.
  std::string policy_link() const;

 private:
  void show_loading();
};

// The menu's timed loading bar: it does no work, it only delays the menu by 1 / Speed seconds.
class LoadingOnMainMenu : public pf::Behaviour {
  PF_BEHAVIOUR(LoadingOnMainMenu)

 public:
  pf::Ref<pf::Slider> loadingslide;
  pf::Ref<pf::Image> loadingBarFiller;
  pf::ObjRef loadobj;
  pf::ObjRef MainCanvas;
  // Fill this close to 1 is float rounding of the steps, not a step still to come.
  static constexpr float kFullSlack = 1e-4f;

  float Speed = 0.2f;  // fill per second

  void start() override;
  void update() override;
};
