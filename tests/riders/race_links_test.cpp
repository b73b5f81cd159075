// The riders' calls into other classes by registered name: finding an active instance, calling
// an operation, reading and writing a class-wide flag, and what a missing class does.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "riders/race_links.h"

namespace {

class RaceLinksProbe : public pf::Behaviour {
  PF_BEHAVIOUR(RaceLinksProbe)

 public:
  int calls = 0;
  inline static bool flag = false;
  void Ping() { ++calls; }
};

}  // namespace

PF_REGISTER(RaceLinksProbe) { c.static_field("flag", &RaceLinksProbe::flag).op("Ping", &RaceLinksProbe::Ping); }

namespace {

TEST(RaceLinks, FindsTheFirstActiveInstanceAndCallsItsOperation) {
  pf::Engine eng;
  auto& off = eng.create_object("Off");
  off.add<RaceLinksProbe>();
  off.set_active(false);
  auto& on = eng.create_object("On");
  auto& probe = on.add<RaceLinksProbe>();
  eng.frame(1.0f / 60);
  pf::Behaviour* found = riders::find_behaviour(eng, "RaceLinksProbe");
  EXPECT_EQ(found, &probe);
  EXPECT_TRUE(riders::call_operation(found, "Ping"));
  EXPECT_EQ(probe.calls, 1);
  EXPECT_FALSE(riders::call_operation(found, "NoSuchOperation"));
  EXPECT_FALSE(riders::call_operation(nullptr, "Ping"));
  EXPECT_EQ(riders::find_behaviour(eng, "NoSuchClass"), nullptr);
}

TEST(RaceLinks, ClassWideFlagsByName) {
  pf::ClassRegistry::instance().reset_static_fields();
  EXPECT_FALSE(riders::class_flag("RaceLinksProbe", "flag"));
  EXPECT_TRUE(riders::set_class_flag("RaceLinksProbe", "flag", true));
  EXPECT_TRUE(RaceLinksProbe::flag);
  EXPECT_TRUE(riders::class_flag("RaceLinksProbe", "flag"));
  // A missing class or field: the fallback, and nothing written.
  EXPECT_TRUE(riders::class_flag("NoSuchClass", "flag", true));
  EXPECT_FALSE(riders::set_class_flag("NoSuchClass", "flag", true));
  EXPECT_FALSE(riders::set_class_flag("RaceLinksProbe", "nothing", true));
  pf::ClassRegistry::instance().reset_static_fields();
  EXPECT_FALSE(RaceLinksProbe::flag);
}

}  // namespace
