#include "platform/standins/ads_sdk.h"

#include <array>

#include "platform/core/engine.h"
#include "platform/standins/standin_screen.h"

namespace pf {

namespace {

// Indexed by the AdFormat value, so the order must match the enum; both name lookups at the end
// depend on it.
constexpr std::array<std::string_view, kAdFormatCount> kNames = {
    "interstitial", "rewarded", "rewardedinterstitial", "appopen", "banner", "mrec"};

// Seconds of engine real time the simulated network takes to answer (simulated time in the
// headless driver).
constexpr double kInitDelay = 0.2;
constexpr double kLoadDelay = 0.5;

// How long a shown test advert runs before it may pay, in seconds of engine real time.
constexpr double kAdvertSeconds = 5;

bool pays_rewards(AdFormat f) { return f == AdFormat::rewarded || f == AdFormat::rewarded_interstitial; }

// The test advert's heading: "Test advert · rewarded video".
std::string advert_label(AdFormat f) {
  static constexpr std::array<std::string_view, kAdFormatCount> kShown = {
      "interstitial", "rewarded video", "rewarded interstitial", "app-open", "banner", "MREC"};
  return "Test advert \u00b7 " + std::string(kShown[static_cast<size_t>(f)]);
}

// An Object too, so a delivery still pending when the SDK is replaced (a test's double) is
// skipped instead of running into freed memory.
class SimulatedAds final : public AdsSdk, public Object {
 public:
  explicit SimulatedAds(Engine& engine) : engine_(engine) {}

  void set_sdk_key(std::string_view key) override { key_ = std::string(key); }

  void initialize(std::function<void(bool)> on_initialized) override {
    record("sdk", "init");
    // The answer is fixed at the time of the call, so a later set_init_answer() affects only later
    // initialisations.
    bool ok = init_answer_;
    deliver(kInitDelay, [this, ok, fn = std::move(on_initialized)] {
      record("sdk", ok ? "ok" : "fail");
      if (fn) fn(ok);
    });
  }

  AdHandlers& handlers(AdFormat f) override { return slot(f).handlers; }

  void load(AdFormat f, std::string_view unit) override {
    Slot& s = slot(f);
    // The unit isn't compared: while an ad for one unit is loading or ready, a load for another
    // unit is dropped. An ad on screen doesn't block loading, so the next one can be fetched
    // meanwhile.
    if (s.loading || s.ready) return;
    s.loading = true;
    s.unit = std::string(unit);
    record(f, "load");
    deliver(kLoadDelay, [this, f] { finish_load(f); });
  }

  bool is_ready(AdFormat f, std::string_view unit) const override {
    const Slot& s = slots_[index(f)];
    return s.ready && s.unit == unit;
  }

  void show(AdFormat f, std::string_view unit) override {
    Slot& s = slot(f);
    if (!s.ready || s.unit != unit || s.showing) {
      record(f, "showfail");
      fire(f, &AdHandlers::display_failed);
      return;
    }
    s.ready = false;
    s.showing = true;
    s.rewarded = false;
    record(f, "show");
    deliver(0, [this, f] {
      record(f, "displayed");
      call(f, &AdHandlers::displayed);
    });
    show_advert(f);
  }

  void create_banner(std::string_view unit) override { create_view(AdFormat::banner, unit); }
  void set_banner_width(std::string_view, float width) override {
    record(AdFormat::banner, "width " + format_number(width));
    slot(AdFormat::banner).place = {0, 0, width, kBannerHeight};
    place_frame(AdFormat::banner);
  }
  void create_mrec(std::string_view unit, float x, float y) override {
    record(AdFormat::mrec, "at " + format_number(x) + " " + format_number(y));
    create_view(AdFormat::mrec, unit);
    slot(AdFormat::mrec).place = {x, y, kMrecSize.x, kMrecSize.y};
  }
  void show_view(AdFormat f, std::string_view) override {
    Slot& s = slot(f);
    if (!s.created) return;
    s.showing = true;
    record(f, "show");
    place_frame(f);
  }
  void hide_view(AdFormat f, std::string_view) override {
    Slot& s = slot(f);
    if (!s.created) return;
    s.showing = false;
    record(f, "hide");
    place_frame(f);
  }
  void destroy_view(AdFormat f, std::string_view) override {
    Slot& s = slot(f);
    if (!s.created) return;
    AdHandlers kept = std::move(s.handlers);
    s = Slot{};
    s.handlers = std::move(kept);
    record(f, "destroy");
    place_frame(f);
  }

  void set_init_answer(bool ok) override { init_answer_ = ok; }
  void set_fill(AdFormat f, bool fills) override { slot(f).fills = fills; }

  std::optional<std::string> close(AdFormat f) override {
    if (!full_screen(f)) return std::string("a ") + std::string(ad_format_name(f)) + " is not closed by the player";
    Slot& s = slot(f);
    if (!s.showing) return "no " + std::string(ad_format_name(f)) + " ad on screen";
    s.showing = false;
    record(f, "close");
    screen().hide_advert();
    deliver(0, [this, f] { call(f, &AdHandlers::hidden); });
    return std::nullopt;
  }

  std::optional<std::string> reward(AdFormat f) override {
    Slot& s = slot(f);
    // The format is checked first, so an interstitial gets the no-reward text even when one is on
    // screen. Paying doesn't close the ad.
    if (!pays_rewards(f)) return std::string("a ") + std::string(ad_format_name(f)) + " ad pays no reward";
    if (!s.showing) return "no " + std::string(ad_format_name(f)) + " ad on screen";
    // One reward per earned showing, as the game relies on.
    if (s.rewarded) return "this " + std::string(ad_format_name(f)) + " ad has already paid its reward";
    s.rewarded = true;
    record(f, "reward");
    deliver(0, [this, f] { call(f, &AdHandlers::reward_received); });
    return std::nullopt;
  }

