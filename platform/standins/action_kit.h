// The action kit stand-in: the pieces of a character that the rider scripts drive rather than
// own. A character motor (move and jump inputs, gravity, a ground test) that moves the
// character mover on its object; a character status (freeze flag, main model, attack and magic
// bonuses, mana, silence, health, revive); a rider animation component that plays attack
// states by name; and the damage record that each attack or skill template carries.
//
// The motor works on every physics step: gravity pulls the mover down while it is off the
// ground, a jump starts only from the ground while the jump input is true, and the move input
// is applied in world units a second; a held jump input jumps again at every landing. With `can_control` off the move and jump inputs are
// ignored, gravity still applies.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/media/animation.h"

namespace pf {

class CharacterController;

class CharacterMotor : public Behaviour {
  PF_BEHAVIOUR(CharacterMotor)

 public:
  bool can_control = true;
  Vec3 input_move_direction{};  // world direction, length 0..1
  bool input_jump = false;
  float max_speed = 6;         // units a second at full move input
  float gravity = 20;         // units a second squared
  float jump_speed = 7;        // upward speed a jump starts with
  float max_fall_speed = 30;
  float ground_probe = 0.15f;  // how far below the mover's feet still counts as ground

  bool grounded = false;      // the ground test of the last step
  bool jumping = false;       // a jump started and has not landed yet
  Vec3 velocity{};            // vertical part is the motor's own; horizontal the last input

  void fixed_update() override;
  // True when solid ground lies within `ground_probe` below the mover's feet.
  bool ground_below() const;

 private:
  CharacterController* mover() const;
};

class CharacterStatus : public Behaviour {
  PF_BEHAVIOUR(CharacterStatus)

 public:
  bool freeze = false;
  ObjRef main_model;
  bool use_mecanim = true;  // animations go through the animator (else the legacy clip player)
  int atk = 0, matk = 0;   // attack and magic attack bonuses handed to hit templates
  int max_health = 100, health = 100;
  int max_mana = 100, mana = 100;
  bool silence = false;    // no skill casts while set
  bool dead = false;

  // Takes damage; at 0 health the character is dead and frozen.
  void on_damage(int amount);
  // Back to full health and mana, unfrozen.
  void revive();
};

// Plays attack states by name on the animator of the main model (or its own object).
class RiderAnimation : public Behaviour {
  PF_BEHAVIOUR(RiderAnimation)

 public:
  Ref<Animator> animator;
  std::string attack_state;  // the state playing last (empty before the first attack)

  // Plays `state` on the animator; false when there is none.
  bool play_attack(const std::string& state);
};

// Carried by every attack and skill template: what the hit is worth and who dealt it.
class DamageRecord : public Behaviour {
  PF_BEHAVIOUR(DamageRecord)

 public:
  int damage = 0;       // attack value
  int magic_damage = 0;  // magic attack value
  std::string shooter_tag;
  ObjRef shooter;
  bool set = false;     // the attacker has handed its values over

  void set_attacker(int attack, int magic, std::string tag, ObjRef by);
};

}  // namespace pf
