// The roster (only the chosen rider shown, the cameras on it), the distance meters, and the
// finish line with its judgement.
#include <gtest/gtest.h>

#include "platform/physics/physics.h"
#include "frame/run_state.h"
#include "platform/standins/motorbike.h"
#include "race/finish.h"
#include "race/roster.h"
#include "riders/horse_control.h"
#include "riders/opponents.h"
#include "riders/pickups.h"
#include "tests/race/race_test_kit.h"

using racetest::Race;

namespace {

constexpr float kFrame = 1.0f / 60;

// A roster of three bikes with riders, three horse models under one horse player, and a
// camera with both follow cameras.
struct Roster {
  // Declared first so that its constructor resets the class-wide values before the body below sets
  // the mode and rider. It also owns the engine behind the plain pointers that follow, so they
  // must not be used after it is gone.
  Race r;
  dogsactive* dogs = nullptr;
  pf::GameObject* cam = nullptr;
  std::vector<pf::Animator*> anims;

  explicit Roster(int mode, int rider) {
    RunState::of(r.eng).choice = mode;
    RunState::of(r.eng).count = rider;
    pf::Engine& e = r.eng;
    pf::GameObject& manager = e.create_object("Manager");
    dogs = &manager.add<dogsactive>();
    pf::GameObject& horse = e.create_object("HorsePlayer");
    horse.add<HorseControll>();
    dogs->germanshepherds = &horse;
    for (int i = 0; i < 3; ++i) {
      pf::GameObject& bike = e.create_object("Bike" + std::to_string(i));
      bike.add<pf::MotorbikeController>().set_enabled(false);
      dogs->BikeModels.push_back(&bike);
      dogs->BikerModels.push_back(&e.create_object("Biker" + std::to_string(i), &bike));
      pf::GameObject& model = e.create_object("Horse" + std::to_string(i), &horse);
      anims.push_back(&model.add<pf::Animator>());
      dogs->models.push_back(&model);
      dogs->Anims.push_back(anims.back());
    }
    cam = &e.create_object("Cams");
    cam->add<pf::MotorbikeFollowCamera>();
    cam->add<pf::VehicleFollowCamera>();
    dogs->cams = cam;
    e.frame(kFrame);
  }
};

TEST(Roster, BikeModeShowsOnlyTheChosenBikeAndTheBikeCameraFollowsIt) {
  Roster ro(0, 2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ro.dogs->BikeModels[static_cast<size_t>(i)]->active_self(), i == 2) << i;
    // The horse models must be hidden even at the chosen index, since that index applies only to
    // the list of the current mode.
    EXPECT_FALSE(ro.dogs->models[static_cast<size_t>(i)]->active_self()) << i;
  }
  EXPECT_TRUE(ro.dogs->BikeModels[2]->get<pf::MotorbikeController>()->enabled());
  auto* bike_cam = ro.cam->get<pf::MotorbikeFollowCamera>();
  EXPECT_TRUE(bike_cam->enabled());
  EXPECT_EQ(bike_cam->target.get(), ro.dogs->BikeModels[2].get());
  EXPECT_EQ(bike_cam->rider.get(), ro.dogs->BikerModels[2].get());
  EXPECT_FALSE(ro.cam->get<pf::VehicleFollowCamera>()->enabled());
}

TEST(Roster, HorseModeShowsTheChosenHorseAndTheControllerAnimatesIt) {
  Roster ro(1, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(ro.dogs->models[static_cast<size_t>(i)]->active_self(), i == 1) << i;
    EXPECT_FALSE(ro.dogs->BikeModels[static_cast<size_t>(i)]->active_self()) << i;
  }
  // The horse player has one controller for all its models, so it must be given the animator of
  // the chosen one, here index 1.
  EXPECT_EQ(ro.dogs->germanshepherds->get<HorseControll>()->Anim.get(), ro.anims[1]);
  EXPECT_TRUE(ro.cam->get<pf::VehicleFollowCamera>()->enabled());
  EXPECT_FALSE(ro.cam->get<pf::MotorbikeFollowCamera>()->enabled());
}

