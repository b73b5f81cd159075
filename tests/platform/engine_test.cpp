// The frame, the lifecycle hooks, timed sequences, delayed calls and the action queue.
//
// Sections (search for the name in brackets):
//   [PROBES]     behaviours that note their hooks, run sequences; the fixture
//   [HOOKS]      the hooks' order, inactive objects and disabled behaviours
//   [TIME]       fixed steps, the time scale, game and real waits
//   [SEQUENCES]  frames, chains, physics-step waits, ending, exceptions
//   [CALLS]      delayed calls, destruction, finding, the registry
//   [QUEUE]      the main-thread action queue
//   [STEPTIME]   frame time inside a physics step
//   [PAUSE]      the application's pause notification
//   [EVENTS]     the event record
//   [ENGINES]    two engines in one process
//   [STANDINS]   the outside packages' stand-ins
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/standins/platform_intents.h"

namespace {

// [PROBES]

std::vector<std::string>* g_log = nullptr;

// Without a log the note is dropped, so probes also work while no fixture has set g_log.
void note(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// Each hook appends the tag and the hook's name to the shared log, so one list shows the order
// across several probes. The counters go on counting when a test clears the log.
class Probe : public pf::Behaviour {
  PF_BEHAVIOUR(Probe)

 public:
  std::string tag = "p";
  int updates = 0, fixed = 0, late = 0;
  std::function<void()> during_update;  // a test's change in the middle of the frame
  void awake() override { note(tag + ".awake"); }
  void on_enable() override { note(tag + ".enable"); }
  void on_disable() override { note(tag + ".disable"); }
  void start() override { note(tag + ".start"); }
  void update() override {
    ++updates;
    note(tag + ".update");
    // The function is moved out before it is called, so it runs in one update only and stays alive
    // during the call even if it changes the probe.
    if (during_update) std::exchange(during_update, {})();
  }
  void fixed_update() override {
    ++fixed;
    note(tag + ".fixed");
  }
  void late_update() override {
    ++late;
    note(tag + ".late");
  }
  void on_destroy() override { note(tag + ".destroy"); }
  // Not a hook: tests reach it by its name, through invoke and through the registry's operation.
  void Ping() { note(tag + ".ping"); }
};

// The strings given here are the names that look-ups use: the registry test finds "updates" and
// "Ping" by them.
PF_REGISTER(Probe) { c.field("updates", &Probe::updates).op("Ping", &Probe::Ping); }

// Runs a sequence body given as a member so tests can pick what it waits for.
class Runner : public pf::Behaviour {
  PF_BEHAVIOUR(Runner)

 public:
  // Counts the waits that have ended, or the finished levels in chain. A test reads it between
  // frames to see how far a body has got.
  int steps = 0;
  bool finished = false;
  pf::Sequence game_wait(double s) {
    co_await pf::wait_seconds(s);
    ++steps;
    finished = true;
  }
  pf::Sequence real_wait(double s) {
    co_await pf::wait_real_seconds(s);
    ++steps;
    finished = true;
  }
  pf::Sequence frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await pf::next_frame();
      ++steps;
    }
    finished = true;
  }
  pf::Sequence inner() {
    co_await pf::wait_seconds(0.5);
    ++steps;
  }
  // Resumes only when the awaited body has ended, so two inner waits of 0.5 s take one second in a
  // row.
  pf::Sequence outer() {
    co_await inner();
    co_await inner();
    finished = true;
  }
  // The deepest level finishes first and each level adds one as it unwinds: chain(3) leaves steps
  // at 4. No level waits for a frame.
  pf::Sequence chain(int depth) {
    if (depth > 0) co_await chain(depth - 1);
    ++steps;
  }
  pf::Sequence physics_steps(int n) {
    for (int i = 0; i < n; ++i) {
      co_await pf::next_physics_step();
      ++steps;
    }
  }
  // The wait comes first so that the exception is thrown while a frame resumes the body, not
  // inside start_sequence.
  pf::Sequence throws() {
    co_await pf::next_frame();
    throw std::runtime_error("boom");
  }
};

PF_REGISTER(Runner) { c.field("steps", &Runner::steps); }

constexpr float kDt = 1.0f / 60.0f;

// The probes reach the log through a global pointer, set for the length of one test. TearDown
// clears it before the members are destroyed, so a hook that runs while the engine goes away
// writes nothing. A test that makes further engines shares this log.
struct EngineTest : ::testing::Test {
  std::vector<std::string> log;
  pf::Engine eng;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kDt);
  }
  // Returns the component, not its object. The reference is good until the object is destroyed, so
  // tests that destroy one keep an ObjRef or avoid the reference afterwards.
  template <class T>
  T& make(const std::string& name = "o") {
    return eng.create_object(name).add<T>();
  }
};

