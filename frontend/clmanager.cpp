#include "frontend/clmanager.h"

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "frontend/mainmenu.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

PF_REGISTER(CLManager) {
  c.field("levelKey", &CLManager::levelKey)
      .field("levelKey1", &CLManager::levelKey1)
      .field("container", &CLManager::container)
      .field("levelIcons1", &CLManager::levelIcons1)
      .field("levelIcons2", &CLManager::levelIcons2)
      .field("lockImage", &CLManager::lockImage)
      .field("sound_touch", &CLManager::sound_touch)
      .op("setLevel", &CLManager::setLevel)
      .op("back", &CLManager::back)
      .op("Home", &CLManager::Home)
      .op("Play_ButtonClickSound", &CLManager::Play_ButtonClickSound);
}

void CLManager::start() {
  auto& prefs = engine().prefs();
  if (RunState::of(engine()).choice == 1) {
    keys::Mode.set(prefs, 1);
    LevelLockunlock(keys::horse.name, 1);
  } else if (RunState::of(engine()).choice == 0) {
    LevelLockunlock(keys::Bike.name, 0);
    keys::Mode.set(prefs, 0);
  }
}

// Buttons 0 to the unlock counter are playable. The highlight follows the saved level index
// (Bike Mode) or the counter itself (Horse Mode), so after a reset it may sit on a locked
// button, and from Bike index 25 on it sits on none.
void CLManager::LevelLockunlock(std::string_view mode, int num) {
  if (num < 0 || static_cast<size_t>(num) >= container.size() || !container[static_cast<size_t>(num)]) return;
  pf::GameObject& panel = *container[static_cast<size_t>(num)];
  panel.set_active(true);
  auto& prefs = engine().prefs();
  const std::vector<std::string>& icons = num == 1 ? levelIcons2 : levelIcons1;
  const std::vector<pf::GameObject*> buttons = panel.children();
  for (size_t i = 0; i < buttons.size(); ++i) {
    pf::GameObject& button = *buttons[i];
    const int unlocked = prefs.get_int(mode);
    const int highlighted = prefs.get_int(num == 1 ? keys::horse.name : keys::Quest.name);
    auto* image = button.get<pf::Image>();
    // The level picture goes on first, so that lockImage can replace it below. A button past the
    // end of the icon list keeps the picture the scene gave it.
    if (i < icons.size() && image) image->sprite = icons[i];
    if (static_cast<long long>(i) == highlighted)
      if (auto* anim = button.get<pf::Animator>()) anim->enabled = true;
    // A counter of 3 leaves buttons 0 to 3 playable and locks 4 onwards; a negative counter locks
    // them all. The sign is tested first because the cast would turn -1 into a huge index.
    if (unlocked < 0 || static_cast<size_t>(unlocked) < i) {
      if (auto* b = button.get<pf::Button>()) b->interactable = false;
      if (image) image->sprite = lockImage;
    }
  }
}

void CLManager::setLevel(int selectedLevel) {
  Play_ButtonClickSound();
  engine().prefs().set_int(RunState::of(engine()).choice != 0 ? levelKey1 : levelKey, selectedLevel);
  engine().load_scene("Loading");
}

void CLManager::back() {
  Play_ButtonClickSound();
  engine().load_scene("InAppPurchase");
}

void CLManager::Home() {
  Play_ButtonClickSound();
  engine().load_scene("MainMenu");
}

void CLManager::Play_ButtonClickSound() {
  if (auto* src = object().get<pf::AudioSource>()) src->play_one_shot(sound_touch, 0.7f);
}
