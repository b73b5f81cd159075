// The run's shared state: the class-wide values that outlive a scene but are never saved (the
// player's selection, the race's counters and switches). The engine owns the one copy
// (`RunState::of(engine())`), so two engines in one process run two games apart and the
// driver's `relaunch` starts from these defaults as a new process would.
//
// Each value is registered under the class and field name the game has always used for it
// (`mainmenu.choice`, `CoinCollect.Coins`), in that class's own registration block. Keeping
// them here, at the bottom of the game folders, lets the race and the riders read the garage's
// choices without reaching up into the front end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/engine.h"

struct RunState : pf::StandIn {
  // --- the player's selection (the menus write it, the race reads it) ---
  int choice = 0;             // mainmenu.choice: current mode, 0 Bike Mode, 1 Horse Mode
  int count = 0;              // gameplay.count: chosen rider of the current mode, 0 to 2
  int HelmetNumber = 0;       // gameplay.HelmetNumber: bike-rider skin, 0 (default look) to 5
  int HorseHelmatNumber = 0;  // gameplay.HorseHelmatNumber: horse skin, 0 (default look) to 3
  int showroomCount = 0;      // VehicleSelection.count: the showroom's selected bike
  // End of the coin videos' wait as the garage / the main menu last set it.
  int64_t garageNexttade = 0;
  int64_t menuNexttade = 0;

  // --- start-up ---
  bool firstLaunch = true;  // PlayVideo.firstLaunch: the menu scene not yet entered this run

  // --- the race ---
  int Coins = 0;              // CoinCollect.Coins: coins of the current race
  int Closecall = 0;          // ClosecallBike.Closecall: close calls of the current race
  bool TTT = true;            // QuestManager.TTT: the mode's tutorial was already started
  std::string name = "city";  // QuestManager.name: scenery tag of the level
  int M = 0;                  // QuestManager.M: Horse-Mode position of the last won level
  // OnoffObjects.Horsecall / Bikecall: false only between the level set-up clearing one and the
  // hurdle set-up that reads it.
  bool Horsecall = true;
  bool Bikecall = true;
  bool horsesoundtuto = false;  // Tutorials.horsesoundtuto: the horse's jump sound switch

  // --- outside services ---
  bool InAdFlow = false;  // AdsSDKManager.InAdFlow
  // InitWithDefault.IsanalyticsEnaable: the analytics check's answer, handed over on the main
  // thread.
  bool IsanalyticsEnaable = false;

  static RunState& of(pf::Engine& engine) { return engine.package<RunState>(); }
};