// [HOOKS]

TEST_F(EngineTest, HooksRunInFrameOrderAndStartComesFirst) {
  auto& p = make<Probe>();
  // Both hooks have run before the first frame: adding a behaviour to an active object wakes it at
  // once, and only start waits for a frame.
  EXPECT_EQ(log, (std::vector<std::string>{"p.awake", "p.enable"}));
  log.clear();
  // 0.05 s of game time: two physics steps in the third frame (0.04 <= 0.05).
  eng.frame(0.05f);
  EXPECT_EQ(log, (std::vector<std::string>{"p.start", "p.fixed", "p.fixed", "p.update", "p.late"}))
      << "start comes before the first physics step, then the frame runs in order";
  (void)p;
}

TEST_F(EngineTest, InactiveObjectsAndDisabledBehavioursAreSkipped) {
  auto& a = make<Probe>("a");
  auto& b = make<Probe>("b");
  a.tag = "a";
  b.tag = "b";
  frames(1);
  a.object().set_active(false);
  b.set_enabled(false);
  // Drops what the first frame and the switching off noted, so an empty log after three frames
  // means that no hook ran in them.
  log.clear();
  frames(3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 1);
  a.object().set_active(true);
  // The check comes before another frame, so enabling is immediate. b stays disabled and adds
  // nothing.
  EXPECT_EQ(log, (std::vector<std::string>{"a.enable"})) << "awake runs once; start does not run twice";
}

TEST_F(EngineTest, AChildOfAnInactiveParentIsInactiveAndAwakesOnActivation) {
  pf::GameObject& parent = eng.create_object("parent");
  parent.set_active(false);
  pf::GameObject& child = eng.create_object("child", &parent);
  child.add<Probe>();
  EXPECT_FALSE(child.active_in_hierarchy());
  EXPECT_TRUE(log.empty()) << "no awake before the object is active";
  parent.set_active(true);
  EXPECT_EQ(log, (std::vector<std::string>{"p.awake", "p.enable"}));
}

// Changes in the middle of a frame: a behaviour started again ahead of the frame's walk runs in
// it, one behind waits for the next frame, a new one starts the frame after, and all keep the
// order they joined in.
TEST_F(EngineTest, StepsKeepJoiningOrderThroughChangesInTheMiddleOfAFrame) {
  auto& a = make<Probe>("a");
  auto& b = make<Probe>("b");
  auto& c = make<Probe>("c");
  a.tag = "a", b.tag = "b", c.tag = "c";
  // Runs one frame and keeps the update and start notes alone. The enable, disable, awake and
  // destroy notes made by changes within the frame would otherwise break the comparison.
  auto updates = [&] {
    log.clear();
    eng.frame(0.001f);  // no physics step
    std::vector<std::string> out;
    for (auto& s : log)
      if (s.ends_with(".update") || s.ends_with(".start")) out.push_back(s);
    return out;
  };
  using L = std::vector<std::string>;
  EXPECT_EQ(updates(), (L{"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"}));
  b.set_enabled(false);
  c.object().set_active(false);
  EXPECT_EQ(updates(), (L{"a.update"}));
  EXPECT_EQ(updates(), (L{"a.update"}));

  // The change is made from inside a's update, when the frame's walk has passed a but not yet
  // reached c.
  a.during_update = [&] { c.object().set_active(true); };
  EXPECT_EQ(updates(), (L{"a.update", "c.update"})) << "ahead of the walk: runs this frame";
  // b stands between a and c, so by the time c enables it the walk has gone past its place.
  c.during_update = [&] { b.set_enabled(true); };
  EXPECT_EQ(updates(), (L{"a.update", "c.update"})) << "behind the walk: waits a frame";
  EXPECT_EQ(updates(), (L{"a.update", "b.update", "c.update"})) << "back in its place";

  // Captured by reference, so the pointer set inside a's update is there for the later change that
  // switches d off and on.
  pf::GameObject* d = nullptr;
  a.during_update = [&] {
    // Destroys a behaviour that is next in line while the list is being walked. The walk has to go
    // on to c without touching b.
    eng.destroy_immediate(&b.object());
    d = &eng.create_object("d");
    d->add<Probe>().tag = "d";
  };
  EXPECT_EQ(updates(), (L{"a.update", "c.update"})) << "destroyed at once: no more steps";
  // Start hooks run ahead of the updates of the whole frame, so d.start comes first although d
  // joined last.
  EXPECT_EQ(updates(), (L{"d.start", "a.update", "c.update", "d.update"}));

  c.during_update = [&] {
    a.set_enabled(false);
    a.set_enabled(true);
    d->set_active(false);
    d->set_active(true);
  };
  EXPECT_EQ(updates(), (L{"a.update", "c.update", "d.update"}));
  EXPECT_EQ(updates(), (L{"a.update", "c.update", "d.update"})) << "off and on again keeps the order";
}

