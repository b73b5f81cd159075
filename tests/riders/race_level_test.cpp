// The riders' way to the race level they ride in: found by the interface it implements, the
// first active one, and told when the guidance arrow goes.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "riders/race_level.h"

namespace {

class PlainProbe : public pf::Behaviour {
  PF_BEHAVIOUR(PlainProbe)
};

class LevelProbe : public pf::Behaviour, public riders::RaceLevel {
  PF_BEHAVIOUR(LevelProbe)

 public:
  int arrows_off = 0;
  void disableArrow() override { ++arrows_off; }
};

}  // namespace

PF_REGISTER(PlainProbe) {}
PF_REGISTER(LevelProbe) {}

namespace {

TEST(RaceLevel, TheFirstActiveLevelIsFoundAndHearsTheArrowGo) {
  pf::Engine eng;
  auto& off = eng.create_object("Off");
  off.add<LevelProbe>();
  off.set_active(false);
  auto& on = eng.create_object("On");
  auto& probe = on.add<LevelProbe>();
  eng.frame(1.0f / 60);

  pf::Behaviour* found = riders::find_race_level(eng);
  EXPECT_EQ(found, &probe);
  EXPECT_EQ(riders::race_level_on(on), &probe);
  riders::disable_arrow(found);
  EXPECT_EQ(probe.arrows_off, 1);
}

TEST(RaceLevel, WithoutALevelNothingIsFoundAndNothingHappens) {
  pf::Engine eng;
  auto& plain = eng.create_object("Plain");
  plain.add<PlainProbe>();
  eng.frame(1.0f / 60);
  EXPECT_EQ(riders::find_race_level(eng), nullptr);
  EXPECT_EQ(riders::race_level_on(plain), nullptr);
  riders::disable_arrow(nullptr);  // a rider outside a race: no level to tell

  // A level destroyed since it was found is not told either.
  auto& gone = eng.create_object("Gone");
  auto& probe = gone.add<LevelProbe>();
  pf::Ref<pf::Behaviour> held = riders::find_race_level(eng);
  EXPECT_EQ(held.get(), &probe);
  eng.destroy(&gone);
  eng.frame(1.0f / 60);
  riders::disable_arrow(held);
  EXPECT_EQ(held.get(), nullptr);
}

}  // namespace
