#include "platform/standins/standin_screen.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace pf {

// The layer's one behaviour: the screen's clock, and the target of its close control.
class StandInLayer : public Behaviour {
  PF_BEHAVIOUR(StandInLayer)

 public:
  void update() override { engine().package<StandInScreen>().tick(engine().unscaled_delta_time()); }
  void CloseAdvert() { engine().package<StandInScreen>().close_advert(); }
};

PF_REGISTER(StandInLayer) { c.op("CloseAdvert", &StandInLayer::CloseAdvert); }

namespace {

// The game's front-end colours, so a stand-in looks like it belongs on the screen.
const Color kInk = Color::rgb(247, 244, 238);
const Color kInkDim = Color::rgb(178, 184, 204);
const Color kPanel = Color::rgb(27, 32, 52, 0.96f);
const Color kGold = Color::rgb(255, 197, 61);
const Color kCalm = Color::rgb(58, 110, 220);
const Color kQuiet = Color::rgb(62, 68, 96);

constexpr int kFrameOrder = 900;
constexpr int kAdvertOrder = 1000;
constexpr int kNoticeOrder = 1100;

GameObject& widget_object(Engine& engine, GameObject& parent, std::string name, Vec2 pos) {
  GameObject& o = engine.create_object(std::move(name), &parent);
  o.transform().set_position({pos.x, pos.y, 0});
  return o;
}

Image& card(Engine& engine, GameObject& parent, std::string name, Vec2 pos, Vec2 size, Color color, Color edge) {
  auto& im = widget_object(engine, parent, std::move(name), pos).add<Image>();
  im.size = size;
  im.color = color;
  im.shape.corner_radius = std::min(18.0f, std::min(size.x, size.y) / 2);
  im.shape.outline_width = 3;
  im.shape.outline_color = edge;
  im.shape.shadow_softness = 14;
  return im;
}

Text& text(Engine& engine, GameObject& parent, std::string name, std::string value, Vec2 pos, Vec2 box, float size,
           Color color, TextFace face = TextFace::body) {
  auto& t = widget_object(engine, parent, std::move(name), pos).add<Text>();
  t.text = std::move(value);
  t.size = box;
  t.font_size = size;
  t.color = color;
  t.face = face;
  return t;
}

Text* text_of(const ObjRef& root, std::string_view path) {
  if (!root) return nullptr;
  GameObject* o = root->find_child(path);
  return o ? o->get<Text>() : nullptr;
}

void collect_texts(const GameObject& o, std::vector<std::string>& out) {
  if (!o.active_in_hierarchy()) return;
  if (auto* t = o.get<Text>(); t && !t->text.empty()) out.push_back(t->text);
  for (const GameObject* c : o.children()) collect_texts(*c, out);
}

std::string whole_seconds(double s) { return std::to_string(static_cast<int>(std::ceil(std::max(0.0, s)))); }

}  // namespace

void StandInScreen::set_shown(bool on) {
  shown_ = on;
  if (layer_) layer_->set_active(on);
}

GameObject& StandInScreen::layer() {
  if (!layer_) {
    GameObject& o = engine_.create_object("StandInScreen");
    engine_.dont_destroy_on_load(&o);
    o.add<StandInLayer>();
    o.set_active(shown_);
    layer_ = &o;
  }
  return *layer_;
}

GameObject& StandInScreen::canvas_object(const std::string& name, int sort_order) {
  GameObject& o = engine_.create_object(name, &layer());
  o.add<Canvas>().sort_order = sort_order;
  return o;
}

void StandInScreen::notice(std::string heading, std::string line) {
  if (!shown_) return;
  if (notice_) engine_.destroy(notice_.get());
  GameObject& c = canvas_object("Notice", kNoticeOrder);
  // High on the screen under the banner's place, over titles rather than controls; a long
  // line wraps.
  float h = line.empty() ? 64.0f : 116.0f;
  float top = 662;
  GameObject& box = card(engine_, c, "Card", {640, top - h / 2}, {900, h}, kPanel, kCalm).object();
  text(engine_, box, "Heading", std::move(heading), {640, top - 32}, {860, 36}, 26, kInk);
  if (!line.empty()) text(engine_, box, "Line", std::move(line), {640, top - 80}, {860, 48}, 17, kInkDim);
  notice_ = &c;
  notice_left_ = kNoticeSeconds;
}

