// The garage: the three riders of the current mode, their prices and ownership, rider skins
// with their rings and buy buttons, the stat bars, Play, and coins for a video
// (rewards/video_coins.h). The selection made here (count, HelmetNumber, HorseHelmatNumber)
// is class-wide: the race scenes read it when they set up the player's rider.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"
#include "rewards/video_coins.h"

class gameplay : public pf::Behaviour {
  PF_BEHAVIOUR(gameplay)

 public:
  // The selection made here (count, HelmetNumber, HorseHelmatNumber) and the coin videos' wait
  // live in the run's shared state (frame/run_state.h).
  static constexpr int kRiders = 3;
  static constexpr int kBikeSkins = 5;   // besides the default look
  static constexpr int kHorseSkins = 3;
  static constexpr int kCoinsPerVideo = 50;

  // Rider display.
  std::vector<pf::ObjRef> bikes;        // by rider index
  std::vector<pf::ObjRef> Horses;       // by rider index
  std::vector<pf::ObjRef> environment;  // 0 Bike Mode, 1 Horse Mode
  std::vector<std::string> background;  // picture names: 0 Bike Mode, 1 Horse Mode
  // Rider card.
  pf::Ref<pf::Text> carprice, PlayerLevel;
  pf::ObjRef prices, buy, Lock, play;
  pf::Ref<pf::Text> score, sore1;
  // Dialog canvases, drawn or not as a whole.
  pf::Ref<pf::Canvas> maincanvas, buycar, notavail, notEnoughscr;
  // Stat bars.
  pf::Ref<pf::Image> HealthFiller, SpeedFiller, AttackFiller, DefenceFiller;
  // Bike-rider skins. A mesh is an object whose renderers (its own and its children's) take
  // the skin.
  pf::ObjRef B1, B2, B3;
  std::shared_ptr<pf::Material> BikeM1, BikeM2, BikeM3, BikeM4, BikeM5, DefaultMaterialBike;
  pf::ObjRef BRing1, BRing2, BRing3, BRing4, BRing5, BRingDefault;
  pf::ObjRef BikeBuy1, BikeBuy2, BikeBuy3, BikeBuy4, BikeBuy5;
  pf::ObjRef BikeBuyPanel, PurchaseSure;
  // Horse skins.
  pf::ObjRef H1, H2, H3;
  std::shared_ptr<pf::Material> M1, M2, M3, DefaultMaterialHorse;
  pf::ObjRef HRing1, HRing2, HRing3, HRingDefault;
  pf::ObjRef Buy1, Buy2, Buy3;
  pf::ObjRef HorseBuyPanel, HorseHelmatUnlockPanel;
  // Selection animation and sound, by rider index.
  std::vector<std::string> playerSelectAnimName;
  std::vector<std::string> selectedSound;  // clip names; may be empty
  pf::ObjRef MainPanel;                     // hidden when Play is pressed; may be unset
  std::string sound_touch = "ButtonClick";  // the click clip
  // Coins for a video: the button and its countdown text.
  pf::ObjRef CoinButton;
  pf::Ref<pf::Text> coinstimer;
  // The same offer, and the balance, on the rider's not-enough-coins dialog (notavail).
  pf::ObjRef notavailCoinButton;
  pf::Ref<pf::Text> notavailCoinsTimer, notavailBalance;
  // Bursts over the rider when a rider or a skin is bought (drawn only); may be unset.
  pf::Ref<pf::Flourishes> flourish;

  // In memory.
  int mode = 0;        // the saved "mode" read at opening
  int scorecount = 0;  // coin balance last read
  int purchasedcar1 = 0, purchasedcar2 = 0, purchasedhorse1 = 0, purchasedhorse2 = 0;
  int p = 0;  // shown rider index
  int q = 0;  // previously shown index

  void start() override;
  void update() override;

  void Play_ButtonClickSound();
  void nextteam();
  void backteam();
  void bikeselect();
  void BUYCAR();
  void DNTBUYCAR();
  void OK();
  void PopUpOk();
  void buyflycar();
  void playlevel();
  void homefunction();
  void playAnimAndSound();

  void BikeHelmatDefault();
  void BikeHalmet1();
  void BikeHalmet2();
  void BikeHalmet3();
  void BikeHalmet4();
  void BikeHalmet5();
  void Horsedefault();
  void Horse1();
  void Horse2();
  void Horse3();
  void BuyBikeHelmat1();
  void BUyHelmat();
  void BuyHorseHelmat1();
  void BUyHorseHelmat();

  // Coins for a video, and the shown rider unlocked by one.
  void videowatching();
  void WatchVideoClicked();
  void CoinSystem();
  void StopWatchVideo();
  void watchVideo();
  void watchvideofunction();
  void onRewardedVideoCompleted();
  void ifVideoWatched();
  void ifVideoNotWatched();

  // The price of rider `index` (0 for rider 0 or an index the garage does not show).
  static int rider_price(int index);
  static int bike_skin_price(int skin);   // 0 for the default look or an unknown skin
  static int horse_skin_price(int skin);

 private:
  struct Skin {
    std::string_view key;
    int price;
    const std::shared_ptr<pf::Material>* material;
    const pf::ObjRef* ring;
    const pf::ObjRef* buy;
  };
  std::vector<Skin> bike_skins() const;
  std::vector<Skin> horse_skins() const;
  void select_skin(const std::vector<Skin>& skins, int n, std::initializer_list<const pf::ObjRef*> meshes);
  void select_bike_skin(int n);
  void select_horse_skin(int n);
  void ask_skin(const std::vector<Skin>& skins, int n, const pf::ObjRef& confirm);
  bool pay_skin(const std::vector<Skin>& skins, int n, const pf::ObjRef& confirm);

  void step(int by);
  void show_card(int index, bool forward);
  void set_stats(int index);
  // The owned flag of rider `index` in this mode: 1 owned, 0 not, anything else as saved.
  int owned_flag(int index) const;
  std::string_view owned_key(int index) const;
  void set_owned_flag(int index, int value);
  void show_balance();
  void play_sound(const std::string& clip, float volume);
  // A purchase made: its sound, and a burst where the scene put the flourishes.
  void celebrate_purchase();
  pf::Sequence play_after_delay();
  rewards::CoinScreen coin_screen();
  // What both video unlock outcomes do to the screen afterwards.
  void show_unlocked_card();
};
