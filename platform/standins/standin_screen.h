// What the simulated packages show the player, on canvases the platform owns above every
// scene (kept across loads): a full-screen test advert with its format, countdown and close
// control; the banner's and the MREC's placeholder frames; and a short notice ("Opening …",
// the share sheet's text). The window turns it on. Headless it is off unless the driver's
// `standins show on` asks for it, so a run that never asks is what it was: no object, no
// canvas, no timing of its own.
//
// The advert counts down in engine real time. Watched to the end, a rewarded advert pays
// (its `watched` runs); the close control (or the back action) runs `closed` whenever it is
// pressed, and an advert closed before the end has paid nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/standins/packages.h"

namespace pf {

class GameObject;
class Text;

class StandInScreen : public StandIn {
 public:
  static constexpr double kNoticeSeconds = 4;
  // Where the advert's close control sits (reference pixels, its centre), for scripts.
  static constexpr Vec2 kCloseAt{1150, 650};

  static std::unique_ptr<StandInScreen> make(Engine& engine) { return std::make_unique<StandInScreen>(engine); }
  explicit StandInScreen(Engine& engine) : engine_(engine) {}

  void set_shown(bool on);
  bool shown() const { return shown_; }

  // Replaces the notice on screen (a heading and an optional second line) for kNoticeSeconds.
  void notice(std::string heading, std::string line = {});

  struct Advert {
    std::string label;   // "Test advert · rewarded video"
    double seconds = 5;  // the countdown
    std::function<void()> watched;  // at the end of the countdown; empty: the format pays nothing
    std::function<void()> closed;   // the close control
  };
  // Replaces any advert on screen.
  void show_advert(Advert ad);
  void hide_advert();

  // A labelled placeholder frame under `key` ("banner", "mrec"), `rect` from its bottom left.
  void show_frame(const std::string& key, const std::string& label, Rect rect);
  void hide_frame(const std::string& key);

  // Runs `poll` once a frame while the screen is shown, until it returns true (a spawned
  // program's exit, for one).
  void watch(std::function<bool()> poll);

  // The texts on screen, one line a piece, top first: what the driver's `standins` prints.
  std::vector<std::string> lines() const;

  // ---- the layer's behaviour calls these ----
  void tick(double real_dt);
  void close_advert();

 private:
  struct Frame {
    std::string key;
    ObjRef object;
  };
  GameObject& layer();
  GameObject& canvas_object(const std::string& name, int sort_order);
  void refresh_advert_texts();

  Engine& engine_;
  bool shown_ = false;
  ObjRef layer_;
  ObjRef notice_;
  double notice_left_ = 0;
  ObjRef advert_;
  Advert ad_;
  double advert_left_ = 0;
  bool advert_paid_ = false;
  std::vector<Frame> frames_;
  std::vector<std::function<bool()>> watches_;
};

}  // namespace pf
