// The advertising SDK: initialisation, full-screen formats (interstitial, rewarded, rewarded
// interstitial, app-open), the banner and the medium rectangle (MREC). Events reach the game on
// the main thread, from the frame's action-queue pass, never from inside the call that caused
// them.
//
// The simulated SDK answers initialisation and each load after a short delay of the engine's
// real time (simulated time in the headless driver), as outside work (platform/core/outside_work.h);
// what it answers is steered from the driver (`ads init ok|fail`, `ads fill FORMAT on|off`),
// and an ad on screen stays there until the driver closes it, pays its reward or clicks it
// (`ads FORMAT close|reward|click`). Every request and answer is recorded as an event line:
// `ad FORMAT load|loaded|fail|show|displayed|showfail|click|reward|close|create|width|hide|destroy`
// and `ad sdk init|ok|fail`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/standins/packages.h"

namespace pf {

enum class AdFormat { interstitial, rewarded, rewarded_interstitial, app_open, banner, mrec };
inline constexpr int kAdFormatCount = 6;

// "interstitial", "rewarded", "rewardedinterstitial", "appopen", "banner", "mrec".
std::string_view ad_format_name(AdFormat f);
std::optional<AdFormat> parse_ad_format(std::string_view name);
// Full-screen formats take the screen when shown; the banner and MREC sit on top of the game.
constexpr bool full_screen(AdFormat f) { return f != AdFormat::banner && f != AdFormat::mrec; }

// A format's event handlers; each may be empty. The argument is the ad-unit id.
struct AdHandlers {
  std::function<void(const std::string&)> loaded, load_failed, display_failed, displayed, clicked,
      hidden, reward_received, revenue_paid;
};

class AdsSdk : public StandIn {
 public:
  static std::unique_ptr<AdsSdk> make(Engine& engine);

  // ---- what the game calls ----
  virtual void set_sdk_key(std::string_view key) = 0;
  // Answers once, through `on_initialized` (the configuration's success flag).
  virtual void initialize(std::function<void(bool success)> on_initialized) = 0;
  // Replacing a format's handlers replaces them all: a second subscription never doubles one.
  virtual AdHandlers& handlers(AdFormat f) = 0;

  // Full-screen formats. A load while one is on its way or an ad is ready is ignored.
  virtual void load(AdFormat f, std::string_view unit) = 0;
  virtual bool is_ready(AdFormat f, std::string_view unit) const = 0;
  // Not ready: a display-failed event follows.
  virtual void show(AdFormat f, std::string_view unit) = 0;

  // Banner (top centre) and MREC (at x, y): created, then shown and hidden, the banner destroyed.
  virtual void create_banner(std::string_view unit) = 0;
  virtual void set_banner_width(std::string_view unit, float width) = 0;
  virtual void create_mrec(std::string_view unit, float x, float y) = 0;
  virtual void show_view(AdFormat f, std::string_view unit) = 0;
  virtual void hide_view(AdFormat f, std::string_view unit) = 0;
  virtual void destroy_view(AdFormat f, std::string_view unit) = 0;

  // ---- what the driver and tests steer ----
  // What the next initialisation answers (ok by default).
  virtual void set_init_answer(bool ok) = 0;
  // Whether loads of a format fill (they do by default).
  virtual void set_fill(AdFormat f, bool fills) = 0;
  // Acting on the ad of that format on screen; an error text when there is none (or, for a
  // reward, when that showing has already paid or the format pays none).
  virtual std::optional<std::string> close(AdFormat f) = 0;
  virtual std::optional<std::string> reward(AdFormat f) = 0;
  virtual std::optional<std::string> click(AdFormat f) = 0;
  virtual bool on_screen(AdFormat f) const = 0;
};

}  // namespace pf