// [TIME]

TEST_F(EngineTest, FixedStepsFollowTheTimeScale) {
  struct Case {
    float scale;
    int frames;
    int expected_steps;
  };
  // A physics step is 0.02 s of game time. 60 frames of 1/60 s make one second, so 50 steps at
  // scale 1, 25 at half speed and none at 0.
  for (Case c : {Case{1, 60, 50}, Case{0.5f, 60, 25}, Case{0, 60, 0}}) {
    pf::Engine e;
    auto& p = e.create_object("o").add<Probe>();
    e.set_time_scale(c.scale);
    e.frame(kDt);
    int before = p.fixed;
    for (int i = 0; i < c.frames; ++i) e.frame(kDt);
    // One step of tolerance: time left over from the frame before the count, and rounding, can
    // move a step across the edge.
    EXPECT_NEAR(p.fixed - before, c.expected_steps, 1) << "scale " << c.scale;
  }
}

TEST_F(EngineTest, AtMostEightPhysicsStepsAFrame) {
  auto& p = make<Probe>();
  frames(1);
  int before = p.fixed;
  // One second would need 50 steps of 0.02 s. The limit keeps a slow frame from causing so much
  // physics work that the next one is slow too.
  eng.frame(1.0f);  // a long hitch
  EXPECT_EQ(p.fixed - before, 8);
  EXPECT_EQ(eng.steps_last_frame(), 8);
}

TEST_F(EngineTest, WaitsFollowTheTimeScaleButRealWaitsDoNot) {
  struct Case {
    float scale;
    bool real;
    int frames;  // frames of 1/60 s
    bool finished;
  };
  // Frames times 1/60 s times the scale gives the game time passed. At 0.5, 120 frames make one
  // game second; at 0.001, 600 frames make only 0.01 s, so a game wait of one second is still far
  // from its end.
  const Case cases[] = {
      {1, false, 59, false},    {1, false, 60, true},     // one game second
      {0.5f, false, 119, false}, {0.5f, false, 120, true},  // stretched
      {0, false, 600, false},                              // stopped
      {0.001f, false, 600, false},                         // under a game-over panel
      {0, true, 60, true},                                 // real time ignores the scale
  };
  for (const Case& c : cases) {
    pf::Engine e;
    auto& r = e.create_object("r").add<Runner>();
    e.set_time_scale(c.scale);
    r.start_sequence(c.real ? r.real_wait(1.0) : r.game_wait(1.0));
    for (int i = 0; i < c.frames; ++i) e.frame(kDt);
    EXPECT_EQ(r.finished, c.finished) << "scale " << c.scale << (c.real ? " real" : " game") << " after "
                                      << c.frames << " frames";
  }
}

// [SEQUENCES]

TEST_F(EngineTest, NextFrameWaitsOneFrameEach) {
  auto& r = make<Runner>();
  r.start_sequence(r.frames(3));
  // start_sequence runs the body up to its first wait, so nothing has been counted yet.
  EXPECT_EQ(r.steps, 0);
  frames(1);
  EXPECT_EQ(r.steps, 1);
  frames(2);
  EXPECT_TRUE(r.finished);
  // A sequence that has ended leaves the engine's count; finished ones do not pile up.
  EXPECT_EQ(eng.running_sequences(), 0u);
}

TEST_F(EngineTest, SequencesAwaitSequences) {
  auto& r = make<Runner>();
  r.start_sequence(r.outer());
  frames(30);
  EXPECT_EQ(r.steps, 1);
  // The second half second also ends outer: when an awaited sequence finishes, the one waiting for
  // it goes on in the same frame.
  frames(30);
  EXPECT_EQ(r.steps, 2);
  EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, DeepChainsCompleteWithoutGrowingTheStack) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's instrumentation stops the compiler from turning the hand-over into a
  // tail call, so there the chain only checks memory safety at a depth the stack holds.
  constexpr int kDepth = 2000;