TEST(Roster, ARiderIndexWithoutEntriesShowsNoRider) {
  // Index 5 lies past the three entries. The roster must cope without reading beyond its lists,
  // and every bike stays hidden.
  Roster ro(0, 5);
  for (auto& b : ro.dogs->BikeModels) EXPECT_FALSE(b->active_self());
}

TEST(Roster, TheJoysticksGoOffHalfASecondAfterTheDisplayHides) {
  Roster ro(0, 0);
  pf::GameObject& stick = ro.r.eng.create_object("Joystick");
  ro.dogs->joysticks = &stick;
  ro.dogs->disableComponents();
  // 24 frames pass here and 12 more below, so the checks fall at 0.4 s and 0.6 s, on either side
  // of the half second.
  ro.r.seconds(0.4f);
  EXPECT_TRUE(stick.active_self());
  ro.r.seconds(0.2f);
  EXPECT_FALSE(stick.active_self());
}

// ---- meters ----

struct MeterCase {
  float distance;   // from the destination when the race is under way
  float fill;       // of the bar
};

TEST(DistanceMeter, TheBarFillsAsTheRiderClosesOnTheDestination) {
  const MeterCase cases[] = {{300, 0}, {150, 0.5f}, {0, 1}, {450, 0}};
  for (const auto& c : cases) {
    Race r;
    RunState::of(r.eng).choice = 0;
    pf::GameObject& goal = r.eng.create_object("Goal");
    goal.transform().set_position({0, 0, 300});
    pf::GameObject& rider = r.eng.create_object("Rider");
    pf::GameObject& bar = r.eng.create_object("Bar");
    auto& slider = bar.add<pf::Slider>();
    auto& meter = rider.add<FindDistance>();
    meter.Destinationpoint = &goal;
    meter.path = &slider;
    r.frames(1);
    EXPECT_FLOAT_EQ(slider.max_value(), 300);
    rider.transform().set_position({0, 0, 300 - c.distance});
    r.frames(1);
    EXPECT_NEAR(slider.normalized(), c.fill, 1e-4) << c.distance;
    EXPECT_NEAR(meter.counting, c.distance, 1e-3);
  }
}

TEST(DistanceMeter, TheLastActiveRivalSetsTheRange) {
  Race r;
  pf::GameObject& bar = r.eng.create_object("Bar");
  auto& slider = bar.add<pf::Slider>();
  auto& range = bar.add<SliderValue>();
  float counts[4] = {100, 200, 300, 400};
  pf::ObjRef* slots[4] = {&range.P1, &range.P2, &range.P3, &range.P4};
  for (int i = 0; i < 4; ++i) {
    pf::GameObject& o = r.eng.create_object("Rival" + std::to_string(i));
    // The counts are set by hand and no frame runs before the check, so the meters cannot replace
    // them with measured distances.
    o.add<FindDistance>().counting = counts[i];
    *slots[i] = &o;
  }
  // With the fourth rival off, the third is the last active one and its 300 becomes the range, not
  // the 400.
  range.P4->set_active(false);
  range.ChangemaxValue();
  EXPECT_FLOAT_EQ(slider.max_value(), 300);
}

// The two meter classes are one meter under two registered names, each with the same fields
// and operations, reaching its own instance.
TEST(DistanceMeter, BothClassesRegisterTheMetersFieldsAndOperations) {
  Race r;
  pf::GameObject& goal = r.eng.create_object("Goal");
  goal.transform().set_position({0, 0, 50});
  pf::GameObject& rider = r.eng.create_object("Rider");
  auto& bike_meter = rider.add<FindDistance>();
  auto& horse_meter = rider.add<FindDistancePlayer>();
  for (DistanceMeter* meter : std::initializer_list<DistanceMeter*>{&bike_meter, &horse_meter}) {
    const pf::ClassInfo* cls = meter->class_info();
    ASSERT_NE(cls, nullptr);
    SCOPED_TRACE(cls->name);
    EXPECT_EQ(pf::ClassRegistry::instance().find(meter->type_name()), cls);
    std::vector<std::string> fields, ops;
    for (const auto& f : cls->fields) fields.push_back(f.name);
    for (const auto& o : cls->ops) ops.push_back(o.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"Destinationpoint", "path", "counting", "icons", "handler"}));
    EXPECT_EQ(ops, (std::vector<std::string>{"Example", "calculate"}));
    ASSERT_TRUE(cls->field("Destinationpoint")->set(meter, pf::Value(pf::ObjRef(&goal))));
    cls->op("calculate")->call(*meter, 0);
    EXPECT_FLOAT_EQ(meter->counting, 50);
  }
}

