// The player's attack component. In the race it sits on the horse-mode player object, where
// it tags that object "Player" when the scene loads and keeps the character status
// component's main model in step with the horse the roster chose. It also gives the
// character a melee combo on "Fire1" (or the left Control key), single- and multiple-shot
// skill casts from on-screen buttons, a short dash during melee hits and a flinch when hurt.
//
// It drives the action kit's components on the same object: the character motor (can-control
// switch), the character status (freeze, main model, bonuses, mana, silence, health), the
// rider animation (attack states by name) and the damage record of each hit or skill template.
// Templates and clips in fields are names: an empty name creates or plays nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace pf {
class CharacterMotor;
class CharacterStatus;
}  // namespace pf

// Names the game-manager object, on which the level manager sits.
class Manager : public pf::Behaviour {
  PF_BEHAVIOUR(Manager)

 public:
  pf::ObjRef GameManager;
};

struct AtkSound {
  std::vector<std::string> attackComboVoice = std::vector<std::string>(3);  // one per combo hit
  std::string magicCastVoice;
  std::string hurtVoice;
};

class AttackTriggerC : public pf::Behaviour {
  PF_BEHAVIOUR(AttackTriggerC)

 public:
  enum whileAtk { MeleeFwd = 0, Immobile = 1, WalkFree = 2 };
  enum AimType { Normal = 0, Raycast = 1 };

  pf::ObjRef mainModel;
  pf::ObjRef attackPoint;
  pf::ObjRef cameraZoomPoint;
  pf::ObjRef particlePoints;
  std::string attackPrefab;
  bool shoot = false;
  bool hitting = false;
  bool jumper = false;
  bool useMecanim = true;
  int whileAttack = MeleeFwd;
  int aimingType = Normal;
  std::vector<std::string> skillPrefab = std::vector<std::string>(3);
  bool tutorial = true;
  bool atkDelay = false;
  bool freeze = false;
  std::vector<pf::ObjRef> skillIcon = std::vector<pf::ObjRef>(3);
  int skillIconSize = 80;
  float attackSpeed = 0.15f;
  float nextFire = 0;
  float atkDelay1 = 0.1f;
  float skillDelay = 0.3f;
  bool bulletDelay = true;
  std::vector<std::string> attackCombo = std::vector<std::string>(3);
  float attackAnimationSpeed = 1;
  std::vector<std::string> skillAnimation = std::vector<std::string>(3);
  float skillAnimationSpeed = 1;
  std::vector<int> manaCost = std::vector<int>(3);
  std::string hurt;
  bool meleefwd = false;
  bool isCasting = false;
  int c = 0;
  int conCombo = 0;
  pf::ObjRef Maincam;
  std::string MaincamPrefab;
  std::string attackPointPrefab;
  pf::Ref<pf::Behaviour> questM;  // the race level
  int str = 0;
  int matk = 0;
  pf::ObjRef aimIcon;
  int aimIconSize = 40;
  bool flinch = false;
  int skillEquip = 0;
  pf::Vec3 knock{};
  AtkSound sound;
  pf::ObjRef pet;
  pf::ObjRef joystick;
  bool Fireball = false;
  std::string BulletFire;
  std::string FireBall;
  bool GunFire = false;
  std::vector<pf::ObjRef> attackPoint2;

  void awake() override;
  void start() override;
  void update() override;

  void firebuttonfunction();
  void Multiplefirebuttonfunction();
  void Attacktrue() { Fireball = GunFire = true; }
  void Hit() { hitting = true; }
  void Flinch(pf::Vec3 dir);
  void WhileAttackSet(int watk);

 private:
  pf::CharacterMotor* motor() const;
  pf::CharacterStatus* status() const;
  void control(bool on);
  void refresh_bonuses();
  // Plays a combo or cast animation and returns its length in seconds.
  float play(const std::string& clip, float legacy_speed);
  void voice(const std::string& clip);
  // Creates a hit or skill template at `at` and hands it the attack values.
  void spawn(const std::string& prefab, const pf::GameObject& at);
  pf::Sequence combo();
  pf::Sequence cast(int skill, bool multiple);
  pf::Sequence release_all(int skill);
  pf::Sequence dash();
  pf::Sequence flinch_for_a_moment();
};
