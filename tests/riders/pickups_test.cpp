// Pickups and hazards: coins and close calls pay at once and only for the player, the horse's
// stamina and hurdle contacts, the booster, the rock-smash window of each rider and the
// one-second attack volume.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"
#include "riders/horse_control.h"
#include "riders/pickups.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Fifty frames make one second, so the 0.7 s of the rock window is 35 frames and the waits below
// can end a few frames to either side of a deadline.
constexpr float kFrame = 1.0f / 50;

// Stands in for a break effect. Its tag lets a test find the spawned object without holding a
// pointer to it.
pf::GameObject& make_burst(pf::Engine& e, pf::GameObject* parent) {
  pf::GameObject& o = e.create_object("PickupTestBurst", parent);
  o.set_tag("Burst");
  return o;
}
// The effect fields refer to the template by this string, so it has to match the DestroyEffect
// values set below.
PF_TEMPLATE("PickupTestBurst", make_burst);

using testkit::TempDir;

struct PickupTest : ::testing::Test {
  // Declared before the engine, so the directory exists when the engine is built on it and is
  // removed only after the engine is gone.
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};

  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }
  int balance() { return eng.prefs().get_int("TotalScore"); }

  // A moving body with a box, tagged as given, parked far away until `touch` moves it in.
  pf::GameObject& mover(const std::string& tag) {
    pf::GameObject& o = eng.create_object(tag + "Body");
    o.set_tag(tag);
    o.transform().set_position({100, 0, 0});
    auto& rb = o.add<pf::Rigidbody>();
    rb.use_gravity = false;
    rb.is_kinematic = true;
    o.add<pf::BoxCollider>();
    return o;
  }
  pf::GameObject& trigger(const std::string& name, pf::Vec3 at = {}) {
    pf::GameObject& o = eng.create_object(name);
    o.transform().set_position(at);
    o.add<pf::BoxCollider>().is_trigger = true;
    return o;
  }
  pf::AudioSource& sound(const std::string& tag) {
    pf::GameObject& o = eng.create_object(tag);
    o.set_tag(tag);
    auto& src = o.add<pf::AudioSource>();
    // The clip is named after the tag, so the source tagged PickSound appears in the event log as
    // "play PickSoundClip".
    src.clip = tag + "Clip";
    return src;
  }
  std::vector<std::string> events_starting(const std::string& prefix) {
    // Taking the events empties the log: lines with another prefix are dropped too, and a second
    // call sees only what came later.
    std::vector<std::string> out;
    for (auto& l : eng.events().take())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

// ---- coins and close calls ----

TEST_F(PickupTest, CoinPaysOnlyThePlayer) {
  eng.prefs().set_int("TotalScore", 100);
  sound("PickSound");
  pf::GameObject& coin = trigger("Coin");
  coin.add<CoinCollect>();
  pf::GameObject& rival = mover("Enemy");
  pf::GameObject& hurdle = mover("Untagged");
  pf::GameObject& player = mover("Player");
  frames(1);
  for (pf::GameObject* other : {&rival, &hurdle}) {
    other->transform().set_position({0, 0, 0});
    frames(2);
    other->transform().set_position({100, 0, 0});
  }
  EXPECT_TRUE(coin.active_self());
  EXPECT_EQ(RunState::of(eng).Coins, 0);
  EXPECT_EQ(balance(), 100);
  eng.events().take();

  player.transform().set_position({0, 0, 0});
  frames(2);
  EXPECT_FALSE(coin.active_self());
  EXPECT_EQ(RunState::of(eng).Coins, 1);
  EXPECT_EQ(balance(), 120) << "paid into the store at once";
  EXPECT_EQ(events_starting("play "), std::vector<std::string>{"play PickSoundClip"});
}

TEST_F(PickupTest, CloseCallScoresOnceAndTheGateStays) {
  sound("CollideSound");
  pf::GameObject& gate = trigger("Gate");
  gate.add<ClosecallBike>();
  pf::GameObject& player = mover("Player");
  frames(1);
  for (int pass = 0; pass < 3; ++pass) {
    player.transform().set_position({0, 0, 0});
    frames(2);
    player.transform().set_position({100, 0, 0});
    frames(2);
  }
  EXPECT_EQ(RunState::of(eng).Closecall, 1);
  EXPECT_EQ(balance(), 20);
  EXPECT_TRUE(gate.active_self());
  EXPECT_FALSE(gate.get<pf::BoxCollider>()->enabled);
}

// ---- the horse's contacts ----

struct HorseContacts : PickupTest {
  pf::GameObject* rider = nullptr;
  HorseControll* horse = nullptr;
  OnTriggerWithOtherObjects* contacts = nullptr;
  void SetUp() override {
    PickupTest::SetUp();
    rider = &eng.create_object("HorseRider");
    horse = &rider->add<HorseControll>();
    // A running controller could change Speed and Stamina between the lines of a test; disabled,
    // it only holds the values that the contacts write.
    horse->set_enabled(false);  // only its speed and stamina matter here
    rider->add<pf::AudioSource>();
    contacts = &rider->add<OnTriggerWithOtherObjects>();
    contacts->Hero = rider;
    contacts->Hurdle1Sound = "Hurdle1Clip";
    contacts->Hurdle2Sound = "Hurdle2Clip";
    // Lets the components start before the first contact is delivered.
    frames(1);
  }
  // The parent is there so that a test can see the hurdle being detached, and the two colliders so
  // that it can see whether both are switched.
  pf::GameObject& hurdle(const std::string& tag) {
    pf::GameObject& set = eng.create_object("HurdleSet");
    pf::GameObject& h = eng.create_object("Hurdle", &set);
    h.set_tag(tag);
    h.add<pf::BoxCollider>();
    h.add<pf::CapsuleCollider>();
    return h;
  }
  // Calls the contact handler directly, so no movement or physics step is needed and one call is
  // exactly one contact. Asking for the base Collider type also works for a pickup that has only a
  // sphere.
  void hit(pf::GameObject& o) {
    pf::MoverHit h;
    h.collider = o.get<pf::Collider>();
    contacts->on_mover_hit(h);
  }
};

TEST_F(HorseContacts, HurdlePenaltiesStopBelowFive) {
  struct Case {
    const char* tag;
    float from;
    float after_one, after_two;
  };
  // Hurdle2 costs 1 and Hurdle1 costs 0.5, but only while the speed is at least 5 before the hit.
  // So 5 drops to 4 and stays there, 6 goes to 5.5 and then 5, and 4.9 is left alone.
  for (const Case& c : {Case{"Hurdle2", 5, 4, 4}, Case{"Hurdle1", 5, 4.5f, 4.5f}, Case{"Hurdle1", 6, 5.5f, 5},
                        Case{"Hurdle2", 4.9f, 4.9f, 4.9f}}) {
    SCOPED_TRACE(std::string(c.tag) + " from " + std::to_string(c.from));
    horse->Speed = c.from;
    // A new hurdle for each hit, because one that has been struck loses its tag and would not
    // count again.
    hit(hurdle(c.tag));
    EXPECT_FLOAT_EQ(horse->Speed, c.after_one);
    hit(hurdle(c.tag));
    EXPECT_FLOAT_EQ(horse->Speed, c.after_two);
  }
}

TEST_F(HorseContacts, HurdleCountsOnceAndComesLoose) {
  horse->Speed = 10;
  pf::GameObject& low = hurdle("Hurdle1");
  hit(low);
  hit(low);
  EXPECT_FLOAT_EQ(horse->Speed, 9.5f) << "retagged, so the second contact changes nothing";
  EXPECT_EQ(low.tag(), "Untagged");
  EXPECT_EQ(low.parent(), nullptr);
  EXPECT_NE(low.get<pf::Rigidbody>(), nullptr) << "falls and can be knocked about";
  EXPECT_FALSE(low.get<pf::BoxCollider>()->is_trigger);
  // Lifted so that it has room to drop. Ten frames are 0.2 s, in which ordinary gravity gives
  // about 0.2 units, past the 0.1 asked for.
  low.transform().set_position({0, 3, 0});
  frames(10);
  EXPECT_LT(low.transform().position().y, 2.9f) << "the loose hurdle falls";

  pf::GameObject& high = hurdle("Hurdle2");
  hit(high);
  EXPECT_EQ(high.tag(), "Untagged");
  EXPECT_EQ(high.parent(), nullptr);
  EXPECT_TRUE(high.get<pf::BoxCollider>()->is_trigger) << "the horse passes through";
  EXPECT_TRUE(high.get<pf::CapsuleCollider>()->is_trigger);
  // One sound for each hurdle: the second contact with the low one must be silent as well as free
  // of a penalty.
  EXPECT_EQ(events_starting("sound "), (std::vector<std::string>{"sound Hurdle1Clip 1", "sound Hurdle2Clip 1"}));
}

TEST_F(HorseContacts, StaminaPickupFillsTheHorse) {
  // Well below full, so that setting the value to 1 can be told from adding a small amount.
  horse->Stamina = 0.2f;
  pf::GameObject& pickup = eng.create_object("Stamina");
  pickup.set_tag("Stamina");
  pickup.add<pf::SphereCollider>();
  hit(pickup);
  EXPECT_FALSE(pickup.active_self());
  EXPECT_FLOAT_EQ(horse->Stamina, 1);
}

// ---- booster ----

TEST_F(PickupTest, BoosterShowsItsButtonAndGoes) {
  pf::GameObject& button = eng.create_object("BoosterButton");
  button.set_active(false);
  pf::AudioSource& pick = sound("BoosterSound");
  pf::GameObject& booster = trigger("Booster");
  // This reference turns false once the object is destroyed. The plain C++ reference must not be
  // used after that point.
  pf::ObjRef booster_ref = &booster;
  auto& b = booster.add<booster_active>();
  b.booster_btn = &button;
  b.Pick_Booster_Sound = &pick;
  pf::GameObject& player = mover("Player");
  frames(1);
  player.transform().set_position({0, 0, 0});
  frames(2);
  EXPECT_TRUE(button.active_self());
  // Destroyed, unlike the coin, which is only made inactive and can still be asked about its
  // state.
  EXPECT_FALSE(booster_ref);
  EXPECT_EQ(events_starting("play "), std::vector<std::string>{"play BoosterSoundClip"});
}

// ---- rocks ----

struct RockTest : PickupTest {
  pf::GameObject* rider = nullptr;
  RemoveRock* smash = nullptr;
  pf::Animator* anim = nullptr;
  pf::GameObject* hand = nullptr;
  void SetUp() override {
    PickupTest::SetUp();
    hand = &eng.create_object("HandButton");
    rider = &mover("Player");
    anim = &rider->add<pf::Animator>();
    // The order matters: the weights checked later belong to index 1, Arm, and index 2, Body.
    anim->layers = {"Base", "Arm", "Body"};
    smash = &rider->add<RemoveRock>();
    smash->anim = anim;
    smash->attackAnimation = "Smash";
    smash->HandButton = hand;
    smash->DestroyEffect = "PickupTestBurst";
    // The first frame closes the window and hides the hand, and the tests start from that state
    // with the rider still parked away from the origin.
    frames(1);
  }
  // Samples `rock` every frame for `s` seconds.
  std::vector<bool> watch(float s) {
    std::vector<bool> out;
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5f); ++i) {
      eng.frame(kFrame);
      out.push_back(smash->rock);
    }
    return out;
  }
};