#else
  constexpr int kDepth = 100000;  // would overflow the stack without symmetric transfer
#endif
  auto& r = make<Runner>();
  r.start_sequence(r.chain(kDepth));
  // No frame has run: a body without waits completes inside start_sequence. The extra one is the
  // level of depth 0.
  EXPECT_EQ(r.steps, kDepth + 1);
}

TEST_F(EngineTest, PhysicsStepWaitsResumeAfterEachStep) {
  auto& r = make<Runner>();
  r.start_sequence(r.physics_steps(5));
  // 0.1 s holds five steps of 0.02 s, under the limit of eight a frame, so the body must be
  // resumed between steps and not once a frame.
  eng.frame(0.1f);  // five steps in one frame
  EXPECT_EQ(r.steps, 5);
}

TEST_F(EngineTest, DeactivatedOrDestroyedObjectsNeverResumeTheirSequences) {
  auto& a = make<Runner>("a");
  auto& b = make<Runner>("b");
  a.start_sequence(a.game_wait(0.1));
  b.start_sequence(b.game_wait(0.1));
  // Switching the object off ends its sequences for good, so activating it again below does not
  // bring the wait back.
  a.object().set_active(false);
  // This destruction happens at the end of the next frame, well before the six frames that 0.1 s
  // takes. After that b refers to an object that is gone, so the test checks a and the engine's
  // count.
  eng.destroy(&b.object());
  frames(1);
  a.object().set_active(true);
  frames(30);
  EXPECT_FALSE(a.finished);
  EXPECT_EQ(eng.running_sequences(), 0u);
}

TEST_F(EngineTest, ADisabledBehavioursSequencesGoOn) {
  auto& r = make<Runner>();
  r.start_sequence(r.game_wait(0.1));
  // Disabling stops the behaviour's own hooks, not its sequences. Ending those takes an inactive
  // or destroyed object, as in the test above.
  r.set_enabled(false);
  frames(10);
  EXPECT_TRUE(r.finished);
}

TEST_F(EngineTest, AnExceptionInASequenceIsNotSwallowed) {
  auto& r = make<Runner>();
  r.start_sequence(r.throws());
  // The error comes out of Engine::frame, so whoever runs the frames sees it.
  EXPECT_THROW(frames(1), std::runtime_error);
}

// [CALLS]

TEST_F(EngineTest, DelayedCallsRunByNameAndCanBeCancelled) {
  auto& p = make<Probe>();
  frames(1);
  log.clear();
  p.invoke("Ping", 0.5f);
  // The same name may be pending more than once. 31 frames are about 0.52 s, so only the first
  // call is due by then.
  p.invoke("Ping", 1.0f);
  EXPECT_TRUE(p.is_invoking("Ping"));
  frames(31);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p.ping"), 1);
  // Cancels by name, which drops the call still waiting for 1.0 s. The next 60 frames go well past
  // that time.
  p.cancel_invoke("Ping");
  frames(60);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p.ping"), 1);
  EXPECT_FALSE(p.is_invoking("Ping"));
}

TEST_F(EngineTest, DestroyAtEndOfFrameAndAtOnce) {
  auto& a = make<Probe>("a");
  a.tag = "a";
  auto& b = make<Probe>("b");
  b.tag = "b";
  frames(1);
  // An ObjRef tests false once its object is destroyed, so it can be asked after the plain
  // references a and b are no longer usable.
  pf::ObjRef ra = &a.object(), rb = &b.object();
  eng.destroy(&a.object());
  EXPECT_TRUE(ra) << "still there until the end of the frame";
  eng.destroy_immediate(&b.object());
  EXPECT_FALSE(rb);
  EXPECT_EQ(eng.find("b"), nullptr);
  frames(1);
  EXPECT_FALSE(ra);
  EXPECT_NE(std::find(log.begin(), log.end(), "a.destroy"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "b.destroy"), log.end());
}

