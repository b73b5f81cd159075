// Records in the registry: a field holding plain structs reads as the list of their fields,
// takes a list of exactly those fields, and a path reaches a field by name or by position,
// records inside records and records that wrap their one list too.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "tests/platform/driver_line.h"

namespace {

struct Turn {
  float w = 1, x = 0;
};
struct Lap {
  std::string name = "L1";
  std::vector<pf::ObjRef> Marks;
  Turn turn;
};
struct Riders {
  std::vector<pf::ObjRef> who;
};

class RecordProbe : public pf::Behaviour {
  PF_BEHAVIOUR(RecordProbe)

 public:
  std::vector<Lap> laps = std::vector<Lap>(2);
  Turn best;
  std::vector<Riders> riders = std::vector<Riders>(1);
};

}  // namespace

PF_RECORD(Turn) { r.field("w", &Turn::w).field("x", &Turn::x); }
PF_RECORD(Lap) { r.field("name", &Lap::name).field("Marks", &Lap::Marks).field("turn", &Lap::turn); }
PF_RECORD(Riders) { r.wraps("who", &Riders::who); }

namespace {

PF_REGISTER(RecordProbe) {
  c.field("laps", &RecordProbe::laps).field("best", &RecordProbe::best).field("riders", &RecordProbe::riders);
}

struct Rig : testkit::DriverLine {
  RecordProbe* probe = nullptr;