TEST_F(RockTest, FirstRunClosesTheWindowAndHidesTheHand) {
  EXPECT_FALSE(smash->rock);
  EXPECT_FALSE(hand->active_self());
}

TEST_F(RockTest, RiderZeroOpensAtOnceFor0Point7Seconds) {
  RunState::of(eng).count = 0;
  smash->RemoveRockfunction();
  EXPECT_TRUE(smash->rock);
  EXPECT_EQ(anim->current_state(), "Smash");
  seconds(0.66f);
  EXPECT_TRUE(smash->rock);
  seconds(0.08f);
  EXPECT_FALSE(smash->rock);
}

TEST_F(RockTest, RiderOneOpensAfter0Point7ForAnother0Point7) {
  RunState::of(eng).count = 1;
  smash->RemoveRockfunction();
  EXPECT_FLOAT_EQ(anim->layer_weight(1), 1);
  EXPECT_FLOAT_EQ(anim->layer_weight(2), 1);
  EXPECT_TRUE(anim->get_bool("Attack"));
  seconds(0.66f);
  EXPECT_FALSE(smash->rock);
  seconds(0.08f);
  EXPECT_TRUE(smash->rock);
  seconds(0.6f);
  EXPECT_TRUE(smash->rock);
  seconds(0.1f);
  EXPECT_FALSE(smash->rock);
  EXPECT_FLOAT_EQ(anim->layer_weight(1), 0);
  EXPECT_FALSE(anim->get_bool("Attack"));
}