// The window draws the engine's lists in the order components joined; removals in between
// (and a freed address reused by a newcomer) must keep that order and drop only the removed.
TEST_F(EngineTest, ComponentListsKeepJoiningOrderThroughRemovals) {
  std::vector<pf::GameObject*> objs;
  for (int i = 0; i < 6; ++i) {
    objs.push_back(&eng.create_object("r" + std::to_string(i)));
    objs.back()->add<pf::AudioSource>();
  }
  auto names = [&] {
    std::string out;
    for (const pf::AudioSource* a : eng.audio_sources().items()) out += a->object().name() + " ";
    return out;
  };
  EXPECT_EQ(names(), "r0 r1 r2 r3 r4 r5 ");
  // Takes effect at the end of the frame, so the list is read after one has run. Removing from the
  // middle must close the gap and not move the last item into it.
  eng.destroy(objs[1]);
  eng.destroy(objs[4]);
  frames(1);
  EXPECT_EQ(names(), "r0 r2 r3 r5 ");
  eng.destroy(objs[0]);
  frames(1);
  eng.create_object("r6").add<pf::AudioSource>();
  EXPECT_EQ(names(), "r2 r3 r5 r6 ");
}

TEST_F(EngineTest, TheActiveRenderersAreThoseOnActiveObjectsInTheOrderAttached) {
  auto names = [&] {
    std::string out;
    for (const pf::MeshRenderer* r : eng.active_renderers().items()) out += r->object().name() + " ";
    return out;
  };
  pf::GameObject& parent = eng.create_object("parent");
  pf::GameObject& off = eng.create_object("r3");
  off.set_active(false);
  for (pf::GameObject* o : {&eng.create_object("r0"), &eng.create_object("r1", &parent), &eng.create_object("r2"), &off})
    o->add<pf::MeshRenderer>();
  EXPECT_EQ(names(), "r0 r1 r2 ");
  // Under an inactive parent it goes; back, it takes its old place.
  parent.set_active(false);
  EXPECT_EQ(names(), "r0 r2 ");
  parent.set_active(true);
  off.set_active(true);
  EXPECT_EQ(names(), "r0 r1 r2 r3 ");
  // Switched off, it stays listed for the window to check; destroyed, it goes at once.
  eng.find("r2")->get<pf::MeshRenderer>()->enabled = false;
  eng.destroy_immediate(eng.find("r1"));
  EXPECT_EQ(names(), "r0 r2 r3 ");
  frames(1);
  EXPECT_EQ(names(), "r0 r2 r3 ");
}

TEST_F(EngineTest, DelayedDestroyWaitsGameSeconds) {
  auto& a = make<Probe>();
  pf::ObjRef r = &a.object();
  eng.destroy(&a.object(), 1.0f);
  // 59 frames are about 0.98 s and 61 about 1.02 s. Staying a frame away from exactly one second
  // keeps rounding out of the result.
  frames(59);
  EXPECT_TRUE(r);
  frames(2);
  EXPECT_FALSE(r);
}

TEST_F(EngineTest, FindingByNameTagAndType) {
  pf::GameObject& a = eng.create_object("A");
  a.set_tag("Player");
  pf::GameObject& b = eng.create_object("B");
  b.set_tag("Player");
  b.add<Probe>();
  pf::GameObject& c = eng.create_object("C");
  c.add<Probe>();
  // b was made before c and has both the tag and the Probe, so a find that ignored the active
  // state would return b or count it.
  b.set_active(false);
  EXPECT_EQ(eng.find("A"), &a);
  EXPECT_EQ(eng.find("B"), nullptr) << "finds see active objects only";
  EXPECT_EQ(eng.find_with_tag("Player"), &a);
  EXPECT_EQ(eng.find_all_with_tag("Player").size(), 1u);
  EXPECT_EQ(&eng.find_of_type<Probe>()->object(), &c);
  EXPECT_EQ(&eng.find_instance(*pf::registered_class<Probe>)->object(), &b) << "the driver's look-up sees inactive ones";
}