// One object carries both meters, each on its own destination and bar, each with the mode's
// icon; a look-up by class finds each one alone.
TEST(DistanceMeter, OneObjectCarriesBothMetersEachOnItsOwn) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    Race r;
    RunState::of(r.eng).choice = mode;
    pf::GameObject& near_goal = r.eng.create_object("NearGoal");
    near_goal.transform().set_position({0, 0, 40});
    pf::GameObject& far_goal = r.eng.create_object("FarGoal");
    far_goal.transform().set_position({0, 0, 100});
    pf::GameObject& hud = r.eng.create_object("Hud");
    pf::GameObject& rider = r.eng.create_object("Rider");
    auto& bike_meter = rider.add<FindDistance>();
    auto& horse_meter = rider.add<FindDistancePlayer>();
    struct Setup {
      DistanceMeter* meter;
      pf::GameObject* goal;
      const char* bar;
    };
    for (Setup s : {Setup{&bike_meter, &far_goal, "FarBar"}, Setup{&horse_meter, &near_goal, "NearBar"}}) {
      pf::GameObject& bar = r.eng.create_object(s.bar, &hud);
      s.meter->Destinationpoint = s.goal;
      s.meter->path = &bar.add<pf::Slider>();
      s.meter->handler = &bar.add<pf::Image>();
      s.meter->icons = {std::string(s.bar) + "Bike", std::string(s.bar) + "Horse"};
    }
    r.frames(1);
    EXPECT_FLOAT_EQ(bike_meter.path->max_value(), 100);
    EXPECT_FLOAT_EQ(horse_meter.path->max_value(), 40);
    EXPECT_EQ(bike_meter.handler->sprite, mode == 0 ? "FarBarBike" : "FarBarHorse");
    EXPECT_EQ(horse_meter.handler->sprite, mode == 0 ? "NearBarBike" : "NearBarHorse");
    rider.transform().set_position({0, 0, 30});
    r.frames(1);
    EXPECT_NEAR(bike_meter.counting, 70, 1e-3);
    EXPECT_NEAR(horse_meter.counting, 10, 1e-3);
    EXPECT_NEAR(horse_meter.path->value(), 30, 1e-3);
    EXPECT_EQ(rider.get<FindDistance>(), &bike_meter);
    EXPECT_EQ(rider.get<FindDistancePlayer>(), &horse_meter);
  }
  Race r;
  pf::GameObject& only_horse = r.eng.create_object("HorseOnly");
  only_horse.add<FindDistancePlayer>();
  EXPECT_EQ(only_horse.get<FindDistance>(), nullptr);
}

// ---- the finish ----

// A finish line with its trigger at the origin and the level manager of the test race.
struct Finish {
  Race r;
  pf::GameObject* line = nullptr;
  explicit Finish(int level) {
    // Levels 5 to 24 start in mode 1 and the others in mode 0. The mode also decides which saved
    // key start writes the level to.
    r.start(level >= 5 && level <= 24 ? 1 : 0, level);
    line = &r.eng.create_object("FinishLine");
    auto& box = line->add<pf::BoxCollider>();
    // The box reaches only 1 to each side of the origin along z, so riders created at -30 are well
    // clear of it.
    box.size = {20, 4, 2};
    box.is_trigger = true;
    line->add<AiFinish>();
    r.frames(1);
  }
  // A rider with a body, moved onto the line.
  pf::GameObject& arrive(const std::string& name, const std::string& tag) {
    pf::GameObject& o = r.eng.create_object(name);
    o.set_tag(tag);
    o.transform().set_position({0, 0, -30});
    // Kinematic, so that the rider stays where the test puts it.
    o.add<pf::Rigidbody>().is_kinematic = true;
    o.add<pf::SphereCollider>();
    return o;
  }
  // The rider jumps straight onto the line, and two frames let the trigger notice it and the
  // finish code respond.
  void reach(pf::GameObject& o) {
    o.transform().set_position({0, 0, 0});
    r.frames(2);
  }
};