TEST_F(RockTest, OtherRidersDoNothing) {
  RunState::of(eng).count = 2;
  smash->RemoveRockfunction();
  seconds(1);
  EXPECT_FALSE(smash->rock);
  EXPECT_EQ(anim->current_state(), "");
}

TEST_F(RockTest, HoldingFire3KeepsTheWindowOpenUntilASecondAfterRelease) {
  // The button stays down until false is fed, so one call is enough for the whole hold.
  eng.input().feed_virtual_button("Fire3", true);
  // Twice the one-second closing time: a countdown begun at the press would run out during these
  // 100 samples, so holding has to keep renewing it.
  std::vector<bool> held = watch(2);
  EXPECT_EQ(std::count(held.begin(), held.end(), true), static_cast<long>(held.size()));
  eng.input().feed_virtual_button("Fire3", false);
  // 0.9 s and then 1.1 s after release, on either side of the one-second close.
  seconds(0.9f);
  EXPECT_TRUE(smash->rock);
  seconds(0.2f);
  EXPECT_FALSE(smash->rock);
}

TEST_F(RockTest, RockInReachShowsTheHandAndBreaksOnlyWhileTheWindowIsOpen) {
  pf::GameObject& rock = trigger("Boulder", {0, 0, 0});
  rock.set_tag("Rock");
  pf::ObjRef rock_ref = &rock;
  rider->transform().set_position({0, 0, 0});
  frames(3);
  EXPECT_TRUE(hand->active_self());
  EXPECT_TRUE(rock_ref) << "closed window: the rock stays";
  RunState::of(eng).count = 0;
  smash->RemoveRockfunction();
  frames(2);
  EXPECT_FALSE(rock_ref);
  EXPECT_NE(eng.find_with_tag("Burst"), nullptr);
  frames(2);
  EXPECT_FALSE(hand->active_self()) << "the contact ended with the rock";
}

