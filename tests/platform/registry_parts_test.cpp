// A behaviour made of parts: the fields and operations of a member object, registered under
// the behaviour's own name, read, written and called the way the driver and a button do.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "tests/platform/driver_line.h"

namespace {

struct Clock {
  float left = 90;
  int laps = 0;
  void Stop() { left = 0; }
  void AddLaps(int n) { laps += n; }
};

class Stage : public pf::Behaviour {
  PF_BEHAVIOUR(Stage)

 public:
  Clock clock;
  Clock spare;  // a second part of the same type, apart from the first
  bool own = true;
};

}  // namespace

PF_REGISTER(Stage) {
  c.field("Timeleft", &Stage::clock, &Clock::left)
      .field("own", &Stage::own)
      .field("laps", &Stage::clock, &Clock::laps)
      .field("spareLaps", &Stage::spare, &Clock::laps);
  c.op("Stop", &Stage::clock, &Clock::Stop).op("AddLaps", &Stage::clock, &Clock::AddLaps);
}

namespace {

struct RegistryParts : ::testing::Test, testkit::DriverLine {
  Stage* stage = nullptr;
  void SetUp() override { stage = &eng.create_object("Track").add<Stage>(); }
};

TEST_F(RegistryParts, APartsFieldsReadAndWriteAsTheClasssOwn) {
  EXPECT_EQ(run("get Stage.Timeleft"), "Stage.Timeleft = 90");
  EXPECT_EQ(run("set Stage.Timeleft 84.3"), "");
  EXPECT_FLOAT_EQ(stage->clock.left, 84.3f);
  EXPECT_EQ(run("set Stage.spareLaps 2"), "");
  EXPECT_EQ(stage->spare.laps, 2);
  EXPECT_EQ(stage->clock.laps, 0) << "each registered part is its own";
  // Wrong types are refused as for any field, and leave the part as it was.
  EXPECT_NE(run("set Stage.laps \"many\""), "");
  EXPECT_EQ(stage->clock.laps, 0);

  const pf::ClassInfo* cls = pf::ClassRegistry::instance().find("Stage");
  ASSERT_NE(cls, nullptr);
  const pf::FieldInfo* laps = cls->field("laps");
  ASSERT_NE(laps, nullptr);
  EXPECT_EQ(laps->type, pf::FieldType::integer);
  EXPECT_FALSE(laps->is_static);
  // The block's order is the class's order, parts or not.
  std::string names;
  for (const pf::FieldInfo& f : cls->fields) names += f.name + " ";
  EXPECT_EQ(names, "Timeleft own laps spareLaps ");
}

TEST_F(RegistryParts, APartsOperationsAreCalledByTheClasssName) {
  EXPECT_EQ(run("call Stage.AddLaps 3"), "");
  EXPECT_EQ(stage->clock.laps, 3);
  EXPECT_EQ(run("call Stage.Stop"), "");
  EXPECT_FLOAT_EQ(stage->clock.left, 0);

  const pf::OpInfo* add = pf::ClassRegistry::instance().find("Stage")->op("AddLaps");
  ASSERT_NE(add, nullptr);
  EXPECT_TRUE(add->takes_int);
  add->call(*stage, 4);
  EXPECT_EQ(stage->clock.laps, 7);
}

}  // namespace