// A find by tag answers in scene order whatever order the tags were given in, and the kept
// objects come first.
TEST_F(EngineTest, FindingByTagFollowsSceneOrderThroughRetaggingDestroyingAndKeeping) {
  pf::GameObject& x1 = eng.create_object("x1");
  pf::GameObject& x2 = eng.create_object("x2");
  pf::GameObject& x3 = eng.create_object("x3");
  // Tagged from last to first, so an index that answered in tagging order would give x3.
  x3.set_tag("Coin");
  x2.set_tag("Coin");
  x1.set_tag("Coin");
  // A second tag replaces the first: x1 must leave the Coin answers as well as join the Gem ones.
  x1.set_tag("Gem");
  using L = std::vector<pf::GameObject*>;
  EXPECT_EQ(eng.find_with_tag("Coin"), &x2);
  EXPECT_EQ(eng.find_all_with_tag("Coin"), (L{&x2, &x3}));
  EXPECT_EQ(eng.find_with_tag("Gem"), &x1);
  x1.set_tag("Coin");
  EXPECT_EQ(eng.find_with_tag("Coin"), &x1) << "first in the scene, though tagged last";
  EXPECT_EQ(eng.find_with_tag("Gem"), nullptr);
  // None of the three has this tag any more. A new object starts with it, as the next find shows.
  EXPECT_EQ(eng.find_with_tag("Untagged"), nullptr);
  pf::GameObject& plain = eng.create_object("plain");
  EXPECT_EQ(eng.find_with_tag("Untagged"), &plain);

  eng.destroy_immediate(&x1);
  EXPECT_EQ(eng.find_with_tag("Coin"), &x2);
  frames(1);  // x1's memory goes
  EXPECT_EQ(eng.find_all_with_tag("Coin"), (L{&x2, &x3}));
  // The object moves ahead of the scene's own objects, which changes its place in the answers but
  // not its tag.
  eng.dont_destroy_on_load(&x3);
  EXPECT_EQ(eng.find_with_tag("Coin"), &x3) << "the kept objects come first";
  EXPECT_EQ(eng.find_all_with_tag("Coin"), (L{&x3, &x2}));
  x3.set_active(false);
  EXPECT_EQ(eng.find_with_tag("Coin"), &x2);
}

TEST_F(EngineTest, RegistryReadsAndWritesFieldsAndCallsOperations) {
  auto& p = make<Probe>();
  const pf::ClassInfo* cls = pf::ClassRegistry::instance().find("Probe");
  ASSERT_NE(cls, nullptr);
  const pf::FieldInfo* f = cls->field("updates");
  ASSERT_NE(f, nullptr);
  // set reports whether the value's type fits. On a mismatch it returns false and leaves the field
  // as it was, which the check after the string shows.
  EXPECT_TRUE(f->set(&p, pf::Value(7)));
  EXPECT_EQ(p.updates, 7);
  EXPECT_FALSE(f->set(&p, pf::Value("seven"))) << "wrong type is refused";
  EXPECT_EQ(p.updates, 7);
  frames(1);
  log.clear();
  // Runs the operation directly, with no frame and no delay.
  cls->op("Ping")->call(p, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"p.ping"}));
}

// [QUEUE]

TEST_F(EngineTest, ActionQueueKeepsOrderAndDefersWorkPostedDuringAPass) {
  std::vector<int> ran;
  auto& q = eng.actions();
  q.post([&] {
    ran.push_back(1);
    q.post([&] { ran.push_back(3); });
  });
  q.post([&] { ran.push_back(2); });
  // drain returns how many actions it ran. It takes only those queued when the pass began;
  // otherwise an action that keeps posting itself would never let a pass end.
  EXPECT_EQ(q.drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  q.drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineTest, ActionQueueSkipsActionsOfDestroyedOwners) {
  auto& p = make<Probe>();
  int ran = 0;
  // The second argument ties the action to its owner. An action that uses its owner would
  // otherwise run on a destroyed component.
  eng.actions().post([&] { ++ran; }, &p);
  eng.destroy_immediate(&p.object());
  eng.actions().drain();
  EXPECT_EQ(ran, 0);
}

TEST_F(EngineTest, ActionQueueTakesPostsFromOtherThreads) {
  std::atomic<int> posted{0};
  // A plain int is enough because the actions run on the thread that calls frame. posted is
  // changed by four threads and read by this one, so it is atomic.
  int ran = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) {
        eng.actions().post([&] { ++ran; });
        // Counted after the post, so when posted reaches 4000 every action is already in the
        // queue.
        ++posted;
      }
    });
  while (posted < 4000) eng.frame(kDt);  // drains while others post
  for (auto& t : threads) t.join();
  // The last posts may have come after the loop's final drain; this frame runs what they left.
  eng.frame(kDt);
  EXPECT_EQ(ran, 4000);
}

}  // namespace

namespace {

// [STEPTIME]

class StepTimer : public pf::Behaviour {
  PF_BEHAVIOUR(StepTimer)

