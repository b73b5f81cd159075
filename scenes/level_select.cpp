// "CrazyLevelScene", the level select: a panel of twenty level cards per mode under the
// level manager's container, in play order (the Bike-Mode table indices 0 to 4 and 25 to
// 39, the Horse-Mode indices 5 to 24), with back to the garage and home. A won level's card
// shows the player's best time and a completed mark.
#include <span>
#include <string>
#include <vector>

#include "frontend/clmanager.h"
#include "frontend/level_highlight.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "race/best_times.h"
#include "race/level_table.h"
#include "scenes/front_look.h"
#include "scenes/scene_kit.h"

namespace {

using pf::Color;
using pf::GameObject;
using pf::SceneBuilder;
using pf::Vec2;

constexpr int kColumns = 5;
constexpr Vec2 kCard{196, 120};

Vec2 card_position(int i) {
  int col = i % kColumns, row = i / kColumns;
  return {640 + (static_cast<float>(col) - 2) * 222, 500 - static_cast<float>(row) * 138};
}

// A level card: its picture is the button's own image (the level manager swaps it for the
// icon or the lock), the number on a badge, and a glow that shows while it is highlighted.
void level_card(SceneBuilder& b, GameObject& panel, CLManager& manager, int button, int level) {
  Vec2 pos = card_position(button);
  // The glow is the card's first child: drawn over the card's picture (a gold wash and a ring
  // just outside it) and under the number badge.
  GameObject& o = b.object("Level" + std::to_string(button + 1), &panel);
  o.transform().set_position({pos.x, pos.y, 0});

  GameObject& glow = b.object("Glow", &o);
  pf::Image& ring = glow.add<pf::Image>();
  ring.size = {kCard.x + 22, kCard.y + 22};
  ring.color = Color{1, 0.77f, 0.24f, 0.22f};
  ring.shape.corner_radius = 26;
  ring.shape.outline_width = 5;
  ring.shape.outline_color = look::kGold;
  ring.shape.shadow_softness = 30;
  ring.shape.shadow_offset = {0, 0};
  ring.shape.shadow_color = Color{1, 0.7f, 0.2f, 0.55f};
  // A play tag on the top right corner: the level to ride next.
  Vec2 tag_at{pos.x + kCard.x / 2 - 8, pos.y + kCard.y / 2 - 8};
  pf::Image& tag = kit::image(b, glow, "Tag", tag_at, {46, 46}, look::kGold);
  tag.shape.corner_radius = 23;
  tag.shape.shadow_softness = 10;
  tag.shape.shadow_offset = {0, -3};
  kit::image(b, tag.object(), "Play", {tag_at.x + 2, tag_at.y}, {26, 26}, look::kNight, look::kPlay);
  glow.set_active(false);

  auto& card = o.add<pf::Image>();
  card.size = kCard;
  card.color = Color::white();
  card.shape.corner_radius = 16;
  card.shape.shadow_softness = 14;
  card.shape.shadow_offset = {0, -6};
  card.shape.shadow_color = {0, 0, 0, 0.5f};
  card.shape.outline_width = 2;
  card.shape.outline_color = Color{1, 1, 1, 0.18f};
  auto& btn = o.add<pf::Button>();
  btn.size = kCard;
  btn.disabled_color = Color{0.92f, 0.92f, 0.96f, 1};  // the lock picture says it, not a grey veil
  btn.bind(manager, "setLevel", level);
  o.add<pf::Animator>().enabled = false;
  o.add<LevelHighlight>().glow = &glow;

  pf::Image& badge = kit::image(b, o, "Badge", {pos.x - kCard.x / 2 + 30, pos.y - kCard.y / 2 + 26}, {48, 40},
                                Color{0.05f, 0.06f, 0.12f, 0.78f});
  badge.shape.corner_radius = 12;
  look::label(b, badge.object(), "Number", std::to_string(button + 1),
              {pos.x - kCard.x / 2 + 30, pos.y - kCard.y / 2 + 27}, look::kLabel, look::kInk);

  // The best time along the lower edge and the completed mark on the top left corner, shown by
  // LevelBest for a won level.
  auto& best = o.add<LevelBest>();
  best.level = level;
  best.Time = &look::best_time_tag(b, o, {pos.x + kCard.x / 2 - 62, pos.y - kCard.y / 2 + 25});
  best.Tag = best.Time->object().parent();
  best.Mark = &look::done_mark(b, o, {pos.x - kCard.x / 2 + 16, pos.y + kCard.y / 2 - 16});
  best.Tag->set_active(false);
  best.Mark->set_active(false);
}

// The panel's own text names the mode under the title; its children are the buttons alone,
// since a button's place among them is its index.
GameObject& level_panel(SceneBuilder& b, GameObject& canvas, CLManager& manager, const std::string& name,
                        const std::string& mode, std::span<const int> levels) {
  GameObject& panel = b.object(name, &canvas);
  panel.transform().set_position({640, 600, 0});
  auto& caption = panel.add<pf::Text>();
  caption.text = mode;
  caption.face = pf::TextFace::display;
  caption.font_size = look::kLabel;
  caption.color = look::kGold;
  caption.size = {400, 40};
  for (size_t i = 0; i < levels.size(); ++i) level_card(b, panel, manager, static_cast<int>(i), levels[i]);
  panel.set_active(false);  // the level manager shows the one of the mode
  return panel;
}

void build_level_select(SceneBuilder& b) {
  look::make_pictures(b.engine());
  GameObject& cam = b.object("LevelCam");
  auto& camera = cam.add<pf::Camera>();
  camera.clear = pf::CameraClear::solid_color;
  camera.background = look::kNight;

  GameObject& manager_obj = b.object("LevelManager");
  manager_obj.add<pf::AudioSource>().clip = "click";
  auto& manager = manager_obj.add<CLManager>();

  GameObject& canvas = kit::canvas(b, "LevelCanvas");
  canvas.get<pf::Canvas>()->navigable = true;
  kit::image(b, canvas, "Backdrop", {640, 360}, {1280, 720}, Color::white(), look::kBackdropBike);
  look::title(b, canvas, "Title", "SELECT LEVEL", {640, 660}, look::kHeading + 12);
  look::icon_button(b, canvas, "Back", look::kBack, {70, 652}, 70).bind(manager, "back");
  look::icon_button(b, canvas, "Home", look::kHome, {160, 652}, 70).bind(manager, "Home");

  const std::span<const int> bike_levels = levels::play_order(levels::Mode::bike);
  const std::span<const int> horse_levels = levels::play_order(levels::Mode::horse);
  GameObject& bike = level_panel(b, canvas, manager, "BikeLevels", "BIKE MODE", bike_levels);
  GameObject& horse = level_panel(b, canvas, manager, "HorseLevels", "HORSE MODE", horse_levels);
  manager.container = {&bike, &horse};
  // Each card shows the environment its level is set in, as the level table has it.
  for (int level : bike_levels) manager.levelIcons1.push_back(look::env_card(levels::row(level)->environment));
  for (int level : horse_levels) manager.levelIcons2.push_back(look::env_card(levels::row(level)->environment));
  manager.lockImage = look::kCardLocked;
  canvas.add<pf::BackAction>().bind(manager, "back");
}

}  // namespace

PF_SCENE("CrazyLevelScene", build_level_select);
