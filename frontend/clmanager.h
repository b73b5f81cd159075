// The level select: one panel of level buttons per mode, locked buttons shown with the lock
// picture, one button highlighted, and the chosen level started through "Loading".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/saved_keys.h"
#include "platform/core/engine.h"

class CLManager : public pf::Behaviour {
  PF_BEHAVIOUR(CLManager)

 public:
  std::string levelKey{keys::Quest.name};    // receives the chosen Bike-Mode level
  std::string levelKey1{keys::Quest1.name};  // the same for Horse Mode
  // 0: the Bike-Mode buttons as children, 1: the Horse-Mode buttons. A button's place among
  // its siblings is its button index.
  std::vector<pf::ObjRef> container;
  std::vector<std::string> levelIcons1, levelIcons2;  // picture names by button index
  std::string lockImage;                              // picture of a locked button
  std::string sound_touch = "ButtonClick";            // the click clip

  void start() override;

  // `mode`: the saved key of the unlock counter ("Bike" or "horse"); `num`: the element of
  // container to mark. Takes text, so it is a C++ call, not a registered operation.
  void LevelLockunlock(std::string_view mode, int num);
  void setLevel(int selectedLevel);
  void back();
  void Home();
  void Play_ButtonClickSound();
};