 public:
  float in_fixed = 0, in_update = 0;
  // Reads the same delta_time as update does; the engine gives it another value while a physics
  // step runs.
  void fixed_update() override { in_fixed = engine().delta_time(); }
  void update() override { in_update = engine().delta_time(); }
};
PF_REGISTER(StepTimer) {}

TEST(EngineTime, FrameTimeInsideAPhysicsStepIsTheStep) {
  pf::Engine eng;
  auto& t = eng.create_object("t").add<StepTimer>();
  eng.set_time_scale(0.5f);
  // At half speed each frame of 1/30 s is 1/60 s of game time, less than a 0.02 s step, so some
  // frames have no physics step. Ten frames make about 0.17 game seconds but 0.33 real ones.
  for (int i = 0; i < 10; ++i) eng.frame(1.0f / 30);
  EXPECT_FLOAT_EQ(t.in_fixed, pf::Engine::kFixedStep);
  EXPECT_FLOAT_EQ(t.in_update, 0.5f / 30);
  EXPECT_FLOAT_EQ(eng.unscaled_delta_time(), 1.0f / 30);
  EXPECT_NEAR(eng.time(), 10 * 0.5 / 30, 1e-6);
  EXPECT_NEAR(eng.real_time(), 10.0 / 30, 1e-6);
}

// [PAUSE]

class PauseWatcher : public pf::Behaviour {
  PF_BEHAVIOUR(PauseWatcher)