TEST(FinishLine, ABikeRivalStopsAtOnceAndARaceLevelIsLost) {
  Finish f(0);
  pf::GameObject& rival = f.arrive("RivalBike", "Enemy");
  auto& bike = rival.add<pf::MotorbikeController>();
  auto& ai = rival.add<BikeAi>();
  f.r.frames(1);
  f.reach(rival);
  EXPECT_FLOAT_EQ(bike.speed, 0);
  EXPECT_FALSE(ai.enabled());
  EXPECT_EQ(f.r.qm().rules.Positions, std::vector<std::string>{"Enemy"});
  EXPECT_FALSE(f.r.qm().rules.allowGameOver);
}

TEST(FinishLine, AHorseRivalStopsWalking) {
  Finish f(5);
  pf::GameObject& rival = f.arrive("RivalHorse", "Enemy");
  auto& anim = rival.add<pf::Animator>();
  auto& walker = rival.add<patrolling>();
  walker.Anim = &anim;
  // The walk flag is raised first so that its being cleared at the line can be seen.
  anim.set_bool("walk", true);
  f.reach(rival);
  EXPECT_FALSE(walker.moving);
  EXPECT_FALSE(anim.get_bool("walk"));
}

TEST(FinishLine, ThePlayerFirstWinsAndTheLineRecordsNoMore) {
  Finish f(0);
  RunState::of(f.r.eng).Coins = 1;
  pf::GameObject& player = f.arrive("PlayerBike", "Player");
  f.reach(player);
  EXPECT_FALSE(f.line->active_self());
  EXPECT_FALSE(f.r.qm().rules.KeepTimming);
  EXPECT_EQ(RunState::of(f.r.eng).Coins, 0);  // the race's counters are reset after the judgement
  pf::GameObject& rival = f.arrive("Late", "Enemy");
  f.reach(rival);
  EXPECT_EQ(f.r.qm().rules.Positions, std::vector<std::string>{"Player"});
  EXPECT_TRUE(f.r.qm().rules.allowGameOver);
}

TEST(FinishLine, ARivalFirstThenThePlayerShowsOneGameOverPanel) {
  Finish f(0);
  f.r.events();
  f.reach(f.arrive("Rival", "Enemy"));
  f.reach(f.arrive("PlayerBike", "Player"));
  EXPECT_EQ(f.r.qm().rules.Positions, (std::vector<std::string>{"Enemy", "Player"}));
  f.r.seconds(3.2f);
  EXPECT_TRUE(f.r.shown(f.r.qm().display.gameOver));
  EXPECT_FALSE(f.r.shown(f.r.qm().display.successBox));
  EXPECT_EQ(f.r.count(f.r.events(), "sound fail_horn 1"), 1);
}

struct PickupCase {
  int level, coins, calls;
  bool won;
};

TEST(FinishLine, CoinAndCloseCallLevelsNeedMoreThanTwoOfEither) {
  const PickupCase cases[] = {
      {2, 3, 0, true}, {2, 2, 2, false}, {3, 0, 3, true}, {3, 3, 0, true}, {8, 0, 2, false}, {0, 0, 0, true},
  };
  for (const auto& c : cases) {
    Finish f(c.level);
    RunState::of(f.r.eng).Coins = c.coins;
    RunState::of(f.r.eng).Closecall = c.calls;
    f.reach(f.arrive("Player", "Player"));
    EXPECT_EQ(f.r.qm().rules.allowGameOver, c.won) << c.level << " " << c.coins << " " << c.calls;
    EXPECT_EQ(RunState::of(f.r.eng).Coins, 0);
    EXPECT_EQ(RunState::of(f.r.eng).Closecall, 0);
  }
}

}  // namespace

