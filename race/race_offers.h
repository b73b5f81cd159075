// The race's adverts and its rating request, a part of the level manager: the interstitial
// before the start and on leaving, the native advert hidden, the double-coins video on the
// success box (paid once per won level) and the rating box.
#pragma once

#include "race/race_part.h"

class RaceOffers : public RacePart {
 public:
  using RacePart::RacePart;

  pf::ObjRef rateBox;
  pf::ObjRef coin2xbtn, yougotcoin2x, yougotonlevelsuccess;  // parts of the success box

  // Through the run's one ad manager; nothing in a scene started without the first scene.
  void show_interstitial();
  void hide_native();

  void coin2x();
  void coin2xclicked();
  void RateUs();
  void RateUsOnFailed() { RateUs(); }
  void ResumeRateus();

 private:
  // The double-coins reward has been credited: one credit per won level, however often the
  // ad side reports a reward.
  bool coin2x_paid_ = false;
};
