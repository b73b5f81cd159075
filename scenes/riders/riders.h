// The riders of the race, on the models of scenes/rider_models.* in one look: three player bikes
// with their riders, the Horse-Mode player with its three horse models, and the opponent bikes
// and horses. The race scene and the level builder call these; each rider is also a named
// template ("PlayerBike0".."PlayerBike2", "HorseModel0".."HorseModel2", "OpponentBike",
// "OpponentHorse") for scenes that create them by name.
//
// Axes: every rider faces +z, wheels or hooves on the ground at its origin.
#pragma once

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/animation.h"

namespace riders {

constexpr int kRiderCount = 3;

// A player bike: the bike object carries the motorbike controller (disabled until the roster
// enables it) and the character mover. Child 0 is the leaning body; its child 2 is the
// exhaust smoke that a race end switches off.
struct PlayerBike {
  pf::GameObject* bike = nullptr;
  pf::GameObject* rider = nullptr;  // the rider figure, for the motorbike follow camera
  pf::GameObject* suit = nullptr;   // the rider's suit: what a bike-rider skin dresses
};
PlayerBike build_player_bike(pf::SceneBuilder& b, int index, pf::GameObject* parent = nullptr);

// The one Horse-Mode player object: character mover, action-kit motor, status and rider
// animation, `HorseControll` (disabled until the start signal), `SwipeManager` and
// `PlayerInputControllerC`; the three horse models are its children, only model 0 active.
// The attack component that tags it "Player" is the combat folder's to add.
struct HorsePlayer {
  pf::GameObject* player = nullptr;
  std::array<pf::GameObject*, kRiderCount> models{};
  std::array<pf::Animator*, kRiderCount> anims{};
  std::array<pf::GameObject*, kRiderCount> coats{};  // what a horse skin dresses, per model
  pf::GameObject* hoof_sound = nullptr;
  pf::GameObject* sprint_particles = nullptr;
};
HorsePlayer build_horse_player(pf::SceneBuilder& b, pf::GameObject* parent = nullptr);

// A horse model with its rider (legs that run while the animator's "walk" is true, a jump on
// the "Jump" state). `look` picks the coat and the rider's colours.
pf::GameObject& build_horse_model(pf::SceneBuilder& b, const std::string& name, int look, pf::GameObject* parent);

// Opponents, tagged "Enemy": a trigger capsule and a kinematic body so waypoints see them.
// `first_waypoint` becomes their `Target`; their behaviour is disabled until the start signal.
// `look` picks the colours (0..5).
pf::GameObject& build_opponent_bike(pf::SceneBuilder& b, const std::string& name, int look, pf::GameObject* first_waypoint,
                                    pf::GameObject* parent = nullptr);
pf::GameObject& build_opponent_horse(pf::SceneBuilder& b, const std::string& name, int look,
                                     pf::GameObject* first_waypoint, pf::GameObject* parent = nullptr);

// The motorbike controls canvas ("BikePadCanvas", off until the race's controls come on):
// left and right bottom left, brake and accelerate bottom right; the bike to ride is given its
// MotorbikeControls. Several bikes may share one canvas.
pf::GameObject& build_bike_controls(pf::SceneBuilder& b, std::string name = "BikePadCanvas");

// The Horse-Mode controls ("HorseControllsUI", off until the controls come on): hold-to-turn
// buttons (their group is the level manager's `LeftRightButton`), the sprint button, the
// speed and stamina gauges wired into the player's `HorseControll`, and the touch-controls
// "Jump" button in a group of its own (`CFPP`).
struct HorseControls {
  pf::GameObject* canvas = nullptr;
  pf::GameObject* left_right = nullptr;
  pf::GameObject* jump = nullptr;
};
HorseControls build_horse_controls(pf::SceneBuilder& b, const HorsePlayer& player);

}  // namespace riders
