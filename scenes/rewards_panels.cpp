// The reward panels: dark rounded cards on a dimmed screen, gold for coins, green for what can
// be claimed now, in the menu's palette.
#include "scenes/rewards_panels.h"

#include <cmath>
#include <memory>
#include <string>

#include "platform/media/audio.h"
#include "platform/ui/ui.h"
#include "riders/motion_scripts.h"
#include "scenes/scene_kit.h"
#include "scenes/splash_art.h"

namespace scenes {

namespace {

using namespace pf;

const Color kInk = Color::rgb(250, 250, 250);
const Color kDim = Color::rgb(10, 12, 20, 0.75f);
const Color kCard = Color::rgb(34, 38, 56);
const Color kDay = Color::rgb(52, 58, 84);
const Color kGold = Color::rgb(250, 200, 40);
const Color kGreen = Color::rgb(60, 170, 90);

constexpr int kDayCoins[] = {100, 200, 300, 400, 500, 600, 1000};

// A five-pointed star, white on clear, for tinting: each pixel's coverage from 4 x 4 samples
// against the star's ten-cornered outline.
std::shared_ptr<Texture> star_texture(int size) {
  constexpr float kPi = 3.14159265f;
  float cx[10], cy[10];
  for (int k = 0; k < 10; ++k) {
    float r = (k % 2 == 0 ? 0.5f : 0.2f) * static_cast<float>(size);
    float a = kPi / 2 + static_cast<float>(k) * kPi / 5;
    cx[k] = static_cast<float>(size) / 2 + r * std::cos(a);
    cy[k] = static_cast<float>(size) / 2 - r * std::sin(a) + 0.04f * static_cast<float>(size);
  }
  auto inside = [&](float x, float y) {
    bool in = false;
    for (int i = 0, j = 9; i < 10; j = i++)
      if ((cy[i] > y) != (cy[j] > y) && x < (cx[j] - cx[i]) * (y - cy[i]) / (cy[j] - cy[i]) + cx[i]) in = !in;
    return in;
  };
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  t->rgba.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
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
  GameObject& pop = b.object(name, &parent);
  kit::panel(b, pop, "Dim", {640, 360}, {1280, 720}, kDim);
  GameObject& card = kit::panel(b, pop, "Card", {640, 360}, {520, 300}, kCard);
  kit::image(b, card, "Coin", {640, 440}, {70, 70}, kGold, "disc");
  message = &kit::text(b, card, "Message", "", {640, 370}, 34, kInk);
  message->size = {480, 44};
  kit::text(b, card, "BalanceLabel", "Coins now", {590, 318}, 24, kInk).size = {160, 34};
  balance = &kit::text(b, card, "Balance", "", {700, 318}, 28, kGold);
  balance->size = {140, 36};
  kit::button(b, card, "Ok", "OK", {640, 250}, {160, 56}, kGreen).bind(closer, "CloseClaim");
  pop.set_active(false);
  return pop;
}

}  // namespace

void add_star_texture(Engine& engine) {
  if (!engine.textures().find("star")) engine.textures().add("star", star_texture(64));
}

DailyRewardManage& build_daily_calendar(SceneBuilder& b, GameObject& parent) {
  art::add_logo_textures(b.engine());
  add_star_texture(b.engine());
  GameObject& root = b.object("DailyReward", &parent);
  auto& cal = root.add<DailyRewardManage>();
  cal.c = Color::rgb(120, 125, 140);

  Button& open = kit::button(b, root, "DailyButton", "Daily Reward", {1120, 590}, {220, 56}, kGold);
  open.bind(cal, "dailyrewardbtn");
  cal.dailybtn = &open.object();

  GameObject& panel = b.object("Calendar", &root);
  kit::panel(b, panel, "Dim", {640, 360}, {1280, 720}, kDim);
  GameObject& card = kit::panel(b, panel, "Card", {640, 360}, {1060, 480}, kCard);
  kit::text(b, card, "Title", "DAILY REWARD", {640, 560}, 44, kGold);

  // Seven day cards in a row; only the claimable one is interactable.
  GameObject& days = b.object("DayCoin", &card);
  cal.DayCoin = &days;
  ObjRef* markers[] = {&cal.one, &cal.Two, &cal.Three, &cal.Four, &cal.Five, &cal.Six};
  for (int d = 0; d < 7; ++d) {
    float x = 640 + (static_cast<float>(d) - 3) * 140;
    Button& day = kit::button(b, days, "Day" + std::to_string(d + 1), "", {x, 400}, {120, 170}, kDay);
    day.bind(cal, "AvailDailyReward");
    day.interactable = false;
    GameObject& o = day.object();
    kit::text(b, o, "Label", "Day " + std::to_string(d + 1), {x, 460}, 24, kInk);
    kit::text(b, o, "Coins", std::to_string(kDayCoins[d]), {x, 340}, 26, kGold);
    // A star burst behind each coin; the claimable day's one turns.
    Image& glow = kit::image(b, o, "Glow", {x, 395}, {92, 92}, Color::rgb(255, 235, 150, 0.35f), "star");
    auto& spin = glow.object().add<RotateObjectC>();
    spin.rotateY = 0;
    spin.rotateZ = 90;
    spin.set_enabled(false);
    kit::image(b, o, "Coin", {x, 395}, {56, 56}, kGold, "disc");
    cal.b.push_back(&o);
    if (d < 6) {
      Image& tick = kit::image(b, o, "Claimed", {x + 48, 478}, {28, 28}, kGreen, "disc");
      tick.object().set_active(false);
      *markers[d] = &tick.object();
    }
  }

  // The wait ahead: a ring that empties over the 24 hours, with the time left beside it.
  kit::image(b, card, "WaitBack", {520, 220}, {70, 70}, Color::rgb(70, 76, 100), "disc");
  Image& ring = kit::image(b, card, "WaitRing", {520, 220}, {70, 70}, kGold, "disc");
  ring.fill_method = FillMethod::radial;
  cal.myImage = &ring;
  kit::text(b, card, "NextLabel", "Next reward in", {680, 240}, 24, kInk);
  cal.timer = &kit::text(b, card, "Timer", "", {680, 205}, 30, kGold);
  kit::button(b, card, "Close", "X", {1130, 560}, {56, 56}, Color::rgb(200, 60, 45)).bind(cal, "dailyrewardbtn");
  cal.panell = &panel;
  panel.set_active(false);

  Text* message = nullptr;
  Text* balance = nullptr;
  cal.claimcoinimage = &claim_popup(b, root, "ClaimPopup", message, balance, cal);
  cal.claimText = message;
  cal.score = balance;
  auto& sound = root.add<AudioSource>();
  sound.clip = "coin";
  cal.SS = &sound;
  return cal;
}

TimeReward& build_timed_reward(SceneBuilder& b) {
  GameObject& root = b.object("TimeReward");
  auto& reward = root.add<TimeReward>();
  root.add<IntegrationTimedRewards>();
  GameObject& canvas = kit::canvas(b, "TimeRewardCanvas", 5, &root);

  GameObject& panel = kit::panel(b, canvas, "TimeRewardPanel", {1120, 510}, {260, 90}, Color::rgb(20, 22, 34, 0.8f));
  reward.timeRewardPanel = &panel;
  Button& claim = kit::button(b, panel, "Claim", "", {1120, 510}, {240, 70}, kGreen);
  claim.bind(reward, "ClaimReward");
  claim.interactable = false;
  reward.claimButtom = &claim;
  reward.displayText = &kit::text(b, claim.object(), "Text", "", {1120, 510}, 24, kInk);

  Text* message = nullptr;
  Text* balance = nullptr;
  reward.claimimage = &claim_popup(b, canvas, "TimeClaimPopup", message, balance, reward);
  message->text = "You Got " + std::to_string(reward.rewardCoins) + " Coins";
  reward.coins = balance;
  return reward;
}

}  // namespace scenes
