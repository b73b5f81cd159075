// Every property the driver documents, read and written through `get` and `set` on one small
// rig: the objects' own, each platform component's, a behaviour's, the engine's clock and the
// loading layer's progress. The table must name every registered platform property, so a new
// one cannot land without its rows.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "frame/scene_loading.h"
#include "platform/core/engine.h"
#include "platform/driver/driver.h"
#include "platform/media/animation.h"
#include "platform/media/audio.h"
#include "platform/ui/ui.h"

namespace {

class PathProbe : public pf::Behaviour {
  PF_BEHAVIOUR(PathProbe)

 public:
  int count = 7;
  // Two elements, so that a write to laps[1] can be seen to leave laps[0] alone: [3, 4] becomes
  // [3, 9].
  std::vector<int> laps{3, 4};
  // Refers to an object, so a path through it goes on with the object's own properties, a child[i]
  // or the name of a component.
  pf::ObjRef panel;
  // Refers to a component. A path through it finds the widget's properties, such as text, and also
  // those of its object, such as active and shown.
  pf::Ref<pf::Text> caption;
  pf::Ref<pf::Slider> volume;
};
// PathProbe.made: a class-wide count, the engine's own.
struct PathProbeState : pf::StandIn {
  int made = 0;
};
PF_REGISTER(PathProbe) {
  c.shared_field("made", &PathProbeState::made)
      .field("count", &PathProbe::count)
      .field("laps", &PathProbe::laps)
      .field("panel", &PathProbe::panel)
      .field("caption", &PathProbe::caption)
      .field("volume", &PathProbe::volume);
}

// Four pieces of work: the loading layer's progress moves in quarters.
void build_quarters(pf::SceneBuilder& b) {
  // Each part is one step of the load, so four of them give progress in steps of 0.25: the table
  // reads 0.5 after three frames and 1 after two more. The lambda copies i, because a part can run
  // when the loop is already over.
  for (int i = 0; i < 4; ++i) b.part([i](pf::SceneBuilder& sb) { sb.object("Quarter" + std::to_string(i)); });
}
// The name must match the loader's levelName in Rig, and the last row expects it as the current
// scene.
PF_SCENE("PathTableQuarters", build_quarters);

// The scene that the whole table runs on. Rows name the panel's children by index, and the index
// is the order of creation: 0 Caption, 1 Bar, 2 Volume, 3 Go, 4 Pic. A child added or moved in
// between would turn those rows to another object.
struct Rig {
  pf::Engine eng;
  Rig() {
    pf::GameObject& probe = eng.create_object("Probe");
    probe.set_tag("Player");
    // The reference is kept because the objects its fields point to do not exist yet; they are
    // filled in once the panel and its children are made.
    auto& p = probe.add<PathProbe>();
    auto& audio = probe.add<pf::AudioSource>();
    // The source has a clip but is not told to play, so its playing property reads false.
    audio.clip = "hum";
    audio.set_volume(0.5f);
    auto& anim = probe.add<pf::Animator>();
    // One parameter of each type, so the table can check that each reads back in its own form:
    // 2.5, 3 and true. A parameter that was not set, Never, reads as false.
    anim.set_float("Speed", 2.5f);
    anim.set_integer("Gear", 3);
    anim.set_bool("Open", true);
    // Gives the read-only state property something to report: "Idle".
    anim.play("Idle");

    pf::GameObject& panel = eng.create_object("Panel");
    // With a canvas on the panel, panel.enabled means the canvas's own switch, which is apart from
    // the panel's active.
    panel.add<pf::Canvas>();
    // The offset and the quarter turn make a child's world values differ from its local ones, so a
    // mix-up of the two shows. Pic at local (1, 0, 0) turns to (0, 0, -1) and lands at (10, 0,
    // -1); moved to local (0, 0, 2), it turns to (2, 0, 0) and lands at (12, 0, 0).
    panel.transform().set_position({10, 0, 0});
    panel.transform().set_euler_angles({0, 90, 0});
    auto& caption = eng.create_object("Caption", &panel).add<pf::Text>();
    caption.text = "Hello";
    // No field of PathProbe refers to the bar, so the rows reach it as child[1] and find the
    // image's fill and alpha through its object. The rows also rename it to Fill.
    eng.create_object("Bar", &panel).add<pf::Image>().set_fill_amount(0.5f);
    auto& slider = eng.create_object("Volume", &panel).add<pf::Slider>();
    // The range goes first because a value is held inside it: the table writes 12 and reads back
    // 10. Later rows move the ends: a max of 5 pulls the value down to 5, and a min of 6 then
    // pushes max up to 6.
    slider.set_max(10);
    slider.set_value(4);
    pf::GameObject& go = eng.create_object("Go", &panel);
    // The object has two widgets. The table expects enabled to be found on it as a widget's
    // property and interactable as the button's.
    go.add<pf::Image>();
    go.add<pf::Button>();
    pf::GameObject& pic = eng.create_object("Pic", &panel);
    // Stands for a widget with no property rows of its own: the table asks it for the shared
    // enabled, and otherwise uses it for the position and rotation rows.
    pic.add<pf::RawImage>();
    pic.transform().set_local_position({1, 0, 0});
    // These take the addresses of objects the engine made, so the paths and the rig work on the
    // same objects and a write through one route is read through another, as with caption.text and
    // child[0].text.
    p.panel = &panel;
    p.caption = &caption;
    p.volume = &slider;

    // Kept across loads, so it can still be asked once its load is done.
    pf::GameObject& loader = eng.create_object("Loader");
    // Switched off before the loading component is added, so the load does not start while the
    // earlier rows run their frames. A row near the end sets it active, after progress has been
    // read as 0.
    loader.set_active(false);
    loader.add<loadingscene>().levelName = "PathTableQuarters";
    eng.dont_destroy_on_load(&loader);
  }
};

// One driver command and the output it must give. The first test uses line and expect; the second
// uses covers to work out which properties have been tried, and how.
struct Row {
  const char* covers;  // Class.property, or "" for a row that only sets the scene
  const char* line;
  const char* expect;  // the exact output, "" for none
};

// In order: rows build on the ones before.
const Row kRows[] = {
    // A game behaviour: its fields, and what every behaviour has.
    {"", "get PathProbe.count", "PathProbe.count = 7"},
    {"", "set PathProbe.laps[1] 9", ""},
    {"", "get PathProbe.laps", "PathProbe.laps = [3, 9]"},
    {"", "get PathProbe.made", "PathProbe.made = 0"},
    {"", "get PathProbe.object", "PathProbe.object = Probe"},
    {"", "get PathProbe.bogus", "error: unknown field PathProbe.bogus"},
    {"Behaviour.enabled", "get PathProbe.enabled", "PathProbe.enabled = true"},
    {"Behaviour.enabled", "set PathProbe.enabled false", ""},
    {"Behaviour.enabled", "get PathProbe.enabled", "PathProbe.enabled = false"},
    {"Behaviour.enabled", "set PathProbe.enabled 0.5", "error: wrong type of value for enabled"},
    {"Behaviour.enabled", "set PathProbe.enabled true", ""},
    {"Behaviour.enabled", "get loadingscene.object.enabled", "loadingscene.object.enabled = true"},

    // Every object's own.
    {"GameObject.active", "get PathProbe.panel.active", "PathProbe.panel.active = true"},
    {"GameObject.active", "set PathProbe.panel.active false", ""},
    {"GameObject.shown", "get PathProbe.caption.shown", "PathProbe.caption.shown = false"},
    {"GameObject.active", "set PathProbe.panel.active \"yes\"", "error: wrong type of value for active"},
    {"GameObject.active", "set PathProbe.panel.active true", ""},
    {"GameObject.shown", "get PathProbe.panel.shown", "PathProbe.panel.shown = true"},
    {"GameObject.shown", "set PathProbe.panel.shown false", "error: PathProbe.panel.shown cannot be set"},
    {"GameObject.name", "get PathProbe.object.name", "PathProbe.object.name = \"Probe\""},
    {"GameObject.name", "set PathProbe.panel.child[1].name \"Fill\"", ""},
    {"GameObject.name", "get PathProbe.panel.child[1].name", "PathProbe.panel.child[1].name = \"Fill\""},
    {"GameObject.name", "set PathProbe.object.name 3", "error: wrong type of value for name"},
    {"GameObject.tag", "get PathProbe.object.tag", "PathProbe.object.tag = \"Player\""},
    {"GameObject.tag", "set PathProbe.panel.tag \"Menu\"", ""},
    {"GameObject.tag", "get PathProbe.panel.tag", "PathProbe.panel.tag = \"Menu\""},
    {"GameObject.tag", "set PathProbe.panel.tag true", "error: wrong type of value for tag"},
    {"GameObject.position", "get PathProbe.panel.position", "PathProbe.panel.position = (10, 0, 0)"},
    {"GameObject.position", "get PathProbe.panel.child[4].position", "PathProbe.panel.child[4].position = (10, 0, -1)"},
    {"GameObject.position", "set PathProbe.object.position (1, 2, 3)", ""},
    {"GameObject.position", "get PathProbe.object.position", "PathProbe.object.position = (1, 2, 3)"},
    {"GameObject.position", "set PathProbe.object.position 5", "error: wrong type of value for position"},
    {"GameObject.local_position", "get PathProbe.panel.child[4].local_position", "PathProbe.panel.child[4].local_position = (1, 0, 0)"},
    {"GameObject.local_position", "set PathProbe.panel.child[4].local_position (0, 0, 2)", ""},
    {"GameObject.position", "get PathProbe.panel.child[4].position", "PathProbe.panel.child[4].position = (12, 0, 0)"},
    {"GameObject.local_position", "set PathProbe.panel.child[4].local_position \"here\"", "error: wrong type of value for local_position"},
    {"GameObject.rotation", "get PathProbe.panel.rotation", "PathProbe.panel.rotation = (0, 90, 0)"},
    {"GameObject.rotation", "get PathProbe.panel.child[4].rotation", "PathProbe.panel.child[4].rotation = (0, 90, 0)"},
    {"GameObject.local_rotation", "get PathProbe.panel.child[4].local_rotation", "PathProbe.panel.child[4].local_rotation = (0, 0, 0)"},
    {"GameObject.rotation", "set PathProbe.panel.child[4].rotation (0, 180, 0)", ""},
    {"GameObject.local_rotation", "get PathProbe.panel.child[4].local_rotation", "PathProbe.panel.child[4].local_rotation = (0, 90, 0)"},
    {"GameObject.rotation", "set PathProbe.panel.rotation 90", "error: wrong type of value for rotation"},
    {"GameObject.local_rotation", "set PathProbe.panel.child[4].local_rotation (30, 0, 0)", ""},
    {"GameObject.rotation", "get PathProbe.panel.child[4].rotation", "PathProbe.panel.child[4].rotation = (30, 90, 0)"},
    {"GameObject.local_rotation", "set PathProbe.panel.child[4].local_rotation null", "error: wrong type of value for local_rotation"},
    {"", "get PathProbe.panel.child[0].name", "PathProbe.panel.child[0].name = \"Caption\""},
    {"", "get PathProbe.panel.child[9]", "error: object Panel has no child 9"},
    {"", "get PathProbe.panel.child", "error: child needs one index: child[i]"},
    {"", "get PathProbe.object.PathProbe.count", "PathProbe.object.PathProbe.count = 7"},
    {"", "get PathProbe.panel.Text.text", "error: object Panel has no Text"},
    {"", "get PathProbe.panel.bogus", "error: no property bogus on object Panel"},

    // An audio source, through the object's `audio`.
    {"GameObject.audio", "get PathProbe.object.audio", "error: audio needs a property: audio.enabled"},
    {"GameObject.audio", "get PathProbe.panel.audio.volume", "error: object Panel has no audio source"},
    {"AudioSource.volume", "get PathProbe.object.audio.volume", "PathProbe.object.audio.volume = 0.5"},
    {"AudioSource.volume", "set PathProbe.object.audio.volume 2", ""},
    {"AudioSource.volume", "get PathProbe.object.audio.volume", "PathProbe.object.audio.volume = 1"},
    {"AudioSource.volume", "set PathProbe.object.audio.volume \"loud\"", "error: wrong type of value for volume"},
    {"AudioSource.playing", "get PathProbe.object.audio.playing", "PathProbe.object.audio.playing = false"},
    {"AudioSource.playing", "set PathProbe.object.audio.playing true", "error: PathProbe.object.audio.playing cannot be set"},
    {"Behaviour.enabled", "set PathProbe.object.audio.enabled false", ""},
    {"Behaviour.enabled", "get PathProbe.object.AudioSource.enabled", "PathProbe.object.AudioSource.enabled = false"},

    // An animator, through the object's `animator`: any other name is a parameter.
    {"GameObject.animator", "get PathProbe.panel.animator.state", "error: object Panel has no animator"},
    {"Animator.enabled", "get PathProbe.object.animator.enabled", "PathProbe.object.animator.enabled = true"},
    {"Animator.enabled", "set PathProbe.object.animator.enabled false", ""},
    {"Animator.enabled", "get PathProbe.object.animator.enabled", "PathProbe.object.animator.enabled = false"},
    {"Animator.enabled", "set PathProbe.object.animator.enabled 0.5", "error: wrong type of value for enabled"},
    {"Animator.state", "get PathProbe.object.animator.state", "PathProbe.object.animator.state = \"Idle\""},
    {"Animator.state", "set PathProbe.object.animator.state \"Run\"", "error: PathProbe.object.animator.state cannot be set"},
    {"Animator.*", "get PathProbe.object.animator.Speed", "PathProbe.object.animator.Speed = 2.5"},
    {"Animator.*", "get PathProbe.object.animator.Gear", "PathProbe.object.animator.Gear = 3"},
    {"Animator.*", "get PathProbe.object.animator.Open", "PathProbe.object.animator.Open = true"},
    {"Animator.*", "get PathProbe.object.animator.Never", "PathProbe.object.animator.Never = false"},
    {"Animator.*", "set PathProbe.object.animator.Speed 4.5", ""},
    {"Animator.*", "get PathProbe.object.animator.Speed", "PathProbe.object.animator.Speed = 4.5"},
    {"Animator.*", "set PathProbe.object.animator.Open \"x\"", "error: wrong type of value for Open"},

    // Widgets: through a field holding one, or its object.
    {"Text.text", "get PathProbe.caption.text", "PathProbe.caption.text = \"Hello\""},
    {"Text.text", "set PathProbe.panel.child[0].text \"Bye\"", ""},
    {"Text.text", "get PathProbe.caption.text", "PathProbe.caption.text = \"Bye\""},
    {"Text.text", "set PathProbe.caption.text 5", "error: wrong type of value for text"},
    {"", "get PathProbe.caption.active", "PathProbe.caption.active = true"},
    {"", "get PathProbe.caption.nothing", "error: no property nothing on Text of Caption"},
    {"Widget.enabled", "get PathProbe.caption.enabled", "PathProbe.caption.enabled = true"},
    {"Widget.enabled", "set PathProbe.caption.enabled false", ""},
    {"Widget.enabled", "get PathProbe.panel.child[0].enabled", "PathProbe.panel.child[0].enabled = false"},
    {"Widget.enabled", "set PathProbe.caption.enabled \"off\"", "error: wrong type of value for enabled"},
    {"Widget.enabled", "get PathProbe.panel.child[4].enabled", "PathProbe.panel.child[4].enabled = true"},
    {"Image.fill", "get PathProbe.panel.child[1].fill", "PathProbe.panel.child[1].fill = 0.5"},
    {"Image.fill", "set PathProbe.panel.child[1].fill 1.5", ""},
    {"Image.fill", "get PathProbe.panel.child[1].fill", "PathProbe.panel.child[1].fill = 1"},
    {"Image.fill", "set PathProbe.panel.child[1].fill \"full\"", "error: wrong type of value for fill"},
    {"Image.alpha", "get PathProbe.panel.child[1].alpha", "PathProbe.panel.child[1].alpha = 1"},
    {"Image.alpha", "set PathProbe.panel.child[1].alpha 0.25", ""},
    {"Image.alpha", "get PathProbe.panel.child[1].alpha", "PathProbe.panel.child[1].alpha = 0.25"},
    {"Image.alpha", "set PathProbe.panel.child[1].alpha (1, 1, 1)", "error: wrong type of value for alpha"},
    {"Slider.value", "get PathProbe.volume.value", "PathProbe.volume.value = 4"},
    {"Slider.value", "set PathProbe.volume.value 12", ""},
    {"Slider.value", "get PathProbe.volume.value", "PathProbe.volume.value = 10"},
    {"Slider.value", "set PathProbe.volume.value true", "error: wrong type of value for value"},
    {"Slider.max", "get PathProbe.volume.max", "PathProbe.volume.max = 10"},
    {"Slider.max", "set PathProbe.volume.max 5", ""},
    {"Slider.value", "get PathProbe.volume.value", "PathProbe.volume.value = 5"},
    {"Slider.max", "set PathProbe.volume.max \"5\"", "error: wrong type of value for max"},
    {"Slider.min", "get PathProbe.volume.min", "PathProbe.volume.min = 0"},
    {"Slider.min", "set PathProbe.volume.min 6", ""},
    {"Slider.max", "get PathProbe.volume.max", "PathProbe.volume.max = 6"},
    {"Slider.min", "set PathProbe.volume.min null", "error: wrong type of value for min"},
    {"Slider.interactable", "get PathProbe.volume.interactable", "PathProbe.volume.interactable = true"},
    {"Slider.interactable", "set PathProbe.volume.interactable false", ""},
    {"Slider.interactable", "get PathProbe.panel.child[2].interactable", "PathProbe.panel.child[2].interactable = false"},
    {"Slider.interactable", "set PathProbe.volume.interactable 2", "error: wrong type of value for interactable"},
    {"Button.interactable", "get PathProbe.panel.child[3].interactable", "PathProbe.panel.child[3].interactable = true"},
    {"Button.interactable", "set PathProbe.panel.child[3].interactable false", ""},
    {"Button.interactable", "get PathProbe.panel.child[3].Button.interactable", "PathProbe.panel.child[3].Button.interactable = false"},
    {"Button.interactable", "set PathProbe.panel.child[3].interactable 0.5", "error: wrong type of value for interactable"},
    {"Widget.enabled", "get PathProbe.panel.child[3].enabled", "PathProbe.panel.child[3].enabled = true"},
    {"Canvas.enabled", "get PathProbe.panel.enabled", "PathProbe.panel.enabled = true"},
    {"Canvas.enabled", "set PathProbe.panel.enabled false", ""},
    {"Canvas.enabled", "get PathProbe.panel.Canvas.enabled", "PathProbe.panel.Canvas.enabled = false"},
    {"Canvas.enabled", "set PathProbe.panel.enabled \"no\"", "error: wrong type of value for enabled"},
    {"", "get Text.text", "Text.text = \"Bye\""},

    // The engine's clock: two frames have run before this row (2/60 s + 60/60 s at half speed).
    {"time.scale", "get time.scale", "time.scale = 1"},
    {"time.scale", "set time.scale 0.5", ""},
    {"", "frames 60", ""},
    {"time.scale", "get time.scale", "time.scale = 0.5"},
    {"time.game", "get time.game", "time.game = 0.533"},
    {"time.real", "get time.real", "time.real = 1.033"},
    {"time.scale", "set time.scale \"fast\"", "error: wrong type of value for scale"},
    {"time.game", "set time.game 3", "error: time.game cannot be set"},
    {"time.real", "set time.real 3", "error: time.real cannot be set"},
    {"time.scale", "set time.scale -2", ""},
    {"time.scale", "get time.scale", "time.scale = 0"},
    {"time.scale", "set time.scale 1", ""},
    {"", "get time.bogus", "error: unknown field time.bogus"},

    // The loading layer's progress: its load moves a quarter a frame once it has started.
    {"loadingscene.progress", "get loadingscene.progress", "loadingscene.progress = 0"},
    {"loadingscene.progress", "set loadingscene.progress 1", "error: loadingscene.progress cannot be set"},
    {"", "set loadingscene.object.active true", ""},
    {"", "frames 3", ""},
    {"loadingscene.progress", "get loadingscene.progress", "loadingscene.progress = 0.5"},
    {"", "frames 2", ""},
    {"loadingscene.progress", "get loadingscene.progress", "loadingscene.progress = 1"},
    {"", "scene", "scene = PathTableQuarters"},
};

// The rows share one engine and run in order, so what one row sets is still there for the next. A
// row put in the middle can change what later rows read, above all one that runs frames, since the
// clock rows expect exact times.
TEST(DriverPaths, EveryDocumentedPropertyReadsAndWritesAsTheTableSays) {
  Rig rig;
  // Takes the output of the frames run before the table, which no row expects.
  std::ostringstream sink;
  pf::Driver driver(rig.eng, sink);
  // The clock rows count these two frames: with the 60 that follow, real time is 2/60 + 60/60 =
  // 1.033, and game time, at half speed for the 60, is 2/60 + 30/60 = 0.533.
  driver.run_line("frames 2");
  for (const Row& row : kRows) {
    std::ostringstream out;
    // A new driver for each row, so the output holds that row's text and nothing from earlier
    // ones. What must last from row to row is kept in the engine, not in the driver.
    pf::Driver d(rig.eng, out);
    d.run_line(row.line);
    // Output ends with a newline when there is some. A row with an empty expect must print nothing
    // at all, so an error from a set that should succeed fails here. EXPECT lets the remaining
    // rows run after a failure, though these may then fail because of it.
    EXPECT_EQ(out.str(), std::string(row.expect) + (*row.expect ? "\n" : "")) << row.line;
  }
}

// Every platform property (each component's, the families', the objects', the clock's) has a
// row reading it, a row refusing a value of the wrong type when it can be written, and a row
// refusing a write when it cannot.
TEST(DriverPaths, TheTableCoversEveryRegisteredPlatformProperty) {
  // What the rows have shown about one property. Several rows share an entry, and a flag once set
  // stays set.
  struct Seen {
    bool read = false, wrong_type = false, read_only = false;
  };
  // Keyed by the covers text, which must be spelled as the names built below: the class name, a
  // dot and the property, or .* for a class that answers to free names.
  std::map<std::string, Seen> seen;
  for (const Row& row : kRows) {
    // Rows that only set the scene, or test the path syntax, count for no property.
    if (!*row.covers) continue;
    std::string line = row.line, expect = row.expect;
    // The entry is made here even if no flag gets set, so a property with only a plain write
    // passes the "no row" check and fails on the missing read.
    Seen& s = seen[row.covers];
    // rfind with position 0 tests for a prefix. Only the command counts, so a get that is answered
    // with an error, as for GameObject.audio, is a read too.
    s.read = s.read || line.rfind("get ", 0) == 0;
    s.wrong_type = s.wrong_type || expect.rfind("error: wrong type", 0) == 0;
    // Searched for anywhere, because the path stands before these words, as in "error: time.real
    // cannot be set".
    s.read_only = s.read_only || expect.find("cannot be set") != std::string::npos;
  }
  // The full name and the field's description. The pointer is null for a .* entry, which has no
  // single field behind it, so the checks below test it before use.
  std::vector<std::pair<std::string, const pf::FieldInfo*>> props;
  // Classes can share a base, and a set keeps each base once.
  std::set<const pf::ClassInfo*> bases;
  auto add = [&](const pf::ClassInfo& cls) {
    // The loop takes each field by reference, so the stored address is that of the registry's own
    // entry and not of a copy that ends with the loop.
    for (auto& f : cls.fields) props.emplace_back(cls.name + "." + f.name, &f);
    // Such a class answers to names it does not list, like the animator's parameters. They cannot
    // be counted, so one .* entry stands for all of them.
    if (cls.named_get) props.emplace_back(cls.name + ".*", nullptr);
  };
  auto& registry = pf::ClassRegistry::instance();
  // The properties of objects themselves, and then the clock's, are added directly, apart from the
  // walk over the registered classes.
  add(registry.objects());
  add(*registry.find("time"));
  // The registry holds game behaviours as well as platform classes. PathProbe's own rows leave
  // covers empty, so the test can pass only while the condition here keeps PathProbe out.
  for (auto& [name, cls] : registry.all())
    if (cls->reaches_object) {
      add(*cls);
      // A class can have no base, and a null in the set would be dereferenced below.
      if (cls->base_class()) bases.insert(cls->base_class());
    }
  // Properties common to a family, such as Behaviour.enabled and Widget.enabled, are listed under
  // the base, so one set of rows serves every class of that family.
  for (const pf::ClassInfo* b : bases) add(*b);
  // With an empty list the loop below would check nothing and pass, so a registry that was not
  // filled has to fail here.
  ASSERT_GE(props.size(), 20u);
  for (auto& [name, f] : props) {
    SCOPED_TRACE(name);
    // ASSERT ends the test at the first property without a row, so a run names one missing
    // property at a time. It also comes before seen[name], which would otherwise add an empty
    // entry.
    ASSERT_TRUE(seen.count(name)) << "no row for " << name;
    const Seen& s = seen[name];
    // A field with a part is excused from the read. A .* entry has no field to excuse it, so it
    // needs one.
    EXPECT_TRUE(s.read || (f && !f->part.empty())) << "no row reads it";
    // A .* entry counts as writable, so some row must give a parameter a value of the wrong type.
    // For a listed field, having a setter decides which refusal the table must show.
    if (!f || f->set) {
      EXPECT_TRUE(s.wrong_type) << "no row writes a value of the wrong type";
    } else if (f->part.empty()) {
      // Reached by fields with neither a setter nor a part. One with a part but no setter needs
      // neither kind of refusal.
      EXPECT_TRUE(s.read_only) << "no row shows it cannot be set";
    }
  }
}

}  // namespace