void StandInScreen::show_advert(Advert ad) {
  if (!shown_) return;
  if (advert_) engine_.destroy(advert_.get());
  ad_ = std::move(ad);
  advert_left_ = ad_.seconds;
  advert_paid_ = false;
  GameObject& c = canvas_object("TestAdvert", kAdvertOrder);
  // It takes the whole screen: keys move between its controls only, touches reach nothing below.
  c.get<Canvas>()->navigable = true;
  c.get<Canvas>()->modal = true;
  auto& backdrop = widget_object(engine_, c, "Backdrop", {640, 360}).add<Image>();
  backdrop.size = {1280, 720};
  backdrop.color = Color::rgb(12, 14, 24);
  GameObject& box = card(engine_, c, "Card", {640, 360}, {820, 420}, kPanel, kGold).object();
  text(engine_, box, "Format", ad_.label, {640, 500}, {780, 56}, 40, kGold);
  text(engine_, box, "About", "A stand-in for the advertising network: nothing is sold here.", {640, 446},
       {780, 30}, 20, kInkDim);
  text(engine_, box, "Countdown", "", {640, 360}, {780, 60}, 44, kInk, TextFace::display);
  auto& track = widget_object(engine_, box, "Track", {640, 280}).add<Image>();
  track.size = {600, 14};
  track.color = kQuiet;
  track.shape.corner_radius = 7;
  auto& bar = widget_object(engine_, box, "Progress", {640, 280}).add<Image>();
  bar.size = {600, 14};
  bar.color = kGold;
  bar.shape.corner_radius = 7;
  bar.fill_method = FillMethod::horizontal;
  text(engine_, box, "Hint", "", {640, 222}, {780, 30}, 20, kInkDim);
  auto& close_image = card(engine_, c, "Close", kCloseAt, {180, 60}, kQuiet, kInkDim);
  auto& close = close_image.object().add<Button>();
  close.size = close_image.size;
  close.bind(*layer_->get<StandInLayer>(), "CloseAdvert");
  text(engine_, close.object(), "Label", "CLOSE", kCloseAt, {180, 60}, 26, kInk, TextFace::display);
  c.add<BackAction>().bind(*layer_->get<StandInLayer>(), "CloseAdvert");
  advert_ = &c;
  refresh_advert_texts();
}

void StandInScreen::refresh_advert_texts() {
  Text* countdown = text_of(advert_, "Card/Countdown");
  Text* hint = text_of(advert_, "Card/Hint");
  if (!countdown || !hint) return;
  bool pays = static_cast<bool>(ad_.watched);
  bool over = advert_left_ <= 0;
  if (over) countdown->text = pays ? "REWARD EARNED" : "ADVERT OVER";
  else countdown->text = (pays ? "REWARD IN " : "ENDS IN ") + whole_seconds(advert_left_) + " S";
  hint->text = over ? "Close to go back to the game." : pays ? "Closing now gives no reward." : "You may close it now.";
  if (GameObject* bar = advert_->find_child("Card/Progress"))
    bar->get<Image>()->set_fill_amount(ad_.seconds > 0 ? static_cast<float>(1 - advert_left_ / ad_.seconds) : 1.0f);
}

void StandInScreen::hide_advert() {
  if (!advert_) return;
  engine_.destroy(advert_.get());
  advert_ = nullptr;
  ad_ = {};
}

void StandInScreen::close_advert() {
  if (!advert_) return;
  // What it runs may hide the advert (and replace `ad_`), so it runs from a copy.
  auto closed = ad_.closed;
  hide_advert();
  if (closed) closed();
}

void StandInScreen::show_frame(const std::string& key, const std::string& label, Rect rect) {
  if (!shown_) return;
  hide_frame(key);
  GameObject& c = canvas_object("Frame " + key, kFrameOrder);
  Vec2 centre{rect.x + rect.w / 2, rect.y + rect.h / 2};
  auto& frame = card(engine_, c, "Frame", centre, {rect.w, rect.h}, Color::rgb(27, 32, 52, 0.85f), kGold);
  frame.shape.corner_radius = 8;
  frame.shape.shadow_softness = 0;
  text(engine_, frame.object(), "Label", label, centre, {rect.w - 12, 30}, 18, kInk);
  frames_.push_back({key, &c});
}

void StandInScreen::hide_frame(const std::string& key) {
  auto it = std::find_if(frames_.begin(), frames_.end(), [&](const Frame& f) { return f.key == key; });
  if (it == frames_.end()) return;
  if (it->object) engine_.destroy(it->object.get());
  frames_.erase(it);
}

void StandInScreen::watch(std::function<bool()> poll) {
  layer();
  watches_.push_back(std::move(poll));
}

void StandInScreen::tick(double real_dt) {
  if (notice_ && (notice_left_ -= real_dt) <= 0) {
    engine_.destroy(notice_.get());
    notice_ = nullptr;
  }
  if (advert_ && advert_left_ > 0) {
    advert_left_ -= real_dt;
    if (advert_left_ <= 0 && !advert_paid_) {
      advert_paid_ = true;
      auto watched = ad_.watched;
      if (watched) watched();
    }
    refresh_advert_texts();
  }
  // A poll may add another; those added now wait for the next frame.
  std::vector<std::function<bool()>> polls = std::move(watches_);
  watches_.clear();
  for (auto& p : polls)
    if (!p()) watches_.push_back(std::move(p));
}

std::vector<std::string> StandInScreen::lines() const {
  std::vector<std::string> out;
  if (!shown_) return out;
  for (const ObjRef& r : {advert_, notice_}) {
    if (!r) continue;
    std::vector<std::string> texts;
    collect_texts(*r, texts);
    std::string line = r->name() + ":";
    for (size_t i = 0; i < texts.size(); ++i) line += (i ? " | " : " ") + texts[i];
    out.push_back(line);
  }
  for (const Frame& f : frames_) {
    if (!f.object) continue;
    std::vector<std::string> texts;
    collect_texts(*f.object, texts);
    out.push_back(f.object->name() + ":" + (texts.empty() ? std::string() : " " + texts[0]));
  }
  return out;
}

}  // namespace pf
