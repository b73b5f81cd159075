// Double fields and atomic fields in the registry, read and written the way the driver does
// (a path, a printed value, a typed-in value).
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/driver/driver.h"
#include "tests/platform/driver_line.h"

namespace {

class Gauge : public pf::Behaviour {
  PF_BEHAVIOUR(Gauge)

 public:
  double reading = 100;
  float needle = 1;
  std::atomic<int> count{3};
};

// Gauge.ready: a class-wide flag, the engine's own.
struct GaugeState : pf::StandIn {
  std::atomic<bool> ready{false};
};

}  // namespace

PF_REGISTER(Gauge) {
  c.field("reading", &Gauge::reading)
      .field("needle", &Gauge::needle)
      .field("count", &Gauge::count)
      .shared_field("ready", &GaugeState::ready);
}

namespace {

using testkit::DriverLine;

struct RegistryNumberTypes : ::testing::Test, DriverLine {
  Gauge* gauge = nullptr;
  void SetUp() override {
    gauge = &eng.create_object("Dial").add<Gauge>();
  }
};

TEST_F(RegistryNumberTypes, DoubleFieldsPrintAndTakeDecimalsExactly) {
  struct Case {
    std::string typed;
    double stored;
    std::string printed;
  };
  const Case cases[] = {
      {"0.1", 0.1, "0.1"},  // the double nearest the text, not a float's widening
      {"84.3", 84.3, "84.3"},
      {"-2.5", -2.5, "-2.5"},
      {"7", 7.0, "7"},  // an integer is a number too
      {"123456.789", 123456.789, "123456.789"},  // more digits than a float holds
      {"2.5e15", 2.5e15, "2500000000000000"},
      {"1e300", 1e300, ""},  // past any float (printed as its exact binary value)
  };
  EXPECT_EQ(run("get Gauge.reading"), "Gauge.reading = 100");
  for (const Case& c : cases) {
    EXPECT_EQ(run("set Gauge.reading " + c.typed), "") << c.typed;
    EXPECT_EQ(gauge->reading, c.stored) << c.typed;
    // The 1e300 case leaves its printed text empty, so only the stored value is compared for it.
    if (!c.printed.empty()) {
      EXPECT_EQ(run("get Gauge.reading"), "Gauge.reading = " + c.printed) << c.typed;
    }
  }
  // Printing rounds where storing does not: 1.0 / 3 comes out as 0.333, while 123456.789 above,
  // with just three decimals, comes out whole.
  gauge->reading = 1.0 / 3;
  EXPECT_EQ(run("get Gauge.reading"), "Gauge.reading = 0.333");
}

TEST_F(RegistryNumberTypes, FloatFieldsNarrowTheTypedDecimal) {
  EXPECT_EQ(run("set Gauge.needle 0.1"), "");
  EXPECT_EQ(gauge->needle, 0.1f);
  EXPECT_EQ(run("get Gauge.needle"), "Gauge.needle = 0.1");
  EXPECT_EQ(run("set Gauge.needle 1e300"), "error: wrong type of value for needle") << "too large for a float";
  // A refused value must leave the field alone, so it still holds the 0.1f set above and not
  // infinity.
  EXPECT_EQ(gauge->needle, 0.1f);
}

TEST_F(RegistryNumberTypes, WrongValuesChangeNothing) {
  struct Case {
    std::string line, error;
  };
  const Case cases[] = {
      {"set Gauge.reading \"fast\"", "error: wrong type of value for reading"},
      {"set Gauge.reading true", "error: wrong type of value for reading"},
      {"set Gauge.count 2.5", "error: wrong type of value for count"},
      {"set Gauge.ready 2", "error: wrong type of value for ready"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.error) << c.line;
  EXPECT_EQ(gauge->reading, 100);
  EXPECT_EQ(gauge->count.load(), 3);
  EXPECT_FALSE(eng.package<GaugeState>().ready.load());
}

TEST_F(RegistryNumberTypes, AtomicFieldsAreReadWithALoadAndWrittenWithAStore) {
  EXPECT_EQ(run("get Gauge.count"), "Gauge.count = 3");
  EXPECT_EQ(run("set Gauge.count 41"), "");
  EXPECT_EQ(gauge->count.load(), 41);
  EXPECT_EQ(run("get Gauge.ready"), "Gauge.ready = false");
  EXPECT_EQ(run("set Gauge.ready true"), "");
  EXPECT_TRUE(eng.package<GaugeState>().ready.load());
  EXPECT_EQ(run("get Gauge.ready"), "Gauge.ready = true");
  const pf::FieldInfo* f = pf::ClassRegistry::instance().find("Gauge")->field("ready");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->is_static);
  EXPECT_EQ(f->type, pf::FieldType::boolean);
  pf::Engine relaunched;
  EXPECT_FALSE(relaunched.package<GaugeState>().ready.load()) << "a new launch starts from its starting value";
}

TEST(RegistryAtomicField, AClassWideAtomicReadsWithoutAnInstance) {
  DriverLine d;
  d.eng.package<GaugeState>().ready.store(true);
  EXPECT_EQ(d.run("get Gauge.ready"), "Gauge.ready = true");
  EXPECT_EQ(d.run("get Gauge.count"), "error: no instance of Gauge in the loaded scenes");
}

// A worker's store and the driver's reads on the main thread: no lock, no race (the thread
// sanitizer runs this one).
TEST(RegistryAtomicField, ADriverReadWhileAWorkerStoresSeesOneValueOrTheOther) {
  DriverLine d;
  std::atomic<bool>& ready = d.eng.package<GaugeState>().ready;
  std::atomic<bool> go{false};
  std::thread worker([&] {
    while (!go.load()) std::this_thread::yield();
    ready.store(true);
  });
  go.store(true);
  std::string last;
  for (int i = 0; i < 100000 && last != "Gauge.ready = true"; ++i) {
    last = d.run("get Gauge.ready");
    ASSERT_TRUE(last == "Gauge.ready = false" || last == "Gauge.ready = true") << last;
  }
  worker.join();
  EXPECT_EQ(d.run("get Gauge.ready"), "Gauge.ready = true");
}

}  // namespace