namespace {

// Opponent groups for every level index, each with three riders carrying both scripts, off.
struct Rivals {
  Race r;
  explicit Rivals(int level) {
    r.start(0, level);
    for (int i = 0; i < 40; ++i) {
      pf::GameObject& group = r.eng.create_object("Zone" + std::to_string(i));
      for (int k = 0; k < 3; ++k) {
        pf::GameObject& o = r.eng.create_object("Rival" + std::to_string(k), &group);
        o.add<patrolling>().set_enabled(false);
        o.add<BikeAi>().set_enabled(false);
      }
      r.qm().lineup.ZoneEnemies.push_back(&group);
    }
  }
  std::string enabled() {
    std::string out;
    pf::GameObject* group = r.qm().lineup.ZoneEnemies[static_cast<size_t>(r.qm().rules.levelno)].get();
    for (size_t k = 0; k < 3; ++k) {
      pf::GameObject* o = group->child(k);
      out += o->get<patrolling>()->enabled() ? "P" : "-";
      out += o->get<BikeAi>()->enabled() ? "B" : "-";
      out += " ";
    }
    return out;
  }
};

TEST(OpponentStart, EachLevelStartsItsOwnRiders) {
  struct Case {
    int level;
    const char* enabled;  // per rider: patrolling, BikeAi
  } cases[] = {{0, "PB -- -- "}, {5, "PB -- -- "}, {10, "PB -- -- "}, {39, "PB -- -- "}, {1, "PB P- -- "},
               {4, "PB P- -- "}, {3, "P- P- P- "}, {6, "PB -B -- "},  {9, "PB -B -- "}};
  for (const auto& c : cases) {
    Rivals v(c.level);
    v.r.qm().lineup.AllowEnemy();
    EXPECT_EQ(v.enabled(), c.enabled) << c.level;
  }
}

TEST(OpponentStart, AGroupWithFewerRidersStartsThoseItHas) {
  Race r;
  r.start(0, 3);
  pf::GameObject& group = r.eng.create_object("Zone3");
  pf::GameObject& only = r.eng.create_object("Rival0", &group);
  only.add<patrolling>().set_enabled(false);
  r.qm().lineup.ZoneEnemies.assign(4, nullptr);
  r.qm().lineup.ZoneEnemies[3] = &group;
  r.qm().lineup.AllowEnemy();
  EXPECT_TRUE(only.get<patrolling>()->enabled());
}

TEST(QuestProgressWatch, TakesTheLastActivePlayerAndKeepsItsRotCamOff) {
  Race r;
  r.start(0, 0);
  auto& watch = r.eng.create_object("Watch").add<QuestProgress>();
  watch.questPrefab = &r.qm().object();
  pf::GameObject* riders[3];
  for (int i = 0; i < 3; ++i) {
    riders[i] = &r.eng.create_object("Candidate" + std::to_string(i));
    r.eng.create_object("RotCam", riders[i]);
    watch.playerList[static_cast<size_t>(i)] = riders[i];
  }
  riders[2]->set_active(false);
  r.frames(1);
  EXPECT_EQ(watch.player.get(), riders[1]);
  EXPECT_FALSE(riders[1]->find_child("RotCam")->active_self());
  riders[1]->find_child("RotCam")->set_active(true);
  r.frames(1);
  EXPECT_FALSE(riders[1]->find_child("RotCam")->active_self());
  EXPECT_EQ(watch.GetQuestID(), 0);
  EXPECT_DOUBLE_EQ(watch.getTime(), r.qm().rules.Timeleft);
}

TEST(TriggerOtherObjectsCount, CountsASuccessTargetOnlyBeforeTheGameOver) {
  Race r;
  r.start(0, 0);
  auto& t = r.eng.create_object("Trigger").add<TriggerOtherObjects>();
  r.frames(1);
  r.qm().rules.allowGameOver = false;
  t.Success();
  EXPECT_EQ(r.qm().display.Amount[0], 1);
  r.qm().rules.allowGameOver = true;
  t.Success();
  EXPECT_EQ(r.qm().display.Amount[0], 0);
}

}  // namespace
