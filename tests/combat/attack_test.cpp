// The player's attack component: what it does when the scene loads (the "Player" tag, the main
// model, a missing attack point), the melee combo's pacing and restart, refused and granted
// skill casts, and the flinch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/attack.h"
#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/physics/physics.h"
#include "platform/standins/action_kit.h"

namespace {

// One frame is 0.02 s, the step in which the times below can be told apart.
constexpr float kFrame = 1.0f / 50;

// The tag lets count() find what an attack created, and the DamageRecord holds what the attack
// wrote into it. These builders are registered under the names that build() puts into the prefab
// fields.
pf::GameObject& make_hit(pf::Engine& e, pf::GameObject* parent) {
  pf::GameObject& o = e.create_object("AttackTestHit", parent);
  o.set_tag("Hit");
  o.add<pf::DamageRecord>();
  return o;
}
pf::GameObject& make_bolt(pf::Engine& e, pf::GameObject* parent) {
  pf::GameObject& o = e.create_object("AttackTestBolt", parent);
  o.set_tag("Bolt");
  o.add<pf::DamageRecord>();
  return o;
}
pf::GameObject& make_point(pf::Engine& e, pf::GameObject* parent) { return e.create_object("AttackTestPoint", parent); }
PF_TEMPLATE("AttackTestHit", make_hit);
PF_TEMPLATE("AttackTestBolt", make_bolt);
PF_TEMPLATE("AttackTestPoint", make_point);

struct AttackTest : ::testing::Test {
  pf::Engine eng;
  pf::GameObject* hero = nullptr;
  AttackTriggerC* atk = nullptr;
  pf::CharacterStatus* status = nullptr;
  pf::CharacterMotor* motor = nullptr;
  pf::Animator* anim = nullptr;