  std::optional<std::string> click(AdFormat f) override {
    Slot& s = slot(f);
    // Works for views as well as full-screen ads, and may be repeated while the ad is showing.
    if (!s.showing) return "no " + std::string(ad_format_name(f)) + " ad on screen";
    record(f, "click");
    deliver(0, [this, f] { call(f, &AdHandlers::clicked); });
    return std::nullopt;
  }

  bool on_screen(AdFormat f) const override { return slots_[index(f)].showing; }

 private:
  struct Slot {
    AdHandlers handlers;
    std::string unit;
    bool fills = true;
    bool loading = false;
    bool ready = false;
    bool showing = false;
    bool rewarded = false;
    bool created = false;  // banner and MREC
    bool filled = false;   // banner and MREC: the view's load came back with an ad
    Rect place;            // banner and MREC: x, y from the top left of the screen, width, height
  };
  static constexpr float kBannerHeight = 50;
  static constexpr Vec2 kMrecSize{300, 250};

  StandInScreen& screen() { return engine_.package<StandInScreen>(); }

  // The advert a full-screen show puts up when the stand-ins are shown: watched to the end a
  // paying format pays as the driver's `ads FORMAT reward` does, and its close control closes
  // it as `ads FORMAT close` does, paid or not.
  void show_advert(AdFormat f) {
    StandInScreen::Advert ad;
    ad.label = advert_label(f);
    ad.seconds = kAdvertSeconds;
    Engine* engine = &engine_;
    if (pays_rewards(f)) ad.watched = [engine, f] { engine->package<AdsSdk>().reward(f); };
    ad.closed = [engine, f] { engine->package<AdsSdk>().close(f); };
    screen().show_advert(std::move(ad));
  }

  // The banner's or MREC's placeholder frame, while the view is created, filled and shown.
  void place_frame(AdFormat f) {
    const Slot& s = slot(f);
    std::string key(ad_format_name(f));
    if (!(s.created && s.filled && s.showing && s.place.w > 0)) {
      screen().hide_frame(key);
      return;
    }
    float top = 720 - s.place.y;  // the reference screen is 720 high, origin bottom left
    // The banner sits at the top centre; the MREC where it was put.
    float x = f == AdFormat::banner ? 640 - s.place.w / 2 : s.place.x;
    std::string label = f == AdFormat::banner ? "Test banner" : "Test advert \u00b7 MREC";
    label += " \u00b7 " + format_number(s.place.w) + " \u00d7 " + format_number(s.place.h);
    screen().show_frame(key, label, {x, top - s.place.h, s.place.w, s.place.h});
  }
  static size_t index(AdFormat f) { return static_cast<size_t>(f); }
  Slot& slot(AdFormat f) { return slots_[index(f)]; }

  void record(AdFormat f, std::string_view what) { record(ad_format_name(f), what); }
  void record(std::string_view who, std::string_view what) {
    engine_.events().record("ad " + std::string(who) + " " + std::string(what));
  }

  void create_view(AdFormat f, std::string_view unit) {
    Slot& s = slot(f);
    s.created = true;
    s.unit = std::string(unit);
    record(f, "create");
    deliver(kLoadDelay, [this, f] {
      Slot& v = slot(f);
      if (!v.created) return;
      v.filled = v.fills;
      place_frame(f);
      record(f, v.fills ? "loaded" : "fail");
      call(f, v.fills ? &AdHandlers::loaded : &AdHandlers::load_failed);
    });
  }

  void finish_load(AdFormat f) {
    Slot& s = slot(f);
    s.loading = false;
    // The fill setting is read when the answer arrives, so a set_fill() made during the half
    // second still decides this load.
    s.ready = s.fills;
    record(f, s.fills ? "loaded" : "fail");
    call(f, s.fills ? &AdHandlers::loaded : &AdHandlers::load_failed);
  }

  // A display failure is an event too: it comes on the next pass, like every other.
  void fire(AdFormat f, std::function<void(const std::string&)> AdHandlers::*which) {
    deliver(0, [this, f, which] { call(f, which); });
  }
  void call(AdFormat f, std::function<void(const std::string&)> AdHandlers::*which) {
    // A copy: the handler may replace the format's handlers while it runs.
    auto fn = slot(f).handlers.*which;
    if (fn) fn(slot(f).unit);
  }

  // Runs `fn` on the main thread once `delay` seconds of engine real time have passed, from
  // the frame's action-queue pass, as every outside answer comes (platform/core/outside_work.h).
  void deliver(double delay, std::function<void()> fn) {
    engine_.outside_work().answer_after(delay, std::move(fn), this);
  }

  Engine& engine_;
  std::string key_;
  bool init_answer_ = true;
  std::array<Slot, kAdFormatCount> slots_{};
};

}  // namespace

std::string_view ad_format_name(AdFormat f) { return kNames[static_cast<size_t>(f)]; }

std::optional<AdFormat> parse_ad_format(std::string_view name) {
  // The match is exact, case included: "appopen" is found, "AppOpen" gives nullopt.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<AdFormat>(i);
  return std::nullopt;
}

std::unique_ptr<AdsSdk> AdsSdk::make(Engine& engine) { return std::make_unique<SimulatedAds>(engine); }

}  // namespace pf
