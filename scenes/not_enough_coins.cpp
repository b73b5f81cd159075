#include "scenes/not_enough_coins.h"

#include "scenes/coin_text.h"
#include "scenes/front_look.h"
#include "scenes/scene_kit.h"

namespace scenes {

NotEnoughCoins build_not_enough_coins(pf::SceneBuilder& b, const std::string& name, int sort_order,
                                      int coins_per_video, pf::Behaviour& owner, const std::string& video_op,
                                      const std::string& ok_op) {
  pf::GameObject& canvas = kit::canvas(b, name, sort_order);
  canvas.get<pf::Canvas>()->navigable = true;
  canvas.get<pf::Canvas>()->enabled = false;
  pf::GameObject& d = look::dialog(b, canvas, "Dialog", {640, 360}, "NOT ENOUGH COINS");
  look::body(b, d, "Line", "Win races or watch a video to earn coins.", {640, 410}, {560, 36}, look::kBody, look::kInk);
  pf::Text& balance = look::price(b, d, "Balance", "0", {640, 360}, look::kLabel);
  pf::Button& video = look::button(b, d, "WatchVideo", "+" + coin_text(coins_per_video) + " COINS", {480, 280},
                                   {240, 76}, look::kCalm, look::kVideo);
  video.bind(owner, video_op);
  pf::Text& timer = look::label(b, d, "CoinsTimer", "", {480, 220}, look::kSmall, look::kGold);
  timer.object().set_active(false);
  look::button(b, d, "Ok", "OK", {740, 280}, {240, 76}, look::kGo).bind(owner, ok_op);
  canvas.add<pf::BackAction>().bind(owner, ok_op);
  return {&canvas, &video, &timer, &balance};
}

}  // namespace scenes