  Rig() {
    probe = &eng.create_object("Probe").add<RecordProbe>();
    probe->laps[0].name = "Town";
    probe->laps[0].Marks = {&eng.create_object("Gate0"), &eng.create_object("Gate1")};
    probe->laps[1].turn = {0.5f, 2};
    probe->riders[0].who = {&eng.create_object("Ann"), &eng.create_object("Bo")};
  }
};

struct Row {
  const char* line;
  const char* expect;  // the exact output, "" for none
};

// In order: writes show in the rows after them.
const Row kRows[] = {
    // Whole records print as the list of their fields.
    {"get RecordProbe.laps[0]", "RecordProbe.laps[0] = [\"Town\", [Gate0, Gate1], [1, 0]]"},
    {"get RecordProbe.best", "RecordProbe.best = [1, 0]"},
    // By name and by position, one value.
    {"get RecordProbe.laps[0].name", "RecordProbe.laps[0].name = \"Town\""},
    {"get RecordProbe.laps[0][0]", "RecordProbe.laps[0][0] = \"Town\""},
    {"get RecordProbe.laps[0].Marks[1]", "RecordProbe.laps[0].Marks[1] = Gate1"},
    {"get RecordProbe.laps[0][1][1]", "RecordProbe.laps[0][1][1] = Gate1"},
    {"get RecordProbe.laps[0].Marks[1].name", "RecordProbe.laps[0].Marks[1].name = \"Gate1\""},
    {"get RecordProbe.laps[1].turn.w", "RecordProbe.laps[1].turn.w = 0.5"},
    {"get RecordProbe.laps[1][2].x", "RecordProbe.laps[1][2].x = 2"},
    {"get RecordProbe.laps[1].turn[1]", "RecordProbe.laps[1].turn[1] = 2"},
    {"get RecordProbe.best.x", "RecordProbe.best.x = 0"},
    // A record that wraps its list reads as the list; its field's name is a step that stays.
    {"get RecordProbe.riders[0]", "RecordProbe.riders[0] = [Ann, Bo]"},
    {"get RecordProbe.riders[0][1]", "RecordProbe.riders[0][1] = Bo"},
    {"get RecordProbe.riders[0].who[1]", "RecordProbe.riders[0].who[1] = Bo"},
    {"get RecordProbe.riders[0].who", "RecordProbe.riders[0].who = [Ann, Bo]"},
    // Writes by name and by position.
    {"set RecordProbe.laps[1].name \"Hill\"", ""},
    {"get RecordProbe.laps[1][0]", "RecordProbe.laps[1][0] = \"Hill\""},
    {"set RecordProbe.laps[1][2][0] 0.25", ""},
    {"get RecordProbe.laps[1].turn.w", "RecordProbe.laps[1].turn.w = 0.25"},
    {"set RecordProbe.best.x 3", ""},
    {"get RecordProbe.best", "RecordProbe.best = [1, 3]"},
    {"set RecordProbe.laps[0].Marks[0] null", ""},
    {"get RecordProbe.laps[0].Marks", "RecordProbe.laps[0].Marks = [null, Gate1]"},
    {"set RecordProbe.riders[0].who[0] null", ""},
    {"get RecordProbe.riders[0]", "RecordProbe.riders[0] = [null, Bo]"},
    // Refused writes change nothing and name the nearest field.
    {"set RecordProbe.laps[1].name 5", "error: wrong type of value for name"},
    {"set RecordProbe.laps[1].turn.w \"up\"", "error: wrong type of value for w"},
    {"get RecordProbe.laps[1]", "RecordProbe.laps[1] = [\"Hill\", [], [0.25, 2]]"},
    // A name the record does not have names the ones it has.
    {"get RecordProbe.laps[0].Mark", "error: Lap has no field Mark; its fields: name, Marks, turn"},
    {"get RecordProbe.laps[1].turn.y", "error: Turn has no field y; its fields: w, x"},
    {"set RecordProbe.best.y 1", "error: Turn has no field y; its fields: w, x"},
    {"get RecordProbe.riders[0].whom", "error: Riders has no field whom; its fields: who"},
    {"get RecordProbe.laps.name", "error: laps is a list of Lap: laps[i].name"},
    {"get RecordProbe.laps[0].name.size", "error: nothing below name"},
    // Indices past the end: of the list, of a record's fields, of a list inside one.
    {"get RecordProbe.laps[2].name", "error: index 2 is past the end of laps (2)"},
    {"get RecordProbe.laps[0][3]", "error: index 3 is past the end of laps (3)"},
    {"get RecordProbe.laps[1].Marks[0]", "error: index 0 is past the end of Marks (0)"},
    {"get RecordProbe.best[2]", "error: index 2 is past the end of best (2)"},
    {"get RecordProbe.riders[0][2]", "error: index 2 is past the end of riders (2)"},
};

TEST(RegistryRecords, PathsReachRecordFieldsByNameAndByPosition) {
  Rig rig;
  for (const Row& r : kRows) EXPECT_EQ(rig.run(r.line), r.expect) << r.line;
}

TEST(RegistryRecords, AWriteTakesExactlyTheRecordsFieldsOrChangesNothing) {
  Lap lap;
  lap.name = "Keep";
  struct Case {
    const char* what;
    pf::Value value;
    bool taken;
  };
  const Case cases[] = {
      {"every field", pf::ValueList{"New", pf::ValueList{}, pf::ValueList{0.5f, 1}}, true},
      {"a field short", pf::ValueList{"New", pf::ValueList{}}, false},
      {"a field over", pf::ValueList{"New", pf::ValueList{}, pf::ValueList{0.5f, 1}, 3}, false},
      {"a field of the wrong type", pf::ValueList{"New", pf::ValueList{}, pf::ValueList{"w", 1}}, false},
      {"no list", pf::Value("New"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lap out = lap;
    EXPECT_EQ(pf::FieldTraits<Lap>::from(c.value, out), c.taken);
    EXPECT_EQ(out.name, c.taken ? "New" : "Keep");
  }
}

TEST(RegistryRecords, ABlockThatBreaksTheRulesIsRefused) {
  pf::RecordInfo two_wrapped{"Pair", {{"a", nullptr}, {"b", nullptr}}, true};
  EXPECT_THROW(pf::check_record(two_wrapped), std::logic_error);
  pf::RecordInfo twice{"Pair", {{"a", nullptr}, {"a", nullptr}}, false};
  EXPECT_THROW(pf::check_record(twice), std::logic_error);
  pf::RecordInfo fine{"Pair", {{"a", nullptr}, {"b", nullptr}}, false};
  EXPECT_NO_THROW(pf::check_record(fine));
  EXPECT_EQ(fine.field_names(), "a, b");
}

}  // namespace
