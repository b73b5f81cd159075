#include "scenes/front_look.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/media/render.h"
#include "scenes/picture_paint.h"
#include "scenes/scene_kit.h"

namespace look {

namespace {

// ---- pictures ----

using paint::box;
using paint::circle;
using paint::cover;
using paint::cut;
using paint::mix;
using paint::segment;
using paint::triangle;
using paint::unite;

constexpr int kIcon = 96;

std::shared_ptr<pf::Texture> icon(const paint::Field& f) { return paint::mask(f, kIcon); }

// A gold coin with a rim and a raised star, lit from the top left.
std::shared_ptr<pf::Texture> coin() {
  return paint::picture(kIcon, kIcon, [](float x, float y) {
    float d = circle(x, y, 0, 0, 0.9f);
    float a = cover(d, kIcon);
    pf::Color rim = pf::Color::rgb(214, 140, 20), face = pf::Color::rgb(255, 204, 64);
    pf::Color c = circle(x, y, 0, 0, 0.7f) < 0 ? face : rim;
    // Brightness rises towards the top left: 0.5 at the centre, about 0.87 at (-0.5, 0.7). The mix
    // below uses 0.35 of it, so the gold is never more than about a third washed out.
    float light = std::clamp(0.5f + 0.5f * (-x * 0.5f + y * 0.7f), 0.0f, 1.0f);
    c = mix(c, pf::Color::rgb(255, 240, 170), light * 0.35f);
    // A raised inner ring and a bar, as minted.
    float ring = std::fabs(circle(x, y, 0, 0, 0.5f)) - 0.06f;
    float bar = box(x, y, 0, 0, 0.08f, 0.3f, 0.04f);
    if (std::min(ring, bar) < 0) c = mix(c, pf::Color::rgb(230, 150, 25), 0.8f);
    // Set after all the mixing, so the coin's soft outer edge depends on the disc alone.
    c.a = a;
    return c;
  });
}

// A scenery card: sky, far hills or buildings, ground; with a soft vignette.
std::shared_ptr<pf::Texture> card(pf::Color sky_top, pf::Color sky_low, pf::Color far, pf::Color ground,
                                  const std::function<float(float)>& skyline) {
  // The colours and the skyline are captured by copy. The layers are painted back to front: the
  // ground comes after the far shapes and hides their feet.
  return paint::picture(160, 120, [=](float x, float y) {
    // The lower sky colour holds up to y -0.2, then blends to the upper one at the top edge.
    pf::Color c = mix(sky_low, sky_top, std::clamp((y + 0.2f) / 1.2f, 0.0f, 1.0f));
    if (y < skyline(x)) c = far;
    if (y < -0.45f + 0.05f * std::sin(x * 3)) c = ground;
    // Darkens by the squared distance from the centre: 1 in the middle, 0.75 at the middle of an
    // edge, 0.5 in the corners.
    float v = std::clamp(1 - 0.25f * (x * x + y * y), 0.0f, 1.0f);
    return pf::Color{c.r * v, c.g * v, c.b * v, 1};
  });
}

std::shared_ptr<pf::Texture> gradient(pf::Color top, pf::Color bottom) {
  // Every column is the same, so 4 pixels of width are enough; y from -1 to 1 becomes a blend from
  // 0 to 1.
  return paint::picture(4, 256, [=](float, float y) { return mix(bottom, top, (y + 1) / 2); });
}

}  // namespace

void make_pictures(pf::Engine& engine) {
  auto& lib = engine.textures();
  if (lib.find(kCoin)) return;
  lib.add(kCoin, coin());
  lib.add(kLock, icon([](float x, float y) {
    float body = box(x, y, 0, -0.25f, 0.62f, 0.48f, 0.12f);
    float shackle = cut(circle(x, y, 0, 0.25f, 0.44f), circle(x, y, 0, 0.25f, 0.26f));
    shackle = cut(shackle, box(x, y, 0, -0.1f, 0.6f, 0.35f));
    float hole = unite(circle(x, y, 0, -0.18f, 0.12f), box(x, y, 0, -0.36f, 0.05f, 0.16f));
    return cut(unite(body, shackle), hole);
  }));
  lib.add(kHome, icon([](float x, float y) {
    float roof = segment(x, y, -0.72f, 0.05f, 0, 0.72f, 0.1f);
    roof = unite(roof, segment(x, y, 0, 0.72f, 0.72f, 0.05f, 0.1f));
    float house = box(x, y, 0, -0.32f, 0.5f, 0.42f, 0.06f);
    return unite(roof, cut(house, box(x, y, 0, -0.46f, 0.15f, 0.3f, 0.04f)));
  }));
  lib.add(kBack, icon([](float x, float y) {
    return unite(segment(x, y, 0.3f, 0.62f, -0.32f, 0, 0.13f), segment(x, y, -0.32f, 0, 0.3f, -0.62f, 0.13f));
  }));
  lib.add(kNext, icon([](float x, float y) {
    return unite(segment(x, y, -0.3f, 0.62f, 0.32f, 0, 0.13f), segment(x, y, 0.32f, 0, -0.3f, -0.62f, 0.13f));
  }));
  lib.add(kPlay, icon([](float x, float y) { return triangle(x - 0.08f, y, 1.2f, 0.7f) - 0.04f; }));
  auto note = [](float x, float y) {
    float heads = unite(circle(x, y, -0.42f, -0.5f, 0.2f), circle(x, y, 0.38f, -0.36f, 0.2f));
    float stems = unite(box(x, y, -0.26f, 0.02f, 0.05f, 0.5f), box(x, y, 0.54f, 0.16f, 0.05f, 0.5f));
    float beam = segment(x, y, -0.26f, 0.5f, 0.54f, 0.64f, 0.1f);
    return unite(unite(heads, stems), beam);
  };
  lib.add(kMusicOn, icon(note));
  lib.add(kMusicOff, icon([note](float x, float y) {
    float slash = segment(x, y, -0.75f, 0.75f, 0.75f, -0.75f, 0.09f);
    return unite(cut(note(x, y), segment(x, y, -0.75f, 0.75f, 0.75f, -0.75f, 0.2f)), slash);
  }));
  lib.add(kReset, icon([](float x, float y) {
    float ring = cut(circle(x, y, 0, 0, 0.62f), circle(x, y, 0, 0, 0.42f));
    ring = cut(ring, box(x, y, 0.35f, 0.45f, 0.3f, 0.3f));
    float head = triangle(-(y - 0.52f), x - 0.12f, 0.42f, 0.3f);  // pointing down at the gap
    return unite(ring, head);
  }));
  lib.add(kPower, icon([](float x, float y) {
    float ring = cut(circle(x, y, 0, -0.05f, 0.64f), circle(x, y, 0, -0.05f, 0.46f));
    ring = cut(ring, box(x, y, 0, 0.5f, 0.22f, 0.4f));
    return unite(ring, box(x, y, 0, 0.35f, 0.09f, 0.42f, 0.08f));
  }));
  lib.add(kGift, icon([](float x, float y) {
    float base = box(x, y, 0, -0.3f, 0.6f, 0.42f, 0.06f);
    float lid = box(x, y, 0, 0.22f, 0.7f, 0.14f, 0.05f);
    float gift = cut(unite(base, lid), box(x, y, 0, -0.1f, 0.07f, 0.8f));
    float bow = unite(cut(circle(x, y, -0.2f, 0.5f, 0.2f), circle(x, y, -0.2f, 0.5f, 0.09f)),
                      cut(circle(x, y, 0.2f, 0.5f, 0.2f), circle(x, y, 0.2f, 0.5f, 0.09f)));
    return unite(gift, bow);
  }));
  lib.add(kVideo, icon([](float x, float y) {
    float body = box(x, y, -0.15f, 0, 0.5f, 0.4f, 0.1f);
    float lens = triangle(-(x - 0.55f), y, 0.4f, 0.36f);
    return unite(body, lens);
  }));
  lib.add(kStar, icon([](float x, float y) {
    float ang = std::atan2(y, x) - 3.14159f / 2, r = std::hypot(x, y);
    float k = std::cos(5 * ang / 2);
    float edge = 0.38f + 0.38f * std::pow(std::fabs(k), 3.0f);
    return r - edge;
  }));
  lib.add(kGrid, icon([](float x, float y) {
    float d = 1;
    for (float cx : {-0.36f, 0.36f})
      for (float cy : {-0.36f, 0.36f}) d = unite(d, box(x, y, cx, cy, 0.26f, 0.26f, 0.08f));
    return d;
  }));
  lib.add(kClock, icon([](float x, float y) {
    float ring = cut(circle(x, y, 0, 0, 0.72f), circle(x, y, 0, 0, 0.56f));
    return unite(ring, unite(segment(x, y, 0, 0, 0, 0.4f, 0.07f), segment(x, y, 0, 0, 0.28f, -0.14f, 0.07f)));
  }));
  lib.add(kCheck, icon([](float x, float y) {
    return unite(segment(x, y, -0.55f, 0, -0.15f, -0.42f, 0.12f), segment(x, y, -0.15f, -0.42f, 0.6f, 0.45f, 0.12f));
  }));
  lib.add(kTrophy, icon([](float x, float y) {
    // The cup's bowl: a disc cut off at its middle under a band, with a ring for each handle.
    float bowl = unite(cut(circle(x, y, 0, 0.24f, 0.44f), box(x, y, 0, 0.8f, 1, 0.56f)),
                       box(x, y, 0, 0.44f, 0.44f, 0.2f, 0.04f));
    float handles = unite(cut(circle(x, y, -0.46f, 0.34f, 0.2f), circle(x, y, -0.46f, 0.34f, 0.1f)),
                          cut(circle(x, y, 0.46f, 0.34f, 0.2f), circle(x, y, 0.46f, 0.34f, 0.1f)));
    float stem = box(x, y, 0, -0.3f, 0.08f, 0.2f);
    float base = box(x, y, 0, -0.6f, 0.34f, 0.1f, 0.04f);
    return unite(unite(bowl, handles), unite(stem, base));
  }));

  lib.add(kHorse, icon([](float x, float y) {
    float body = box(x, y, -0.1f, 0.0f, 0.46f, 0.2f, 0.19f);
    float neck = segment(x, y, 0.22f, 0.06f, 0.5f, 0.42f, 0.15f);
    float head = unite(segment(x, y, 0.48f, 0.46f, 0.78f, 0.22f, 0.1f), circle(x, y, 0.76f, 0.22f, 0.11f));
    float ear = segment(x, y, 0.44f, 0.54f, 0.4f, 0.72f, 0.05f);
    float mane = segment(x, y, 0.2f, 0.24f, 0.42f, 0.58f, 0.08f);
    // At the gallop: a fore leg reaching, one folded; a hind leg pushing off, one under.
    float fore = unite(unite(segment(x, y, 0.28f, -0.1f, 0.6f, -0.28f, 0.07f), segment(x, y, 0.6f, -0.28f, 0.72f, -0.52f, 0.06f)),
                       unite(segment(x, y, 0.18f, -0.12f, 0.32f, -0.38f, 0.07f), segment(x, y, 0.32f, -0.38f, 0.18f, -0.56f, 0.06f)));
    float hind = unite(unite(segment(x, y, -0.42f, -0.08f, -0.68f, -0.36f, 0.08f), segment(x, y, -0.68f, -0.36f, -0.9f, -0.44f, 0.06f)),
                       unite(segment(x, y, -0.3f, -0.1f, -0.22f, -0.4f, 0.08f), segment(x, y, -0.22f, -0.4f, -0.3f, -0.64f, 0.06f)));
    float tail = unite(segment(x, y, -0.54f, 0.14f, -0.8f, 0.06f, 0.07f), segment(x, y, -0.8f, 0.06f, -0.9f, -0.16f, 0.06f));
    return unite(unite(unite(body, neck), unite(head, ear)), unite(mane, unite(unite(fore, hind), tail)));
  }));
  lib.add(kBike, icon([](float x, float y) {
    float wheels = unite(cut(circle(x, y, -0.5f, -0.28f, 0.3f), circle(x, y, -0.5f, -0.28f, 0.18f)),
                         cut(circle(x, y, 0.52f, -0.28f, 0.3f), circle(x, y, 0.52f, -0.28f, 0.18f)));
    float frame = unite(segment(x, y, -0.5f, -0.28f, -0.05f, 0.0f, 0.06f), segment(x, y, -0.05f, 0.0f, 0.32f, 0.08f, 0.08f));
    float tank = box(x, y, 0.08f, 0.08f, 0.22f, 0.1f, 0.08f);
    float fork = segment(x, y, 0.52f, -0.28f, 0.36f, 0.26f, 0.05f);
    float bars = segment(x, y, 0.3f, 0.3f, 0.44f, 0.3f, 0.05f);
    float rider = unite(unite(circle(x, y, 0.05f, 0.62f, 0.13f), segment(x, y, -0.12f, 0.14f, 0.05f, 0.46f, 0.1f)),
                        segment(x, y, 0.05f, 0.42f, 0.32f, 0.3f, 0.06f));
    return unite(unite(unite(wheels, frame), unite(tank, fork)), unite(bars, rider));
  }));
  lib.add(kCardCity, card(pf::Color::rgb(70, 120, 210), pf::Color::rgb(250, 180, 120), pf::Color::rgb(48, 56, 86),
                          pf::Color::rgb(64, 66, 76), [](float x) {
                            float block = std::floor((x + 1) * 6);
                            return -0.2f + 0.45f * std::fabs(std::sin(block * 12.9898f));
                          }));
  lib.add(kCardDesert, card(pf::Color::rgb(90, 160, 230), pf::Color::rgb(255, 214, 150), pf::Color::rgb(214, 140, 80),
                            pf::Color::rgb(232, 190, 120), [](float x) { return -0.25f + 0.3f * std::cos(x * 2.2f); }));
  lib.add(kCardSnow, card(pf::Color::rgb(120, 150, 200), pf::Color::rgb(225, 235, 250), pf::Color::rgb(150, 170, 200),
                          pf::Color::rgb(245, 248, 255),
                          [](float x) { return -0.1f + 0.5f * std::max(0.0f, 1 - std::fabs(x * 1.6f - 0.3f)); }));
  lib.add(kCardMeadow, card(pf::Color::rgb(80, 150, 225), pf::Color::rgb(250, 225, 170), pf::Color::rgb(70, 130, 80),
                            pf::Color::rgb(110, 170, 80), [](float x) { return -0.3f + 0.22f * std::sin(x * 2.5f + 1); }));
  lib.add(kCardLocked, paint::picture(160, 120, [](float x, float y) {
    pf::Color c = mix(pf::Color::rgb(30, 34, 52), pf::Color::rgb(44, 50, 74), (y + 1) / 2);
    // The lock, centred, a little above the middle so the number fits below.
    float sx = x * 1.33f * 2.4f, sy = (y - 0.15f) * 2.4f;
    float body = box(sx, sy, 0, -0.25f, 0.62f, 0.48f, 0.12f);
    float shackle = cut(circle(sx, sy, 0, 0.3f, 0.42f), circle(sx, sy, 0, 0.3f, 0.26f));
    shackle = cut(shackle, box(sx, sy, 0, -0.2f, 0.6f, 0.5f));
    float lock = cut(unite(body, shackle), circle(sx, sy, 0, -0.22f, 0.11f));
    float a = std::clamp(0.5f - lock * 120 / 2.4f / 2, 0.0f, 1.0f);
    return mix(c, pf::Color::rgb(150, 158, 186), a);
  }));
  lib.add(kBackdropBike, gradient(pf::Color::rgb(22, 28, 52), pf::Color::rgb(70, 50, 70)));
  lib.add(kBackdropHorse, gradient(pf::Color::rgb(24, 40, 46), pf::Color::rgb(86, 70, 52)));
}

const std::string& env_card(levels::Env env) {
  switch (env) {
    case levels::Env::city: return kCardCity;
    case levels::Env::desert: return kCardDesert;
    case levels::Env::snow: return kCardSnow;
    case levels::Env::jungle: break;
  }
  return kCardMeadow;  // the green one: the jungle
}

// ---- widgets ----

pf::Image& panel(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                 pf::Color color, float radius) {
  pf::Image& img = kit::image(b, parent, std::move(name), pos, size, color);
  img.shape.corner_radius = radius;
  img.shape.shadow_softness = 26;
  // Negative y is down, so the shadow falls below the panel.
  img.shape.shadow_offset = {0, -10};
  img.shape.shadow_color = {0, 0, 0, 0.45f};
  img.shape.outline_width = 1.5f;
  img.shape.outline_color = kPanelEdge;
  return img;
}

pf::GameObject& dialog(pf::SceneBuilder& b, pf::GameObject& canvas, std::string name, pf::Vec2 size,
                       const std::string& heading) {
  // The dim covers the whole canvas and is made before the panel. It is a child of the canvas, not
  // of the dialog, so switching off the returned object leaves it showing; its name is the
  // dialog's with "Dim" added.
  kit::image(b, canvas, name + "Dim", {640, 360}, {1280, 720}, kDim);
  pf::GameObject& d = panel(b, canvas, std::move(name), {640, 360}, size).object();
  // The heading hangs 52 below the top edge: for a dialog 400 high that is y 508.
  if (!heading.empty()) label(b, d, "Heading", heading, {640, 360 + size.y / 2 - 52}, kHeading, kInk);
  return d;
}

pf::Text& title(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
                float size, pf::Color color) {
  pf::Text& t = kit::text(b, parent, std::move(name), std::move(value), pos, size, color);
  t.face = pf::TextFace::display;
  t.shadow_color = {0, 0, 0, 0.45f};
  t.shadow_offset = {0, -4};
  return t;
}

pf::Text& label(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
                float size, pf::Color color, pf::TextAlign align) {
  pf::Text& t = kit::text(b, parent, std::move(name), std::move(value), pos, size, color, align);
  t.face = pf::TextFace::display;
  return t;
}

pf::Text& body(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
               pf::Vec2 box, float size, pf::Color color) {
  pf::Text& t = kit::text(b, parent, std::move(name), std::move(value), pos, size, color);
  // The text is given an area of its own here, where title() and label() leave the size as kit set
  // it.
  t.size = box;
  return t;
}

pf::Button& button(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string text, pf::Vec2 pos,
                   pf::Vec2 size, pf::Color color, const std::string& icon) {
  // Kit gets an empty text because the label is made below, in this style and with room for an
  // icon. The code below counts on kit having put an Image on the button's object.
  pf::Button& btn = kit::button(b, parent, std::move(name), {}, pos, size, color);
  pf::GameObject& o = btn.object();
  pf::Image& img = *o.get<pf::Image>();
  // Half the height at most, so a button 30 high gets rounded ends of 15, while taller ones stop
  // at 18.
  img.shape.corner_radius = std::min(size.y / 2, 18.0f);
  img.shape.shadow_softness = 14;
  img.shape.shadow_offset = {0, -6};
  img.shape.shadow_color = {0, 0, 0, 0.5f};
  img.shape.outline_width = 2;
  img.shape.outline_color = pf::Color{1, 1, 1, 0.16f};
  btn.pressed_color = {0.78f, 0.78f, 0.8f, 1};
  float text_size = std::min(kButton, size.y * 0.55f);
  float icon_size = std::min(size.y * 0.56f, 44.0f);
  if (!text.empty()) {
    // With an icon: the icon sits at the left end and the label centres in the rest.
    float inset = icon.empty() ? 0 : icon_size * 0.5f + size.y * 0.3f;
    // For a button 260 by 60 with an icon, the icon is 33.6 wide and centred 34.8 from the left
    // edge. The label's area loses those 34.8 and its centre moves right by half of that, plus 4.
    float shift = icon.empty() ? 0 : inset;
    pf::Text& t = label(b, o, "Label", std::move(text), {pos.x + shift * 0.5f + 4, pos.y + 1}, text_size, kInk);
    t.size = {size.x - shift, size.y};
    t.shadow_color = {0, 0, 0, 0.3f};
    if (!icon.empty())
      kit::image(b, o, "Icon", {pos.x - size.x / 2 + inset, pos.y}, {icon_size, icon_size}, kInk, icon);
  } else if (!icon.empty()) {
    kit::image(b, o, "Icon", pos, {icon_size, icon_size}, kInk, icon);
  }
  return btn;
}

pf::Button& icon_button(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, const std::string& icon,
                        pf::Vec2 pos, float size, pf::Color color) {
  pf::Button& btn = button(b, parent, std::move(name), {}, pos, {size, size}, color, icon);
  // Replaces the radius button() has just set, which stops at 18; half the size makes the button
  // round.
  btn.object().get<pf::Image>()->shape.corner_radius = size / 2;
  return btn;
}

pf::Text& coin_counter(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos) {
  pf::Image& pill = panel(b, parent, name, pos, {210, 60}, kWell, 30);
  pill.shape.shadow_softness = 12;
  pill.shape.outline_color = pf::Color{1, 0.77f, 0.24f, 0.5f};
  pill.shape.outline_width = 2;
  kit::image(b, pill.object(), "Coin", {pos.x - 72, pos.y}, {46, 46}, pf::Color::white(), kCoin);
  pf::Text& t = label(b, pill.object(), "Count", "0", {pos.x + 18, pos.y + 1}, kButton, kGold);
  t.size = {140, 56};
  t.count_up = 0.5f;  // a balance that changes counts to its new amount
  return t;
}

pf::Text& price(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string value, pf::Vec2 pos,
                float size) {
  pf::GameObject& group = b.object(std::move(name), &parent);
  group.transform().set_position({pos.x, pos.y, 0});
  // Laid out for the text it starts with; a number that changes grows to the right of the
  // coin, so the coin never runs into it.
  float width = static_cast<float>(std::max<size_t>(value.size(), 2)) * size * 0.42f;
  // Centres coin and text together on pos.x. For "250" at size 40 the text is taken as 50.4 wide
  // and the pair as 106.4, so it starts 53.2 to the left.
  float left = pos.x - (width + size * 1.4f) / 2;
  kit::image(b, group, "Coin", {left + size * 0.55f, pos.y}, {size * 1.1f, size * 1.1f}, pf::Color::white(), kCoin);
  // Four sizes of spare room for a longer number. The text is left-aligned and its area is placed
  // by its left edge, so growth goes into this room.
  float box = width + size * 4;
  pf::Text& t = label(b, group, "Amount", std::move(value), {left + size * 1.35f + box / 2, pos.y + 1}, size, kGold,
                      pf::TextAlign::left);
  t.size = {box, size * 1.4f};
  return t;
}

pf::Image& stat_bar(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string text, pf::Vec2 pos,
                    float width, pf::Color fill) {
  // Right-aligned in a box that ends just left of the track.
  label(b, parent, name + "Label", std::move(text), {pos.x - width / 2 - 100, pos.y + 1}, kLabel * 0.85f, kInkDim,
        pf::TextAlign::right)
      .size = {160, 40};
  // Made before the bar, at the same place and size, to serve as the background where the bar is
  // not filled.
  pf::Image& track = kit::image(b, parent, name + "Track", pos, {width, 16}, kWell);
  track.shape.corner_radius = 8;
  pf::Image& bar = kit::image(b, parent, std::move(name), pos, {width, 16}, fill);
  bar.shape.corner_radius = 8;
  // Lets the returned bar be filled along its width to show a value; the caller sets how far.
  bar.fill_method = pf::FillMethod::horizontal;
  return bar;
}

pf::GameObject& figure_row(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, pf::Vec2 pos, pf::Vec2 size,
                           const std::vector<Figure>& figures, std::vector<pf::Text*>& values) {
  pf::Image& tray = kit::image(b, parent, std::move(name), pos, size, kWell);
  tray.shape.corner_radius = 20;
  tray.shape.outline_width = 1.5f;
  tray.shape.outline_color = kPanelEdge;
  const float cell = size.x / static_cast<float>(std::max<size_t>(figures.size(), 1));
  for (size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    const float left = pos.x - size.x / 2 + cell * static_cast<float>(i);
    if (i > 0) kit::image(b, tray.object(), "Rule", {left, pos.y}, {2, size.y - 24}, kPanelEdge);
    const float icon_size = std::min(size.y * 0.5f, 38.0f);
    const float text_x = left + cell * 0.5f + icon_size * 0.5f + 2;
    const pf::Vec2 text_box{cell - icon_size - 22, size.y * 0.5f};
    kit::image(b, tray.object(), f.name + "Icon", {left + 14 + icon_size / 2, pos.y}, {icon_size, icon_size}, f.tint,
               f.icon);
    pf::Text& value = label(b, tray.object(), f.name, "", {text_x, pos.y + size.y * 0.14f}, kLabel, kInk);
    value.size = text_box;
    label(b, tray.object(), f.name + "Caption", f.caption, {text_x, pos.y - size.y * 0.25f}, kSmall * 0.8f, kInkDim)
        .size = text_box;
    values.push_back(&value);
  }
  return tray.object();
}

pf::Image& tag(pf::SceneBuilder& b, pf::GameObject& parent, std::string name, std::string text, pf::Vec2 pos,
               pf::Vec2 size, pf::Color color, pf::Color ink) {
  pf::Image& pill = kit::image(b, parent, std::move(name), pos, size, color);
  pill.shape.corner_radius = size.y / 2;
  pill.shape.shadow_softness = 10;
  pill.shape.shadow_offset = {0, -3};
  pill.shape.shadow_color = {0, 0, 0, 0.4f};
  label(b, pill.object(), "Label", std::move(text), {pos.x, pos.y + 1}, size.y * 0.66f, ink).size = size;
  return pill;
}

pf::Text& best_time_tag(pf::SceneBuilder& b, pf::GameObject& card, pf::Vec2 pos) {
  constexpr pf::Vec2 kSize{108, 34};
  pf::Image& pill = kit::image(b, card, "BestTime", pos, kSize, pf::Color{0.05f, 0.06f, 0.12f, 0.78f});
  pill.shape.corner_radius = 12;
  kit::image(b, pill.object(), "Clock", {pos.x - kSize.x / 2 + 17, pos.y}, {20, 20}, kGold, kClock);
  pf::Text& time = label(b, pill.object(), "Time", "", {pos.x + 11, pos.y + 1}, kLabel * 0.78f, kInk);
  time.size = {kSize.x - 30, kSize.y};
  return time;
}

pf::GameObject& done_mark(pf::SceneBuilder& b, pf::GameObject& card, pf::Vec2 pos, float size) {
  pf::Image& disc = kit::image(b, card, "Done", pos, {size, size}, kGo);
  disc.shape.corner_radius = size / 2;
  disc.shape.outline_width = 2.5f;
  disc.shape.outline_color = pf::Color{1, 1, 1, 0.85f};
  disc.shape.shadow_softness = 10;
  disc.shape.shadow_offset = {0, -3};
  disc.shape.shadow_color = {0, 0, 0, 0.45f};
  kit::image(b, disc.object(), "Tick", pos, {size * 0.62f, size * 0.62f}, kInk, kCheck);
  return disc.object();
}

}  // namespace look
