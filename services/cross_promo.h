// Cross-promotion: the maker's other games on small buttons of our own.
//
//   CrossPromo         downloads the promotion list (JSON over HTTPS) once per run, on a scene
//                      load with the network up, retrying on later loads while it is empty;
//   CrossPromotionAd   a button that promotes one random game of that list (never this one),
//                      invisible until its picture has arrived, opening the game's store page;
//   crosspromomanager  shows one of a set of promotion buttons at a time, a new one every 3 s;
//   CrossPromoLinks    a plain button that opens one fixed store page.
//
// Downloads run off the main thread (platform/standins/http_client.h); their answers arrive
// in a later frame through the action queue. What comes from the server is untrusted: the
// list is read with caps on its size, depth and element count, only the named fields are
// taken, and only https:// and market:// game links are ever opened.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "services/promo_list.h"

class CrossPromo : public pf::Behaviour {
  PF_BEHAVIOUR(CrossPromo)

 public:
  std::string url;  // the promotion list
  std::vector<Game> loadedGames;
  bool isloaded = false;

  void awake() override;
  void on_enable() override;
  void OnSceneLoaded();
  // A game for a promotion button, never the running one; nothing when the list has none.
  std::optional<Game> LoadGame();
  void ProcessJson(const std::string& text);

  // The running game's own store link, from the platform's application identifier.
  std::string own_store_link() const;

 private:
  void download();
  bool subscribed_ = false;
  bool downloading_ = false;
};

class CrossPromotionAd : public pf::Behaviour {
  PF_BEHAVIOUR(CrossPromotionAd)

 public:
  int adType = 0;  // 0 banner picture, 1 interstitial picture, other values the native one
  pf::Ref<pf::RawImage> Icon;
  pf::Ref<pf::Button> button;
  Game currentGame;

  void awake() override { InitializeComponent(); }
  void on_enable() override;
  void on_disable() override;
  void start() override;
  void InitializeComponent();
  std::string CurrentGameAdType() const;
  void GameLink();

 private:
  void show_picture(const std::shared_ptr<pf::Texture>& picture);
};

class crosspromomanager : public pf::Behaviour {
  PF_BEHAVIOUR(crosspromomanager)

 public:
  std::vector<pf::ObjRef> crosspromobtns;
  int count = 0;

  void start() override;
  void Changecrosspromo();

 private:
  pf::Sequence rotate();
};

class CrossPromoLinks : public pf::Behaviour {
  PF_BEHAVIOUR(CrossPromoLinks)

 public:
  int gamename = 0;
  pf::Ref<pf::Button> btn;
  std::string url;

  void on_enable() override;
  void OpenGame();
};
