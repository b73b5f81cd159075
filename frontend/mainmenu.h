// The main menu: coin balance, the mode choice that every later scene reads, the music
// toggle, the progress reset, the exit dialog (with its interstitial), the daily calendar's
// button, coins for a video (rewards/video_coins.h), the rating panel and the maker's games.
// The start-up layers of the same scene (intro, privacy notice, loading bar) are
// frame/startup.h's.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "rewards/video_coins.h"

class mainmenu : public pf::Behaviour {
  PF_BEHAVIOUR(mainmenu)

 public:
  // The mode (choice) and the coin videos' wait live in the run's shared state
  // (frame/run_state.h).

  pf::ObjRef PlayerchoicePanel;  // the two mode buttons
  pf::ObjRef ExitCanvas;         // exit confirmation
  pf::ObjRef Resetcanvas;        // reset confirmation
  pf::ObjRef policy_canvas;      // shown after a reset
  pf::ObjRef musicbtn;           // child 0: music-on indicator, child 1: music-off indicator
  pf::ObjRef DailReward;         // the daily-reward panel
  pf::Ref<pf::Text> totalscore, sore1;
  std::string sound_touch = "ButtonClick";  // the click clip
  pf::Ref<pf::AudioSource> audio;           // the menu's own source, on the same object
  // Coins for a video: the button, its countdown text and the pop-up announcing the coins.
  pf::ObjRef CoinButton;
  pf::Ref<pf::Text> coinstimer;
  pf::ObjRef yougot100;
  pf::ObjRef rateuscanvas;  // the star-rating panel

  void start() override;
  void update() override;

  void Play_ButtonClickSound();
  void PlayLevel();
  void Player1();
  void Player2();
  void musiconoffon();
  void yesrest();
  void Reset();
  void noreset();
  void resetpanelopen();
  void reset_no();
  void Exit_Panel_Open();
  void Exit_No();
  void Exitscreen();
  void DispatcherExitScreen();
  void noexit();
  void DispatcherNoExit();
  void Exit();
  void DailyRewardshow();

  void videowatching();
  void coinAdded();
  void CoinSystem();
  void StopWatchVideo();
  void Rateus();
  void norateus();
  void more();

 private:
  void choose_mode(int mode);
  rewards::CoinScreen coin_screen();
};