  // The horse-mode player as the scene holds it; `with_point` gives it an attack point template.
  void build(bool with_point = true) {
    hero = &eng.create_object("HorsePlayer");
    // The hero stays inactive while its components and fields are filled in. Activating it and
    // running one frame come last, so that start-up finds the finished set-up.
    hero->set_active(false);
    hero->add<pf::CharacterController>();
    motor = &hero->add<pf::CharacterMotor>();
    status = &hero->add<pf::CharacterStatus>();
    status->atk = 12;
    status->matk = 30;
    status->mana = 50;
    hero->add<pf::RiderAnimation>();
    anim = &hero->add<pf::Animator>();
    // The timings below follow from these lengths: the third clip's 0.8 s less 0.3 s gives a pause
    // of 0.5 s, and a cast lasts 1 s.
    anim->lengths = {{"Hit1", 0.5f}, {"Hit2", 0.5f}, {"Hit3", 0.8f}, {"Cast", 1.0f}};
    atk = &hero->add<AttackTriggerC>();
    atk->whileAttack = AttackTriggerC::Immobile;
    atk->attackCombo = {"Hit1", "Hit2", "Hit3"};
    atk->attackPrefab = "AttackTestHit";
    atk->skillAnimation = {"Cast", "Cast", ""};
    atk->skillPrefab = {"AttackTestBolt", "AttackTestBolt", ""};
    // Against 50 mana, skill 0 is affordable and skill 1 costs exactly all of it.
    atk->manaCost = {10, 50, 0};
    if (with_point) atk->attackPointPrefab = "AttackTestPoint";
    hero->set_active(true);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // Rounds to the nearest frame; without the 0.5f a quotient such as 2.9999 would be cut to 2
  // frames instead of 3.
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  void press_fire1() {
    // The button is down for exactly one frame and released before the next, so each call is a
    // fresh press. The call itself uses up 0.02 s.
    eng.input().feed_virtual_button("Fire1", true);
    eng.frame(kFrame);
    eng.input().feed_virtual_button("Fire1", false);
  }
  size_t count(const char* tag) { return eng.find_all_with_tag(tag).size(); }
  // Taking the events empties the list, so a later call sees only newer lines. Events of other
  // kinds are dropped on the way.
  std::vector<std::string> logs() {
    std::vector<std::string> out;
    for (auto& l : eng.events().take())
      if (l.rfind("log ", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(AttackTest, SceneLoadTagsThePlayerAndHandsOverTheModel) {
  build();
  EXPECT_EQ(hero->tag(), "Player");
  EXPECT_EQ(status->main_model.get(), hero) << "an empty main model is the own object";
  EXPECT_TRUE(status->use_mecanim);
  EXPECT_EQ(atk->str, 12);
  EXPECT_EQ(atk->matk, 30);
  ASSERT_NE(atk->attackPoint.get(), nullptr);
  EXPECT_EQ(atk->attackPoint->parent(), hero);
  EXPECT_TRUE(atk->Fireball && atk->GunFire);
}

TEST_F(AttackTest, NoAttackPointMeansNoAttacksAndOneLogLine) {
  build(false);
  // This call also removes the line logged while loading, so the empty check at the end shows that
  // the three presses added none.
  EXPECT_EQ(logs(), std::vector<std::string>{"log Please assign Attack Point"});
  EXPECT_TRUE(atk->freeze);
  for (int i = 0; i < 3; ++i) {
    press_fire1();
    seconds(0.5f);
  }
  EXPECT_EQ(count("Hit"), 0u);
  EXPECT_TRUE(logs().empty());
}

TEST_F(AttackTest, EachPressDeliversOneHitAndQuickPressesWalkTheCombo) {
  build();
  press_fire1();
  EXPECT_TRUE(atk->isCasting);
  EXPECT_FALSE(motor->can_control);
  EXPECT_EQ(anim->current_state(), "Hit1");
  // With the frame of the press, 0.08 s have passed after this step and 0.14 s after the next; the
  // hit must appear between the two.
  seconds(0.06f);
  EXPECT_EQ(count("Hit"), 0u) << "the hit template waits for the wind-up";
  seconds(0.06f);
  ASSERT_EQ(count("Hit"), 1u);
  auto* record = eng.find_with_tag("Hit")->get<pf::DamageRecord>();
  EXPECT_EQ(record->damage, 12);
  EXPECT_EQ(record->shooter_tag, "Player");
  EXPECT_EQ(record->shooter.get(), hero);
  seconds(0.2f);
  EXPECT_FALSE(atk->isCasting);
  EXPECT_TRUE(motor->can_control);
  // c has moved on, so the next quick press plays the second clip.
  EXPECT_EQ(atk->c, 1);

  press_fire1();  // within 0.5 s of nextFire: the next clip
  EXPECT_EQ(anim->current_state(), "Hit2");
  seconds(0.4f);
  press_fire1();
  EXPECT_EQ(anim->current_state(), "Hit3");
  seconds(0.15f);
  // Counts the hits of all three presses, as the earlier ones are still in the scene.
  EXPECT_EQ(count("Hit"), 3u);
  EXPECT_TRUE(atk->atkDelay) << "after the last clip, a pause of its length less 0.3 s";
  press_fire1();
  EXPECT_EQ(count("Hit"), 3u);
  // Long enough for the 0.5 s pause to end, after which the combo is back at its first clip.
  seconds(0.5f);
  EXPECT_FALSE(atk->atkDelay);
  EXPECT_EQ(atk->c, 0);
}

TEST_F(AttackTest, APressLongAfterNextFireRestartsTheCombo) {
  build();
  press_fire1();
  seconds(0.4f);
  ASSERT_EQ(atk->c, 1);
  // Brings the time since the press to about 1 s, past the half second in which a press would have
  // gone on to "Hit2".
  seconds(0.6f);
  press_fire1();
  EXPECT_EQ(anim->current_state(), "Hit1");
}

TEST_F(AttackTest, EmptyFirstComboClipBlocksAttacksUntilRearmed) {
  build();
  atk->attackCombo = {"", "Hit2", "Hit3"};
  press_fire1();
  frames(1);
  EXPECT_EQ(logs(), std::vector<std::string>{"log Please assign attack animation in Attack Combo"});
  EXPECT_FALSE(atk->Fireball);
  // Neither waiting nor putting the clips back is enough: attacks stay blocked until Attacktrue()
  // is called.
  seconds(1);
  atk->attackCombo = {"Hit1", "Hit2", "Hit3"};
  press_fire1();
  seconds(0.2f);
  EXPECT_EQ(count("Hit"), 0u) << "blocked";
  atk->Attacktrue();
  press_fire1();
  seconds(0.2f);
  EXPECT_EQ(count("Hit"), 1u);
}

TEST_F(AttackTest, SkillCostingAllTheManaIsRefused) {
  build();
  atk->skillEquip = 1;  // costs 50, mana is 50
  atk->firebuttonfunction();
  // A granted cast would have released its bolt after about 0.7 s, so by now its absence means a
  // refusal. The mana has to exceed the cost, not just equal it.
  seconds(2.5f);
  EXPECT_EQ(count("Bolt"), 0u);
  EXPECT_FALSE(atk->Fireball) << "a refused cast leaves the ready flag off";
}

TEST_F(AttackTest, SingleShotReleasesBeforeTheCastEndsAndRearmsLater) {
  build();
  atk->skillEquip = 0;
  atk->firebuttonfunction();
  EXPECT_TRUE(atk->isCasting);
  EXPECT_EQ(anim->current_state(), "Cast");
  // 0.66 s and then 0.74 s lie on either side of the release at 0.7 s. At about 1.06 s the cast is
  // over but the ready flag is still off; it is back by about 2.5 s.
  seconds(0.66f);
  EXPECT_EQ(count("Bolt"), 0u);
  seconds(0.08f);
  ASSERT_EQ(count("Bolt"), 1u) << "released 0.3 s before the 1 s cast ends";
  // A bolt carries the status's matk of 30, where the melee hit carried its atk of 12.
  EXPECT_EQ(eng.find_with_tag("Bolt")->get<pf::DamageRecord>()->magic_damage, 30);
  EXPECT_TRUE(atk->shoot);
  seconds(0.32f);
  EXPECT_FALSE(atk->isCasting);
  EXPECT_FALSE(atk->Fireball);
  seconds(1.45f);
  EXPECT_TRUE(atk->Fireball);
}

TEST_F(AttackTest, MultipleShotReleasesAtEveryPoint) {
  build();
  for (int i = 0; i < 3; ++i) atk->attackPoint2.push_back(&eng.create_object("Muzzle"));
  atk->Multiplefirebuttonfunction();
  // Half a second beyond the first release leaves room for bolts that do not all appear in the
  // same frame.
  seconds(0.75f + 0.5f);
  EXPECT_EQ(count("Bolt"), 3u);
  seconds(1.6f);
  EXPECT_TRUE(atk->Fireball);
}

TEST_F(AttackTest, FlinchLastsAFifthOfASecondAndGivesControlBack) {
  build();
  press_fire1();
  ASSERT_FALSE(motor->can_control);
  atk->Flinch({1, 0, 0});
  // No frame has run yet, so Flinch() itself must set the flag and the knock. The 0.22 s after it
  // are 11 frames, one more than a fifth of a second.
  EXPECT_TRUE(atk->flinch);
  EXPECT_FLOAT_EQ(atk->knock.x, 1);
  seconds(0.22f);
  EXPECT_FALSE(atk->flinch);
  EXPECT_TRUE(motor->can_control) << "even during a combo";
}

TEST_F(AttackTest, WhileAttackSetMapsItsArgument) {
  build();
  // 1 and 2 stand for themselves; the values tried outside that range, on both sides, fall back to
  // 0.
  for (auto [arg, want] : {std::pair{2, 2}, {1, 1}, {0, 0}, {7, 0}, {-1, 0}}) {
    atk->WhileAttackSet(arg);
    EXPECT_EQ(atk->whileAttack, want);
  }
}

}  // namespace