 public:
  // The counters show whether hooks ran during the pause; notices keeps the order of the pause and
  // resume calls.
  int updates = 0, fixed = 0;
  std::vector<bool> notices;
  void update() override { ++updates; }
  void fixed_update() override { ++fixed; }
  void on_application_pause(bool paused) override { notices.push_back(paused); }
};
PF_REGISTER(PauseWatcher) {}

TEST_F(EngineTest, WhilePausedNoGameTimePassesAndNothingRuns) {
  auto& w = make<PauseWatcher>();
  auto& r = make<Runner>("r");
  frames(2);
  r.start_sequence(r.game_wait(0.5));
  r.start_sequence(r.real_wait(0.5));
  // Values taken just before the pause, so the checks after it compare with where the game stood
  // and not with zero.
  int updates = w.updates, fixed = w.fixed;
  double game = eng.time(), real = eng.real_time();
  uint64_t frame = eng.frame_count();
  int64_t wall = eng.clock().now();

  eng.set_paused(true);
  frames(600);  // ten seconds away from the game
  EXPECT_EQ(w.updates, updates);
  EXPECT_EQ(w.fixed, fixed);
  EXPECT_EQ(r.steps, 0) << "no sequence resumes while paused";
  EXPECT_DOUBLE_EQ(eng.time(), game);
  EXPECT_DOUBLE_EQ(eng.real_time(), real);
  EXPECT_EQ(eng.frame_count(), frame);
  // 600 frames of 1/60 s make ten seconds. Frames go on being called while paused, and of the
  // times checked here the wall clock alone counts them.
  EXPECT_EQ(eng.clock().now(), wall + 10) << "the wall clock goes on";

  eng.set_paused(false);
  frames(1);
  EXPECT_EQ(w.updates, updates + 1);
  EXPECT_EQ(r.steps, 0) << "the waits resume where they stood";
  // With the frame above this makes 31 frames, about 0.52 s, since the waits began. Both end now,
  // the real one too: had it counted the ten paused seconds, it would have ended in the first
  // frame.
  frames(30);
  EXPECT_EQ(r.steps, 2);
  EXPECT_EQ(w.notices, (std::vector<bool>{true, false})) << "the pause and resume hooks ran";
}

// [EVENTS]

TEST(EventRecord, KeepsTheLatestLinesAndSaysHowManyWent) {
  pf::EventLog events(4);
  for (int i = 0; i < 10; ++i) events.record("line " + std::to_string(i));
  // The size counts kept lines only. The line about dropped events is added when the record is
  // taken: ten recorded less four kept makes six.
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(events.take(),
            (std::vector<std::string>{"dropped 6 older events", "line 6", "line 7", "line 8", "line 9"}));
  EXPECT_EQ(events.take(), (std::vector<std::string>{})) << "taking forgets, the count too";
  events.record("again");
  EXPECT_EQ(events.take(), (std::vector<std::string>{"again"}));
}

TEST(EventRecord, AnEngineLeftRunningKeepsABoundedRecord) {
  pf::Engine eng;
  auto& src = eng.create_object("s").add<pf::AudioSource>();
  // Each round logs at least one line, so three times the capacity is sure to overflow the record.
  for (size_t i = 0; i < pf::EventLog::kDefaultCapacity * 3; ++i) {
    src.play_one_shot("tick");
    eng.log("line");
  }
  EXPECT_EQ(eng.events().size(), pf::EventLog::kDefaultCapacity);
  // Sound cues are kept apart from the events and have a limit of their own, since nobody collects
  // them during the loop.
  EXPECT_LE(eng.take_sound_cues().size(), pf::Engine::kMaxSoundCues);
}

// [ENGINES]

TEST(TwoEngines, EachRunsItsOwnSequencesOnItsOwnTime) {
  pf::Engine a;
  pf::Engine b;  // made last: no "current engine" may steal a's waits
  auto& ra = a.create_object("ra").add<Runner>();
  auto& rb = b.create_object("rb").add<Runner>();
  // Puts the two game times far apart. If a's wait took its start from b's clock, it would be due
  // at about 10.5 s and the 31 frames of a would not reach it.
  for (int i = 0; i < 600; ++i) b.frame(kDt);  // b is ten seconds ahead
  ra.start_sequence(ra.game_wait(0.5));
  rb.start_sequence(rb.game_wait(0.5));
  for (int i = 0; i < 31; ++i) a.frame(kDt);
  EXPECT_TRUE(ra.finished) << "a's wait counts a's game time";
  EXPECT_FALSE(rb.finished) << "b did not run";
  for (int i = 0; i < 31; ++i) b.frame(kDt);
  EXPECT_TRUE(rb.finished);
}

TEST(TwoEngines, LogLinesGoToTheEngineThatLogged) {
  pf::Engine a;
  pf::Engine b;
  a.log("from a");
  EXPECT_EQ(a.events().take(), (std::vector<std::string>{"log from a"}));
  EXPECT_EQ(b.events().take(), (std::vector<std::string>{}));
}

TEST(TwoEngines, PicturesBelongToTheirEngine) {
  auto picture = std::make_shared<pf::Texture>();
  {
    // The engines live in this block only, so the count after it shows what they left behind. The
    // test's own pointer is the one that remains.
    pf::Engine a;
    pf::Engine b;
    a.textures().add("disc", picture);
    EXPECT_EQ(a.textures().find("disc"), picture);
    EXPECT_EQ(b.textures().find("disc"), nullptr);
  }
  EXPECT_EQ(picture.use_count(), 1) << "the pictures went with the engine";
}

// [STANDINS]

TEST(StandIns, OneOfEachTypePerEngine) {
  pf::Engine a, b;
  EXPECT_FALSE(a.packages().has<pf::PlatformIntents>());
  pf::PlatformIntents& first = a.package<pf::PlatformIntents>();
  EXPECT_TRUE(a.packages().has<pf::PlatformIntents>());
  EXPECT_EQ(&a.package<pf::PlatformIntents>(), &first);
  EXPECT_NE(&b.package<pf::PlatformIntents>(), &first);
}

TEST(StandIns, TheSimulatedIntentsRecordTheShareAndOpenLinksThroughTheApplication) {
  pf::Engine eng;
  std::vector<std::string> opened;
  eng.app().set_url_opener([&](const std::string& url) { opened.push_back(url); });
  auto& intents = eng.package<pf::PlatformIntents>();
  intents.share_text("Brindlecourse", "PLAY THIS AWESOME GAME");
  intents.open_link("market://details?id=com.quarnel.brindlecourse");
  intents.open_link("file:///etc/passwd");
  // The record follows the order of the calls and includes the refused link, because open_link
  // goes through the application, which records before it decides.
  EXPECT_EQ(eng.events().take(), (std::vector<std::string>{"share Brindlecourse: PLAY THIS AWESOME GAME",
                                                           "url market://details?id=com.quarnel.brindlecourse",
                                                           "url file:///etc/passwd"}));
  EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.quarnel.brindlecourse"}))
      << "only allow-listed schemes reach the opener";
}

// Stores a pointer to the caller's vector, which must therefore live as long as calls can come in.
// It keeps the body of a share and drops the first argument; opening a link does nothing.
class RecordingIntents : public pf::PlatformIntents {
 public:
  std::vector<std::string>* shared;
  explicit RecordingIntents(std::vector<std::string>& out) : shared(&out) {}
  void share_text(std::string_view, std::string_view body) override { shared->emplace_back(body); }
  void open_link(std::string_view) override {}
};

TEST(StandIns, ATestMayInstallItsOwn) {
  pf::Engine eng;
  std::vector<std::string> shared;
  eng.package<pf::PlatformIntents>();
  // The engine's package store takes ownership. The next request by the base type returns the new
  // object.
  eng.packages().install<pf::PlatformIntents>(std::make_unique<RecordingIntents>(shared));
  eng.package<pf::PlatformIntents>().share_text("s", "body");
  EXPECT_EQ(shared, (std::vector<std::string>{"body"}));
  EXPECT_EQ(eng.events().take(), (std::vector<std::string>{}));
}

}  // namespace
