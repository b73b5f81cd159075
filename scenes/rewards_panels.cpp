// The reward panels, in the front end's look (scenes/front_look.h): dialogs on a dimmed
// screen, gold for coins, green for what can be claimed now.
#include "scenes/rewards_panels.h"

#include <cmath>
#include <memory>
#include <string>

#include "frontend/level_highlight.h"
#include "platform/media/audio.h"
#include "platform/ui/flourish.h"
#include "platform/ui/ui.h"
#include "riders/motion_scripts.h"
#include "scenes/coin_text.h"
#include "scenes/front_look.h"
#include "scenes/scene_kit.h"
#include "scenes/splash_art.h"

namespace scenes {

namespace {

using namespace pf;

// Used for the printed amounts alone: changing a number here changes a label, not what a claim
// pays. The card loop reads seven entries.
constexpr int kDayCoins[] = {100, 200, 300, 400, 500, 600, 1000};

// A five-pointed star, white on clear, for tinting: each pixel's coverage from 4 x 4 samples
// against the star's ten-cornered outline.
std::shared_ptr<Texture> star_texture(int size) {
  constexpr float kPi = 3.14159265f;
  float cx[10], cy[10];
  // Even corners are tips at half the size, odd ones the notches at a fifth, 36 degrees apart from
  // straight up. At size 64 the radii are 32 and 12.8. A star reaches further up than down, so the
  // 0.04 shift (2.56 pixels) lowers it to near the middle: its tips then run from about 2.6 to
  // 60.5.
  for (int k = 0; k < 10; ++k) {
    float r = (k % 2 == 0 ? 0.5f : 0.2f) * static_cast<float>(size);
    float a = kPi / 2 + static_cast<float>(k) * kPi / 5;
    cx[k] = static_cast<float>(size) / 2 + r * std::cos(a);
    cy[k] = static_cast<float>(size) / 2 - r * std::sin(a) + 0.04f * static_cast<float>(size);
  }
  // Counts the edges crossed by a ray going right from the point: an odd count means inside. `j`
  // trails `i` and starts at 9 to close the outline. An edge with both ends at one height fails
  // the first test, so the division never meets a zero.
  auto inside = [&](float x, float y) {
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++)
      if ((cy[i] > y) != (cy[j] > y) && x < (cx[j] - cx[i]) * (y - cy[i]) / (cy[j] - cy[i]) + cx[i]) in = !in;
    return in;
  };
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  // All channels start at 255 and only alpha is written below, so the soft edge pixels stay white
  // and take a tint without a dark fringe.
  t->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel each way. All 16 inside give
      // alpha 255, 8 give 127 and none gives 0.
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          hits += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4,
                         static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4);
      t->rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(hits * 255 / 16);
    }
  return t;
}

// The coin pop-up both panels show after a claim: a message, the new balance and OK.
GameObject& claim_popup(SceneBuilder& b, GameObject& parent, const std::string& name, Text*& message,
                        Text*& balance, Behaviour& closer) {
  // Card, button and back action all hang under `pop`, so one switch shows or hides the lot. OK
  // and Back both call `CloseClaim`, which `closer` must therefore offer. `message` and `balance`
  // are set for the caller before this returns.
  GameObject& pop = b.object(name, &parent);
  GameObject& card = look::dialog(b, pop, "Card", {560, 390}, "REWARD!");
  kit::image(b, card, "Coin", {640, 428}, {72, 72}, Color::white(), look::kCoin);
  message = &look::label(b, card, "Message", "", {640, 368}, look::kLabel, look::kInk);
  message->size = {500, 44};
  balance = &look::coin_counter(b, card, "Balance", {640, 304});
  look::button(b, card, "Ok", "OK", {640, 222}, {200, 64}, look::kGo).bind(closer, "CloseClaim");
  pop.add<BackAction>().bind(closer, "CloseClaim");
  pop.set_active(false);
  return pop;
}

// Coins thrown out of the pop-up's coin as it opens (drawn only), over the whole card.
Flourishes& claim_burst(SceneBuilder& b, GameObject& popup) {
  GameObject& at = b.object("Flourishes", &popup);
  at.transform().set_position({640, 428, 0});
  auto& layer = at.add<Flourishes>();
  layer.burst_sprite = look::kCoin;
  layer.burst_size = 40;
  return layer;
}

}  // namespace

void add_star_texture(Engine& engine) {
  // Repeated calls keep the texture already registered, and the 65,536 outline tests of a 64-pixel
  // star run only when it is missing.
  if (!engine.textures().find("star")) engine.textures().add("star", star_texture(64));
}

