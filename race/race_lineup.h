// The riders of a level, a part of the level manager: the player's rider and its start point,
// the level's opponent group and which of its opponents the start sets going (from the level
// table), the start gates, the guidance arrows, and what a rider does when the race ends.
#pragma once

#include <vector>

#include "race/race_part.h"

class RaceLineup : public RacePart {
 public:
  using RacePart::RacePart;

  pf::ObjRef Ghostplayer;  // set at level start: the chosen rider's model
  std::vector<pf::ObjRef> playerList = std::vector<pf::ObjRef>(3);  // player object per rider index
  pf::ObjRef player;  // destroyed when the player goes home
  // Per level index: the opponent group and the start point; per rider index: the player
  // objects of each mode and the guidance arrow.
  std::vector<pf::ObjRef> ZoneEnemies, zonePositions, players, Bikes, arrow;
  pf::ObjRef zone1enemies;
  pf::ObjRef bikevol;  // the bike's engine sound

  // Level start: the chosen rider's model carries the ghost; in Bike Mode the horse player goes.
  void choose_rider();
  // The rider of the chosen index is the one the finish and the pickups react to.
  void tag_player();
  // The counted start's end: the ghost starts recording, the rider and the opponents go.
  void start_riders();
  // The race is over for the player's rider: the horse's steps or the bike's end part stop.
  void end_race();
  // The won race's ghost stops recording, is saved and replays.
  void replay_ghost();
  void horse_walk_sound(bool audible);
  void bike_sound(bool audible);

  void disableArrow();
  // Every level's opponent group off; disableEnemies also takes the arrow away.
  void groups_off();
  void disableEnemies();
  void activatingEnemies(int quest);
  void settingPositions(int quest);
  void AllowEnemy();
  void Opendoors();
};
