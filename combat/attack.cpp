#include "combat/attack.h"

#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/media/render.h"
#include "platform/physics/physics.h"
#include "platform/standins/action_kit.h"
#include "riders/race_level.h"

// The voices read as [[combo voices], cast voice, hurt voice].
PF_RECORD(AtkSound) {
  r.field("attackComboVoice", &AtkSound::attackComboVoice)
      .field("magicCastVoice", &AtkSound::magicCastVoice)
      .field("hurtVoice", &AtkSound::hurtVoice);
}

PF_REGISTER(Manager) { c.field("GameManager", &Manager::GameManager); }

// These strings are the names by which data and calls reach the members. "Attacktrue" is also the
// string cast() and release_all() pass to invoke(), so renaming it here means changing it there.
// Fireball and FireBall are separate fields that differ only in case; the ready flag is Fireball.
PF_REGISTER(AttackTriggerC) {
  using A = AttackTriggerC;
  c.field("mainModel", &A::mainModel)
      .field("attackPoint", &A::attackPoint)
      .field("cameraZoomPoint", &A::cameraZoomPoint)
      .field("particlePoints", &A::particlePoints)
      .field("attackPrefab", &A::attackPrefab)
      .field("shoot", &A::shoot)
      .field("hitting", &A::hitting)
      .field("jumper", &A::jumper)
      .field("useMecanim", &A::useMecanim)
      .field("whileAttack", &A::whileAttack)
      .field("aimingType", &A::aimingType)
      .field("skillPrefab", &A::skillPrefab)
      .field("tutorial", &A::tutorial)
      .field("atkDelay", &A::atkDelay)
      .field("freeze", &A::freeze)
      .field("skillIcon", &A::skillIcon)
      .field("skillIconSize", &A::skillIconSize)
      .field("attackSpeed", &A::attackSpeed)
      .field("nextFire", &A::nextFire)
      .field("atkDelay1", &A::atkDelay1)
      .field("skillDelay", &A::skillDelay)
      .field("bulletDelay", &A::bulletDelay)
      .field("attackCombo", &A::attackCombo)
      .field("attackAnimationSpeed", &A::attackAnimationSpeed)
      .field("skillAnimation", &A::skillAnimation)
      .field("skillAnimationSpeed", &A::skillAnimationSpeed)
      .field("manaCost", &A::manaCost)
      .field("hurt", &A::hurt)
      .field("meleefwd", &A::meleefwd)
      .field("isCasting", &A::isCasting)
      .field("c", &A::c)
      .field("conCombo", &A::conCombo)
      .field("Maincam", &A::Maincam)
      .field("MaincamPrefab", &A::MaincamPrefab)
      .field("attackPointPrefab", &A::attackPointPrefab)
      .field("questM", &A::questM)
      .field("str", &A::str)
      .field("matk", &A::matk)
      .field("aimIcon", &A::aimIcon)
      .field("aimIconSize", &A::aimIconSize)
      .field("flinch", &A::flinch)
      .field("skillEquip", &A::skillEquip)
      .field("knock", &A::knock)
      .field("sound", &A::sound)
      .field("pet", &A::pet)
      .field("joystick", &A::joystick)
      .field("Fireball", &A::Fireball)
      .field("BulletFire", &A::BulletFire)
      .field("FireBall", &A::FireBall)
      .field("GunFire", &A::GunFire)
      .field("attackPoint2", &A::attackPoint2)
      .op("firebuttonfunction", &A::firebuttonfunction)
      .op("Multiplefirebuttonfunction", &A::Multiplefirebuttonfunction)
      .op("Attacktrue", &A::Attacktrue)
      .op("Hit", &A::Hit)
      .op("WhileAttackSet", &A::WhileAttackSet);
}

namespace {
// One dash covers about 5 * 0.2 = 1 unit.
constexpr float kDashSpeed = 5;  // units a second, for 0.2 s
constexpr float kDashTime = 0.2f;
constexpr float kComboRestart = 0.5f;  // a press this long after nextFire starts the combo over
constexpr float kReleaseLead = 0.3f;   // a cast releases this long before its animation ends
constexpr float kRearm = 1.5f;         // a cast's ready flag comes back this long after release

// Returns null for an index outside the list, negative ones included, so callers can pass c or a
// skill number unchecked. The pointer refers into the vector and must not be kept across a change
// to it.
const std::string* entry(const std::vector<std::string>& xs, int i) {
  return i >= 0 && i < static_cast<int>(xs.size()) ? &xs[static_cast<size_t>(i)] : nullptr;
}
}  // namespace

pf::CharacterMotor* AttackTriggerC::motor() const { return object().get<pf::CharacterMotor>(); }
pf::CharacterStatus* AttackTriggerC::status() const { return object().get<pf::CharacterStatus>(); }

void AttackTriggerC::control(bool on) {
  if (auto* m = motor()) m->can_control = on;
}