DailyRewardManage& build_daily_calendar(SceneBuilder& b, GameObject& parent, Button& open) {
  look::make_pictures(b.engine());
  art::add_logo_textures(b.engine());
  add_star_texture(b.engine());
  GameObject& root = b.object("DailyReward", &parent);
  auto& cal = root.add<DailyRewardManage>();
  cal.c = Color::rgb(96, 102, 128);

  open.bind(cal, "dailyrewardbtn");
  cal.dailybtn = &open.object();

  GameObject& panel = b.object("Calendar", &root);
  GameObject& card = look::dialog(b, panel, "Card", {1080, 520}, "DAILY REWARD");

  // Seven day cards in a row; only the claimable one is interactable.
  GameObject& days = b.object("DayCoin", &card);
  cal.DayCoin = &days;
  ObjRef* markers[] = {&cal.one, &cal.Two, &cal.Three, &cal.Four, &cal.Five, &cal.Six};
  for (int d = 0; d < 7; ++d) {
    float x = 640 + (static_cast<float>(d) - 3) * 142;
    Button& day = look::button(b, days, "Day" + std::to_string(d + 1), "", {x, 385}, {124, 176}, look::kQuiet);
    day.bind(cal, "AvailDailyReward");
    day.interactable = false;
    GameObject& o = day.object();
    // The claim cue, first on the card so the rest draws over it: a gold halo round the card,
    // a star burst turning behind the coin and a "CLAIM" tag on the card's foot, all
    // breathing, on the claimable day alone.
    GameObject& cue = b.object("ClaimCue", &o);
    cue.transform().set_position({x, 385, 0});
    Image& halo = kit::image(b, cue, "Halo", {x, 385}, {140, 192}, Color{1, 0.77f, 0.24f, 0.16f});
    halo.shape.corner_radius = 24;
    halo.shape.outline_color = look::kGold;
    halo.shape.outline_width = 4;
    halo.shape.shadow_softness = 22;
    halo.shape.shadow_offset = {0, 0};
    halo.shape.shadow_color = Color{1, 0.77f, 0.24f, 0.75f};
    Image& glow = kit::image(b, cue, "Glow", {x, 385}, {96, 96}, Color::rgb(255, 226, 140, 0.9f), "star");
    auto& spin = glow.object().add<RotateObjectC>();
    spin.rotateY = 0;
    spin.rotateZ = 90;
    spin.set_enabled(false);
    Image& tag = look::panel(b, cue, "ClaimTag", {x, 292}, {108, 36}, look::kGo, 18);
    look::label(b, tag.object(), "Text", "CLAIM", {x, 293}, look::kLabel * 0.8f, look::kInk);
    cue.set_active(false);
    auto& claim = o.add<LevelHighlight>();
    claim.glow = &cue;
    claim.whileInteractable = &day;
    look::label(b, o, "Label", "DAY " + std::to_string(d + 1), {x, 446}, look::kBody, look::kInk);
    kit::image(b, o, "Coin", {x, 385}, {58, 58}, Color::white(), look::kCoin);
    look::label(b, o, "Coins", coin_text(kDayCoins[d]), {x, 324}, look::kLabel, look::kGold);
    cal.b.push_back(&o);
    if (d < 6) {
      Image& tick = kit::image(b, o, "Claimed", {x + 44, 456}, {34, 34}, look::kGo, look::kCheck);
      tick.object().set_active(false);
      *markers[d] = &tick.object();
    }
  }

  // The wait ahead: a ring that empties over the 24 hours, with the time left beside it.
  kit::image(b, card, "WaitBack", {520, 200}, {76, 76}, look::kWell, "disc");
  Image& ring = kit::image(b, card, "WaitRing", {520, 200}, {76, 76}, look::kGold, "disc");
  ring.fill_method = FillMethod::radial;
  cal.myImage = &ring;
  kit::image(b, card, "Clock", {520, 200}, {40, 40}, look::kNight, look::kClock);
  look::label(b, card, "NextLabel", "NEXT REWARD IN", {690, 222}, look::kBody, look::kInkDim).size = {260, 34};
  cal.timer = &look::label(b, card, "Timer", "", {690, 186}, look::kButton, look::kGold);
  cal.timer->size = {260, 44};
  // Closing without a claim puts the open button back, as a claim does.
  Button& close = look::button(b, card, "Close", "CLOSE", {1010, 180}, {160, 60}, look::kQuiet);
  auto& hide = close.object().add<EnableDisableObjects>();
  hide.EnableObjects = {&open.object()};
  hide.DisableObjects = {&panel};
  close.bind(hide, "Execute");
  panel.add<BackAction>().bind(hide, "Execute");
  cal.panell = &panel;
  panel.set_active(false);

  Text* message = nullptr;
  Text* balance = nullptr;
  cal.claimcoinimage = &claim_popup(b, root, "ClaimPopup", message, balance, cal);
  cal.flourish = &claim_burst(b, *cal.claimcoinimage);
  cal.claimText = message;
  cal.score = balance;
  auto& sound = root.add<AudioSource>();
  sound.clip = "coin";
  cal.SS = &sound;
  return cal;
}

TimeReward& build_timed_reward(SceneBuilder& b, Vec2 pos) {
  look::make_pictures(b.engine());
  GameObject& root = b.object("TimeReward");
  auto& reward = root.add<TimeReward>();
  root.add<IntegrationTimedRewards>();
  GameObject& canvas = kit::canvas(b, "TimeRewardCanvas", 3, &root);

  GameObject& panel = b.object("TimeRewardPanel", &canvas);
  reward.timeRewardPanel = &panel;
  // A round claim button, green when it pays, with the countdown or the offer beside it.
  Button& claim = look::icon_button(b, panel, "Claim", look::kClock, pos, 72, look::kGo);
  claim.bind(reward, "ClaimReward");
  claim.interactable = false;
  reward.claimButtom = &claim;
  reward.displayText =
      &look::label(b, claim.object(), "Text", "", {pos.x + 174, pos.y}, look::kBody, look::kInk, TextAlign::left);
  reward.displayText->size = {260, 40};
  reward.displayText->shadow_color = {0.25f, 0.1f, 0.05f, 0.7f};

  Text* message = nullptr;
  Text* balance = nullptr;
  reward.claimimage = &claim_popup(b, canvas, "TimeClaimPopup", message, balance, reward);
  reward.flourish = &claim_burst(b, *reward.claimimage);
  root.add<AudioSource>();  // the claim's sound
  message->text = "You Got " + std::to_string(reward.rewardCoins) + " Coins";
  reward.coins = balance;
  return reward;
}

}  // namespace scenes
