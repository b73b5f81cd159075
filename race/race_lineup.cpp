#include "race/race_lineup.h"

#include "frame/run_state.h"
#include "platform/media/audio.h"
#include "race/level_table.h"
#include "race/quest_manager.h"
#include "race/roster.h"
#include "race/scenery_sets.h"
#include "riders/ghost.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"

// ---------------------------------------------------------------- the player's rider

void RaceLineup::choose_rider() {
  dogsactive* dogs = qm_.roster();
  if (!dogs) return;
  if (horse_mode()) {
    Ghostplayer = at(dogs->models, RunState::of(engine()).count);
  } else {
    Ghostplayer = at(dogs->BikeModels, RunState::of(engine()).count);
    set_on(dogs->germanshepherds, false);
  }
}

void RaceLineup::tag_player() {
  if (pf::GameObject* p = at(playerList, RunState::of(engine()).count)) p->set_tag("Player");
}

void RaceLineup::settingPositions(int quest) {
  disableArrow();
  pf::GameObject* start_point = at(zonePositions, quest);
  if (!start_point) return;
  pf::GameObject* rider = nullptr;
  if (RunState::of(engine()).choice == 1) rider = at(players, RunState::of(engine()).count);
  else if (RunState::of(engine()).choice == 0) rider = at(Bikes, RunState::of(engine()).count);
  if (!rider) return;
  rider->transform().set_position(start_point->transform().position());
  rider->transform().set_rotation(start_point->transform().rotation());
}

void RaceLineup::start_riders() {
  if (auto* ghost = on<Ghost>(Ghostplayer)) {
    ghost->playGhostRecording();
    ghost->StartRecording();
  }
  dogsactive* dogs = qm_.roster();
  if (horse_mode()) {
    pf::GameObject* rider = engine().find_with_tag("Player");
    if (auto* horse = rider ? rider->get<HorseControll>() : nullptr) {
      horse->set_enabled(true);
      if (horse->HorseSoundWalk) horse->HorseSoundWalk->set_active(true);
    }
  }
  if (auto* horse = dogs ? on<HorseControll>(dogs->germanshepherds) : nullptr) horse->Starting = true;
  AllowEnemy();
  Opendoors();
}

void RaceLineup::end_race() {
  if (horse_mode()) {
    horse_walk_sound(false);
    return;
  }
  // Child 2 of the bike's body is a part of the bike's own build that goes when a race ends.
  dogsactive* dogs = qm_.roster();
  pf::GameObject* bike = dogs ? at(dogs->BikeModels, RunState::of(engine()).count) : nullptr;
  pf::GameObject* body = bike ? bike->child(0) : nullptr;
  if (pf::GameObject* part = body ? body->child(2) : nullptr) part->set_active(false);
}

void RaceLineup::replay_ghost() {
  if (auto* ghost = on<Ghost>(Ghostplayer)) {
    ghost->StopRecordingGhost();
    ghost->SaveGhostToFile();
    ghost->playGhostRecording();
  }
}

void RaceLineup::horse_walk_sound(bool audible) {
  dogsactive* dogs = qm_.roster();
  auto* horse = dogs ? on<HorseControll>(dogs->germanshepherds) : nullptr;
  if (horse && horse->HorseSoundWalk) horse->HorseSoundWalk->set_active(audible);
}

void RaceLineup::bike_sound(bool audible) {
  if (auto* source = on<pf::AudioSource>(bikevol)) source->set_enabled(audible);
}

// The current rider's guidance arrow goes (also when a rider reaches a guidance trigger).
void RaceLineup::disableArrow() {
  if (pf::GameObject* a = at(arrow, RunState::of(engine()).count)) a->set_active(false);
}

// ---------------------------------------------------------------- the opponents

void RaceLineup::groups_off() {
  for (auto& z : ZoneEnemies) set_on(z, false);
}

void RaceLineup::disableEnemies() {
  groups_off();
  disableArrow();
}

void RaceLineup::activatingEnemies(int quest) {
  if (pf::GameObject* z = at(ZoneEnemies, quest)) z->set_active(true);
}

namespace {

pf::Behaviour* script_on(pf::GameObject* rider, levels::Script script) {
  if (!rider) return nullptr;
  if (script == levels::Script::patrolling) return rider->get<patrolling>();
  return rider->get<BikeAi>();
}

}  // namespace

// The level's row says which script of which opponent starts; enabling one already enabled
// changes nothing.
void RaceLineup::AllowEnemy() {
  const levels::LevelRow* row = levels::row(qm_.rules.levelno);
  pf::GameObject* group = at(ZoneEnemies, qm_.rules.levelno);
  if (!row || !group) return;
  for (const levels::OpponentStart& s : row->opponent_start)
    if (pf::Behaviour* script = script_on(group->child(static_cast<size_t>(s.rider)), s.script)) script->set_enabled(true);
}

void RaceLineup::Opendoors() {
  auto* sets = object().get<OnoffObjects>();
  if (!sets) return;
  for (size_t i = 0; i < 4 && i < sets->HorseDoors.size(); ++i)
    if (auto* gate = on<CageOpen>(sets->HorseDoors[i])) gate->OpenDoors();
}