// Runs in awake() and at the start of each combo or cast, so a changed status counts from the next
// attack on. Without a status the present values stay.
void AttackTriggerC::refresh_bonuses() {
  if (auto* s = status()) {
    str = s->atk;
    matk = s->matk;
  }
}

void AttackTriggerC::awake() {
  if (!mainModel) mainModel = &object();
  if (auto* s = status()) {
    s->main_model = mainModel;
    s->use_mecanim = useMecanim;
  }
  object().set_tag("Player");
  if (auto* m = object().get<Manager>(); m && m->GameManager) questM = riders::race_level_on(*m->GameManager);
  refresh_bonuses();
  // The legacy clip player here has no layers, so the combo clips need none set.
  if (!attackPoint) {
    if (attackPointPrefab.empty()) {
      engine().log("Please assign Attack Point");
      freeze = true;
      return;
    }
    const pf::Transform& t = object().transform();
    attackPoint = engine().instantiate(attackPointPrefab, t.position(), t.rotation(), &object());
  }
}

void AttackTriggerC::start() { Fireball = GunFire = true; }

void AttackTriggerC::update() {
  pf::Engine& e = engine();
  // atkDelay is raised during the last clip of a full combo, so aiming and presses wait until it
  // ends.
  if (freeze || atkDelay || e.time_scale() == 0) return;
  if (auto* s = status(); s && s->freeze) return;

  // dash() only raises and lowers meleefwd; the movement itself happens here, frame by frame.
  if (meleefwd)
    if (auto* mover = object().get<pf::CharacterController>())
      mover->move(object().transform().forward() * (kDashSpeed * e.delta_time()));

  if (aimingType == Raycast && Maincam && attackPoint) {
    const pf::Transform& cam = Maincam->transform();
    pf::RaycastHit hit;
    // Turns the attack point towards what the camera looks at, up to 1000 units away, or parallel
    // to the camera when nothing is hit. spawn() copies that rotation to the prefab.
    if (e.physics().raycast(cam.position(), cam.forward(), 1000, &hit))
      attackPoint->transform().look_at(hit.point);
    else
      attackPoint->transform().set_rotation(cam.rotation());
  }

  // hitting counts as a press and is cleared only once an attack is accepted below, so one set
  // during the cooldown still takes effect afterwards.
  if (!hitting && !e.input().virtual_button("Fire1") && !e.input().key_down("LeftControl")) return;
  float now = static_cast<float>(e.time());
  if (now <= nextFire || isCasting || !Fireball) return;
  Fireball = false;
  // With nextFire at 10.0, a press at 10.3 goes on with the next clip of the combo, while one at
  // 10.6 starts again from the first.
  if (now > nextFire + kComboRestart) c = 0;
  hitting = false;
  if (!attackCombo.empty()) {
    // conCombo counts the hits still owed; combo() plays one for each and stops at zero.
    conCombo += 1;
    start_sequence(combo());
  }
}

// Starts the clip and returns the seconds its caller should reckon with, or 0 if no player is
// found. legacy_speed counts only without the animator: a 1.2 s clip at speed 2 returns 0.6, and a
// speed of zero or less is taken as 1.
float AttackTriggerC::play(const std::string& clip, float legacy_speed) {
  if (useMecanim) {
    if (auto* ra = object().get<pf::RiderAnimation>()) ra->play_attack(clip);
    auto* a = object().get_in_children<pf::Animator>();
    return a ? a->length(clip) : 0;
  }
  auto* a = object().get_in_children<pf::Animation>();
  if (!a) return 0;
  a->play(clip);
  return a->length(clip) / (legacy_speed > 0 ? legacy_speed : 1);
}

void AttackTriggerC::voice(const std::string& clip) {
  if (clip.empty()) return;
  if (auto* src = object().get<pf::AudioSource>()) src->play_one_shot(clip);
  else engine().cue_sound(clip, 1);
}

// The damage record gets str and matk as they are at this moment, with the "Player" tag that
// awake() put on this object. A prefab without a record is still spawned.
void AttackTriggerC::spawn(const std::string& prefab, const pf::GameObject& at) {
  if (prefab.empty()) return;
  pf::GameObject* o = engine().instantiate(prefab, at.transform().position(), at.transform().rotation());
  if (!o) return;
  if (auto* record = o->get<pf::DamageRecord>()) record->set_attacker(str, matk, "Player", &object());
}

