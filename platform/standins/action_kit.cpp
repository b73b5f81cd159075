/*
 * Drives a character's movement, health, attack animation and hit values from plain fields that
 * other code sets by name or directly. Each fixed step the motor turns its input fields into a
 * velocity, moves the CharacterController on the same object, then corrects velocity and
 * `grounded` from what that move hit. The status, animation and damage components don't call the
 * motor or each other. Their state changes only through the fields and the few methods here.
 */
#include "platform/standins/action_kit.h"

#include <algorithm>

#include "platform/physics/physics.h"

namespace pf {

PF_REGISTER(CharacterMotor) {
  c.field("can_control", &CharacterMotor::can_control)
      .field("input_move_direction", &CharacterMotor::input_move_direction)
      .field("input_jump", &CharacterMotor::input_jump)
      .field("max_speed", &CharacterMotor::max_speed)
      .field("gravity", &CharacterMotor::gravity)
      .field("jump_speed", &CharacterMotor::jump_speed)
      .field("max_fall_speed", &CharacterMotor::max_fall_speed)
      .field("ground_probe", &CharacterMotor::ground_probe)
      .field("grounded", &CharacterMotor::grounded)
      .field("jumping", &CharacterMotor::jumping)
      .field("velocity", &CharacterMotor::velocity);
}

PF_REGISTER(CharacterStatus) {
  c.field("freeze", &CharacterStatus::freeze)
      .field("main_model", &CharacterStatus::main_model)
      .field("use_mecanim", &CharacterStatus::use_mecanim)
      .field("atk", &CharacterStatus::atk)
      .field("matk", &CharacterStatus::matk)
      .field("max_health", &CharacterStatus::max_health)
      .field("health", &CharacterStatus::health)
      .field("max_mana", &CharacterStatus::max_mana)
      .field("mana", &CharacterStatus::mana)
      .field("silence", &CharacterStatus::silence)
      .field("dead", &CharacterStatus::dead)
      .op("revive", &CharacterStatus::revive)
      .op("on_damage", &CharacterStatus::on_damage);
}

PF_REGISTER(RiderAnimation) {
  c.field("animator", &RiderAnimation::animator).field("attack_state", &RiderAnimation::attack_state);
}

PF_REGISTER(DamageRecord) {
  c.field("damage", &DamageRecord::damage)
      .field("magic_damage", &DamageRecord::magic_damage)
      .field("shooter_tag", &DamageRecord::shooter_tag)
      .field("shooter", &DamageRecord::shooter)
      .field("set", &DamageRecord::set);
}

// ---- the motor ----

CharacterController* CharacterMotor::mover() const { return object().get<CharacterController>(); }

bool CharacterMotor::ground_below() const {
  CharacterController* cc = mover();
  if (!cc) return false;
  Transform& t = object().transform();
  // The centre is taken to world space first, then half the unscaled height is dropped: centre y 1
  // and height 2 on an object at y 0 give feet at y 0.
  Vec3 feet = t.transform_point(cc->center) - Vec3{0, cc->height * 0.5f, 0};
  // From just above the feet, so the ray starts outside the ground it stands on.
  Vec3 from = feet + Vec3{0, 0.05f, 0};
  RaycastHit hit;
  // The 0.05 lift is added back to the length, so the default probe of 0.15 casts 0.2 and still
  // ends 0.15 below the feet. A hit on the mover's own collider doesn't count as ground.
  return engine().physics().raycast(from, {0, -1, 0}, ground_probe + 0.05f, &hit) && hit.collider != cc;
}

void CharacterMotor::fixed_update() {
  CharacterController* cc = mover();
  if (!cc) return;
  float dt = engine().fixed_delta_time();
  // Either test is enough to allow a jump; without a mover the step ends above and changes no
  // field.
  grounded = cc->is_grounded || ground_below();

  Vec3 move = can_control ? input_move_direction : Vec3{};
  // Only longer input is cut to length 1, so a half push stays half: 0.5 at max_speed 6 gives 3
  // units a second.
  if (move.length() > 1) move = move.normalized();
  velocity.x = move.x * max_speed;
  velocity.z = move.z * max_speed;

  bool want_jump = can_control && input_jump;
  if (grounded) {
    if (velocity.y < 0) velocity.y = 0;
    jumping = false;
    // Held, the input jumps again at every landing.
    if (want_jump) {
      velocity.y = jump_speed;
      jumping = true;
    }
  }
  // Gravity applies on the ground too. With a 0.02 s step and gravity 20, a resting mover gets
  // -0.4 and is pressed down, while a jump at 7 leaves at 6.6.
  velocity.y = std::max(velocity.y - gravity * dt, -max_fall_speed);
  unsigned hit = cc->move(velocity * dt);
  // Clearing the speed on contact keeps fall speed from building up while standing, and stops a
  // rise at a ceiling.
  if ((hit & kHitBelow) && velocity.y < 0) velocity.y = 0;
  if ((hit & kHitAbove) && velocity.y > 0) velocity.y = 0;
  grounded = cc->is_grounded;
}

// ---- status ----

void CharacterStatus::on_damage(int amount) {
  // Zero or negative amounts are ignored, so this can't heal. A hit of 45 on 30 health stops at 0,
  // not -15.
  if (dead || amount <= 0) return;
  health = std::max(0, health - amount);
  if (health == 0) {
    dead = true;
    freeze = true;
  }
}

void CharacterStatus::revive() {
  dead = false;
  freeze = false;
  health = max_health;
  mana = max_mana;
}

// ---- animation and damage ----

bool RiderAnimation::play_attack(const std::string& state) {
  // The assigned animator wins; otherwise one is searched for on every call and not stored.
  // `attack_state` keeps its old value when none is found.
  Animator* a = animator.get();
  if (!a) a = object().get_in_children<Animator>();
  if (!a) return false;
  a->play(state);
  attack_state = state;
  return true;
}

void DamageRecord::set_attacker(int attack, int magic, std::string tag, ObjRef by) {
  damage = attack;
  magic_damage = magic;
  shooter_tag = std::move(tag);
  shooter = std::move(by);
  set = true;
}

}  // namespace pf
