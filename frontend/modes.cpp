/*
 * Settles once, at start, whether the lock image covers the free mode, from a saved level index
 * and a saved unlock mark; after that the methods only answer presses, by loading a scene or by
 * showing and hiding objects.
 */
#include "frontend/modes.h"

#include "frame/saved_keys.h"
#include "platform/store/settings_store.h"
#include "rewards/video_coins.h"

PF_REGISTER(Modes) {
  c.field("CnvFreeMode", &Modes::CnvFreeMode)
      .field("lockImage", &Modes::lockImage)
      .op("playCareerMode", &Modes::playCareerMode)
      .op("playFreeMode", &Modes::playFreeMode)
      .op("showCnvFreeMode", &Modes::showCnvFreeMode)
      .op("hideCnvFreeMode", &Modes::hideCnvFreeMode)
      .op("hideLocker", &Modes::hideLocker)
      .op("watchVideo", &Modes::watchVideo);
}

namespace {

constexpr std::string_view kUnlocked = "unlocked";

void set_shown(const pf::ObjRef& obj, bool on) {
  if (obj) obj->set_active(on);
}

}  // namespace

// Once unlocked it stays so: nothing clears the key, not even a progress reset.
void Modes::start() {
  auto& prefs = engine().prefs();
  // Written before the mark is read below, so reaching index 9 lifts the lock on this same visit;
  // index 8 leaves the key as it was.
  if (keys::Quest.get(prefs) >= kFreeModeFrom) keys::FreeModeLock.set(prefs, kUnlocked);
  bool unlocked = keys::FreeModeLock.has(prefs) && keys::FreeModeLock.get(prefs) == kUnlocked;
  set_shown(lockImage, !unlocked);
}

void Modes::playCareerMode() { engine().load_scene("InAppPurchase"); }

// The race starts with the level index already saved.
void Modes::playFreeMode() { engine().load_scene("Loading"); }

void Modes::showCnvFreeMode() { set_shown(CnvFreeMode, true); }
void Modes::hideCnvFreeMode() { set_shown(CnvFreeMode, false); }

// Hides the lock for this visit only: the saved mark is untouched, so start() decides afresh next
// time.
void Modes::hideLocker() {
  set_shown(CnvFreeMode, false);
  set_shown(lockImage, false);
}

void Modes::watchVideo() {
  if (auto* hook = object().get<watchvideo>()) hook->watchVideo();
}