TEST_F(RockTest, LongHoldOfFire3StillBreaksARockReachedLate) {
  eng.input().feed_virtual_button("Fire3", true);
  // Longer than the one second for which a single press would keep the window open, and the rock
  // does not exist until this wait is over.
  seconds(1.5f);
  pf::GameObject& rock = trigger("Boulder", {0, 0, 0});
  rock.set_tag("Rock");
  pf::ObjRef rock_ref = &rock;
  rider->transform().set_position({0, 0, 0});
  frames(3);
  EXPECT_FALSE(rock_ref);
}

// ---- attack volume ----

TEST_F(PickupTest, AttackVolumeSmashesBikesForOneSecond) {
  pf::GameObject& bike = mover("Bike");
  // This bike is in place before the volume appears, so the volume must also catch what it is
  // created on top of.
  bike.transform().set_position({0, 0, 0});
  pf::GameObject& late_bike = mover("Bike");
  pf::GameObject& volume = trigger("AttackVolume");
  pf::ObjRef bike_ref = &bike, late_ref = &late_bike, volume_ref = &volume;
  volume.add<attackprefabremove>().DestroyEffect = "PickupTestBurst";
  frames(2);
  EXPECT_FALSE(bike_ref);
  EXPECT_NE(eng.find_with_tag("Burst"), nullptr);
  // With the two frames before it this makes 1.14 s, past the volume's one-second life.
  seconds(1.1f);
  EXPECT_FALSE(volume_ref);
  // Moved to the very spot where the first bike broke; with the volume gone, nothing may happen to
  // it.
  late_bike.transform().set_position({0, 0, 0});
  frames(2);
  EXPECT_TRUE(late_ref);
}

}  // namespace