pf::Sequence AttackTriggerC::combo() {
  const std::string* clip = entry(attackCombo, c);
  if (!clip || clip->empty()) {
    engine().log("Please assign attack animation in Attack Combo");
    co_return;  // the ready flag stays off
  }
  refresh_bonuses();
  isCasting = true;
  if (whileAttack == MeleeFwd) {
    control(false);
    start_sequence(dash());
  } else if (whileAttack == Immobile) {
    control(false);
  }
  if (const std::string* v = entry(sound.attackComboVoice, c)) voice(*v);

  // With two clips, the first press plays clip 0, spawns after atkDelay1 and leaves c at 1. A
  // timely second press plays clip 1 and brings c to 2, the list's size, so c returns to 0 and the
  // clip's length is waited out.
  while (conCombo > 0) {
    const std::string* hit = entry(attackCombo, c);
    float length = hit ? play(*hit, attackAnimationSpeed) : 0;
    co_await pf::wait_seconds(atkDelay1);
    c += 1;
    // Counted from the hit, not from the press, since atkDelay1 has already passed.
    nextFire = static_cast<float>(engine().time()) + attackSpeed;
    if (attackPoint) spawn(attackPrefab, *attackPoint);
    conCombo -= 1;
    if (c < static_cast<int>(attackCombo.size())) {
      co_await pf::wait_seconds(attackSpeed);
    } else {
      c = 0;
      atkDelay = true;
      co_await pf::wait_seconds(useMecanim ? length - kReleaseLead : length);
      atkDelay = false;
    }
  }
  isCasting = false;
  Fireball = true;
  control(true);
}

pf::Sequence AttackTriggerC::dash() {
  meleefwd = true;
  co_await pf::wait_seconds(kDashTime);
  meleefwd = false;
}

void AttackTriggerC::firebuttonfunction() {
  Fireball = false;
  start_sequence(cast(skillEquip, false));
}

void AttackTriggerC::Multiplefirebuttonfunction() {
  Fireball = false;
  start_sequence(cast(skillEquip, true));
}

// Casts one skill, from attackPoint or, with multiple set, from the points in attackPoint2. The
// checks come before control is taken away, so a refused cast leaves the character free to move.
pf::Sequence AttackTriggerC::cast(int skill, bool multiple) {
  const std::string* anim = entry(skillAnimation, skill);
  if (!anim || anim->empty()) {
    engine().log("Please assign skill animation in Skill Animation");
    co_return;
  }
  refresh_bonuses();
  pf::CharacterStatus* s = status();
  // A skill past the end of manaCost costs 0; a negative one has already been turned away by
  // entry(). The comparison is strict: with 20 mana a cost of 19 passes and 20 is refused.
  int cost = skill < static_cast<int>(manaCost.size()) ? manaCost[static_cast<size_t>(skill)] : 0;
  // Mana is compared, not spent; a refusal leaves the ready flag off.
  if (!s || cost >= s->mana || s->silence) co_return;
  voice(sound.magicCastVoice);
  isCasting = true;
  control(false);
  // Through the animator the multiple-shot cast always plays the second cast animation.
  const std::string* shown = multiple && useMecanim ? entry(skillAnimation, 1) : anim;
  float length = shown ? play(*shown, skillAnimationSpeed) : 0;
  nextFire = static_cast<float>(engine().time()) + skillDelay;
  // A 1.5 s clip releases at 1.2 s when bulletDelay is set, and otherwise 0.1 s after the start.
  co_await pf::wait_seconds(bulletDelay ? length - kReleaseLead : 0.1f);
  shoot = true;
  const std::string* prefab = nullptr;
  if (skill >= 0 && skill < static_cast<int>(skillPrefab.size())) prefab = &skillPrefab[static_cast<size_t>(skill)];
  if (multiple) {
    // Runs beside this sequence, so its own half-second wait does not lengthen the skillDelay
    // below.
    start_sequence(release_all(skill));
  } else if (prefab && attackPoint) {
    spawn(*prefab, *attackPoint);
  }
  co_await pf::wait_seconds(skillDelay);
  isCasting = false;
  shoot = false;
  control(true);
  // For a single shot the ready flag's delay starts here, after skillDelay; release_all()
  // schedules it for the multiple one.
  if (!multiple) invoke("Attacktrue", kRearm);
}

pf::Sequence AttackTriggerC::release_all(int skill) {
  co_await pf::wait_seconds(0.5f);
  if (skill < 0 || skill >= static_cast<int>(skillPrefab.size())) co_return;
  for (const pf::ObjRef& point : attackPoint2) {
    if (point) spawn(skillPrefab[static_cast<size_t>(skill)], *point);
    invoke("Attacktrue", kRearm);
  }
}

// The voice needs a living character, but the knock direction and the flinch apply regardless. The
// hurt clip plays only through the legacy player.
void AttackTriggerC::Flinch(pf::Vec3 dir) {
  if (auto* s = status(); !sound.hurtVoice.empty() && s && s->health > 0) voice(sound.hurtVoice);
  knock = dir;
  start_sequence(flinch_for_a_moment());
  if (!useMecanim && !hurt.empty())
    if (auto* a = object().get_in_children<pf::Animation>()) a->play(hurt);
}

pf::Sequence AttackTriggerC::flinch_for_a_moment() {
  flinch = true;
  co_await pf::wait_seconds(0.2f);
  flinch = false;
  control(true);  // even during a combo
}

void AttackTriggerC::WhileAttackSet(int watk) {
  // Any value other than 1 or 2, such as 0 or 7, selects MeleeFwd.
  whileAttack = watk == 2 ? WalkFree : watk == 1 ? Immobile : MeleeFwd;
}
