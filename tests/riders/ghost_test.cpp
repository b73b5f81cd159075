// The ghost: recording one shot per physics step, replaying one shot per step on the ghost
// model of the mode and rider, the ghost file (round trip, atomic replacement, damaged files,
// the shot cap) and the skin the ghost wears.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "frontend/gameplay.h"
#include "frame/run_state.h"
#include "frontend/mainmenu.h"
#include "platform/core/engine.h"
#include "platform/media/render.h"
#include "platform/store/settings_store.h"
#include "platform/system/files.h"
#include "riders/ghost.h"
#include "riders/ghost_file.h"
#include "scenes/race/skin_materials.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 50;  // one physics step a frame

using testkit::TempDir;

std::vector<uint8_t> read_bytes(const fs::path& p) {
  // Binary mode keeps the bytes as they are, with no newline translation, so files can be compared
  // byte for byte.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Makes shots whose values differ by index, so a swapped or shifted shot shows up. Shot 1 has time
// 20, position (1, 0.5, -2) and a turn of 3 degrees about y.
std::vector<GhostShot> shots(int n) {
  std::vector<GhostShot> out;
  for (int i = 0; i < n; ++i) {
    GhostShot s;
    s.timeMark = 20.0f * static_cast<float>(i);
    s.posMark({static_cast<float>(i), 0.5f, -2.0f * static_cast<float>(i)});
    s.rotMark(pf::Quat::euler({0, 3.0f * static_cast<float>(i), 0}));
    out.push_back(s);
  }
  return out;
}

struct GhostTest : ::testing::Test {
  // Declared before eng, whose initializer reads the path. Members are destroyed in reverse order,
  // so the engine also goes before its folder.
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  pf::GameObject* rider = nullptr;
  Ghost* ghost = nullptr;

  void SetUp() override {
    rider = &eng.create_object("PlayerBike");
    ghost = &rider->add<Ghost>();
    eng.frame(kFrame);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng.frame(kFrame);
  }
  // Races `n` physics steps, the rider moving 1 along z a step.
  void race(int n) {
    ghost->playGhostRecording();
    ghost->StartRecording();
    for (int i = 0; i < n; ++i) {
      rider->transform().set_position({0, 0, static_cast<float>(i + 1)});
      eng.frame(kFrame);
    }
  }
  void win() {
    ghost->StopRecordingGhost();
    ghost->SaveGhostToFile();
    ghost->playGhostRecording();
  }
  // Saves `n` shots and lets the save's answer in.
  void save(int n) {
    ghost->lastReplayList = shots(n);
    ghost->SaveGhostToFile();
    eng.frame(kFrame);
  }
  std::vector<std::string> logs() {
    std::vector<std::string> out;
    for (auto& l : eng.events().take())
      if (l.rfind("log ", 0) == 0) out.push_back(l);
    return out;
  }
  fs::path ghost_file() const { return dir.path / "Ghost"; }
};

// ---- recording and replay ----

TEST_F(GhostTest, RecordsOneShotPerStepAndReplaysThemOneAStep) {
  race(10);
  ASSERT_EQ(ghost->framesList.size(), 10u);
  // Index 3 is the fourth step, where the rider stood at z = 4.
  EXPECT_FLOAT_EQ(ghost->framesList[3].posMark().z, 4);
  EXPECT_GT(ghost->framesList[3].timeMark, ghost->framesList[2].timeMark);
  pf::GameObject* model = eng.find_with_tag("Ghost");
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name(), "Motorbike22");
  EXPECT_EQ(ghost->theGhost.get(), model);
  EXPECT_FALSE(ghost->playRecording) << "the replay stays off while racing";
  // The rider has reached z = 10, but with no earlier recording the model stays where it was
  // created.
  EXPECT_EQ(model->transform().position().z, 0);

  win();
  EXPECT_FALSE(ghost->recordingFrame);
  EXPECT_EQ(ghost->lastReplayList.size(), 10u);
  frames(1);
  // The replay's first step already shows shot 1, at z = 2. Three more steps reach shot 4, at z =
  // 5.
  EXPECT_FLOAT_EQ(model->transform().position().z, 2) << "the first shot is never shown by itself";
  frames(3);
  EXPECT_FLOAT_EQ(model->transform().position().z, 5);
  frames(20);
  // Twenty further steps run well past the ten shots. The model neither loops nor resets, and
  // playRecording stays true.
  EXPECT_FLOAT_EQ(model->transform().position().z, 10) << "holds the last pose";
  EXPECT_TRUE(ghost->playRecording);

  ghost->playGhostRecording();  // a second call restarts from the start
  frames(1);
  EXPECT_FLOAT_EQ(model->transform().position().z, 2);
  // The restart uses the model that is already there instead of adding another.
  EXPECT_EQ(eng.find_all_with_tag("Ghost").size(), 1u);
}

TEST_F(GhostTest, RecordingWithFewerThanTwoShotsMovesNothing) {
  for (int n : {0, 1}) {
    SCOPED_TRACE(n);
    ghost->framesList = shots(n);
    ghost->StopRecordingGhost();
    ghost->playGhostRecording();
    pf::GameObject* model = ghost->theGhost.get();
    ASSERT_NE(model, nullptr);
    // No shot holds this position, so a single replayed shot would be noticed: shot 0 would move
    // the model to x = 0 and z = 0.
    model->transform().set_position({7, 7, 7});
    frames(5);
    EXPECT_EQ(model->transform().position().x, 7);
    EXPECT_EQ(model->transform().position().z, 7);
  }
}

TEST_F(GhostTest, RiderOutsideTheTableMakesNoGhost) {
  for (int rider_index : {-1, 3, INT_MAX})
    for (int mode : {0, 1}) {
      SCOPED_TRACE(rider_index);
      RunState::of(eng).choice = mode;
      RunState::of(eng).count = rider_index;
      ghost->lastReplayList = shots(5);
      ghost->playGhostRecording();
      frames(6);
      EXPECT_EQ(eng.find_with_tag("Ghost"), nullptr);
      EXPECT_EQ(ghost->theGhost.get(), nullptr);
      EXPECT_TRUE(logs().empty());
    }
}

TEST_F(GhostTest, ModelFollowsModeAndRider) {
  const char* names[2][3] = {{"Motorbike22", "Motorbike33", "Motorbik44 Mobaile 1"}, {"horse", "horse 1", "horse 2"}};
  for (int mode : {0, 1})
    for (int r = 0; r < 3; ++r) {
      RunState::of(eng).choice = mode;
      RunState::of(eng).count = r;
      ghost->CreateGhost();
      pf::GameObject* model = eng.find_with_tag("Ghost");
      ASSERT_NE(model, nullptr);
      EXPECT_EQ(model->name(), names[mode][r]);
      eng.destroy_immediate(model);
    }
}

TEST_F(GhostTest, ExistingGhostObjectMeansNoSecondModel) {
  pf::GameObject& other = eng.create_object("EarlierGhost");
  other.set_tag("Ghost");
  pf::GameObject& mine = eng.create_object("Mine");
  // This object has no tag, so it is the tagged one that blocks creation. The pointer already held
  // must also survive the call.
  ghost->theGhost = &mine;
  ghost->CreateGhost();
  EXPECT_EQ(eng.find_all_with_tag("Ghost").size(), 1u);
  EXPECT_EQ(ghost->theGhost.get(), &mine);
}

TEST_F(GhostTest, StartRecordingGhostStartsAtTheNextStep) {
  // This call only asks for a recording, and the next physics step turns it on. StartRecording,
  // used by race(), differs: the very next step already records a shot.
  ghost->StartRecordingGhost();
  EXPECT_FALSE(ghost->recordingFrame);
  frames(1);
  EXPECT_TRUE(ghost->recordingFrame);
  EXPECT_FALSE(ghost->startRecording);
  EXPECT_TRUE(ghost->framesList.empty()) << "the step that starts records nothing";
  frames(3);
  EXPECT_EQ(ghost->framesList.size(), 3u);
}

// ---- the file through the behaviour ----

TEST_F(GhostTest, WonRaceWritesTheFileAndLoadReadsItBack) {
  race(25);
  EXPECT_FALSE(fs::exists(ghost_file())) << "nothing is written before the win";
  win();
  frames(1);  // the save's worker is done by the next frame
  ASSERT_TRUE(fs::exists(ghost_file()));
  std::vector<GhostShot> saved = ghost->lastReplayList;
  ghost->lastReplayList.clear();
  ghost->loadFromFile();
  ASSERT_EQ(ghost->lastReplayList.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    EXPECT_EQ(ghost->lastReplayList[i].timeMark, saved[i].timeMark);
    EXPECT_EQ(ghost->lastReplayList[i].posMark().z, saved[i].posMark().z);
  }
  EXPECT_TRUE(logs().empty());
}

TEST_F(GhostTest, NoFileLogsNoGhostFoundAndKeepsTheList) {
  // A missing file is not treated as damage: it logs its own line, and the three shots already in
  // the list stay.
  ghost->lastReplayList = shots(3);
  ghost->loadFromFile();
  EXPECT_EQ(logs(), std::vector<std::string>{"log No Ghost Found"});
  EXPECT_EQ(ghost->lastReplayList.size(), 3u);
}

TEST_F(GhostTest, DamagedFileLogsOneLineAndReplaysNothing) {
  std::vector<uint8_t> good;
  ghost_file::encode(shots(40), good);
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x10;
  // Three kinds of damage: an empty file, one cut short by 9 bytes, and one of full length with a
  // single flipped bit.
  for (const auto& bytes : {std::vector<uint8_t>{}, std::vector<uint8_t>(good.begin(), good.end() - 9), flipped}) {
    write_bytes(ghost_file(), bytes);
    ghost->lastReplayList.clear();
    ghost->loadFromFile();
    // Exactly one line per file, which works inside the loop because logs() drains what it
    // returns.
    EXPECT_EQ(logs().size(), 1u);
    EXPECT_TRUE(ghost->lastReplayList.empty());
    ghost->playGhostRecording();
    pf::GameObject* model = ghost->theGhost.get();
    ASSERT_NE(model, nullptr);
    frames(3);
    EXPECT_EQ(model->transform().position().z, 0) << "nothing replayed";
  }
}

// What the disk refuses is the platform's files' to report (tests/platform/files_test.cpp);
// here, the game says so in one line and the old ghost stays.
TEST_F(GhostTest, RefusedSaveLogsOneLineAndKeepsTheOldGhost) {
  save(5);
  std::vector<uint8_t> before = read_bytes(ghost_file());
  std::string tmp = ghost_file().string() + ".tmp";
  fs::create_directory(tmp);  // the temporary file cannot be made
  save(9);
  EXPECT_EQ(logs(), std::vector<std::string>{"log Ghost not saved: Ghost.tmp is not a regular file, left as it is"});
  EXPECT_EQ(read_bytes(ghost_file()), before);
  fs::remove(tmp);
  save(9);
  ghost->lastReplayList.clear();
  ghost->loadFromFile();
  EXPECT_EQ(ghost->lastReplayList.size(), 9u);
  EXPECT_TRUE(logs().empty());
  EXPECT_FALSE(fs::exists(tmp));
}

// A disk that takes no more bytes.
struct FullDisk : pf::files::Watcher {
  int on_write(const std::string&, int64_t, std::span<const uint8_t>) override { return ENOSPC; }
};

// What a planted link, a read-only ghost, a full disk or a killed save's leftover does to a
// save: the odd ones give exactly one line and keep the old ghost; the leftover is cleared and
// the save goes.
TEST_F(GhostTest, OddFilesBesideTheGhostGiveOneLineAndKeepTheOldOne) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& folder)> plant;
    std::vector<std::string> lines;
    int shots_after;  // in the ghost file after the second save
    bool disk_full = false;
  };
  const Case cases[] = {
      {"a link at the temporary name",
       [](const fs::path& d) {
         write_bytes(d / "victim", {1, 2, 3});
         fs::create_symlink(d / "victim", d / "Ghost.tmp");
       },
       {"log Ghost not saved: Ghost.tmp is not a regular file, left as it is"}, 5},
      {"a read-only ghost", [](const fs::path& d) { fs::permissions(d / "Ghost", fs::perms::owner_read); },
       {"log Ghost not saved: Ghost is read-only, kept as it is"}, 5},
      {"a stale temporary file", [](const fs::path& d) { write_bytes(d / "Ghost.tmp", std::vector<uint8_t>(99, 7)); },
       {}, 9},
      {"a full disk", [](const fs::path&) {}, {"log Ghost not saved: " + std::string(std::strerror(ENOSPC))}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir.path)) fs::remove_all(entry.path());
    save(5);
    ASSERT_TRUE(logs().empty());
    c.plant(dir.path);
    {
      std::optional<FullDisk> full;
      if (c.disk_full) {
        full.emplace();
        pf::files::watch(&*full);
      }
      save(9);
      pf::files::watch(nullptr);
    }
    frames(2);
    EXPECT_EQ(logs(), c.lines);
    ghost->lastReplayList.clear();
    ghost->loadFromFile();
    EXPECT_EQ(ghost->lastReplayList.size(), static_cast<size_t>(c.shots_after));
    EXPECT_TRUE(logs().empty());
    if (fs::exists(dir.path / "victim")) {
      EXPECT_EQ(read_bytes(dir.path / "victim"), (std::vector<uint8_t>{1, 2, 3}));
    }
    if (c.lines.empty()) {
      EXPECT_FALSE(fs::exists(dir.path / "Ghost.tmp"));
    }
    fs::permissions(dir.path / "Ghost", fs::perms::owner_read | fs::perms::owner_write);
  }
}

// A save is read back in the same frame it was asked for: the load waits for the worker.
TEST_F(GhostTest, LoadRightAfterASaveReadsTheNewGhost) {
  save(5);
  ghost->lastReplayList = shots(12);
  ghost->SaveGhostToFile();
  ghost->lastReplayList.clear();
  ghost->loadFromFile();
  EXPECT_EQ(ghost->lastReplayList.size(), 12u);
  frames(1);
  EXPECT_TRUE(logs().empty());
}

TEST_F(GhostTest, GhostWearsTheOwnedSkin) {
  eng.prefs().set_int("BikeTwoMaterial", 1);
  struct Case {
    int skin;
    bool owned;
    std::string material;
  };
  for (const Case& c : {Case{2, true, "RiderSuit2Ghost"}, Case{3, false, "RiderSuit0Ghost"}, Case{0, true, "RiderSuit0Ghost"}}) {
    SCOPED_TRACE(c.skin);
    RunState::of(eng).HelmetNumber = c.skin;
    ghost->CreateGhost();
    frames(1);
    pf::GameObject* model = eng.find_with_tag("Ghost");
    ASSERT_NE(model, nullptr);
    pf::GameObject* helmet = model->find_child("Body/Rider/Helmet");
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->get<pf::MeshRenderer>()->material->name, c.material);
    EXPECT_LT(helmet->get<pf::MeshRenderer>()->material->color.a, 1) << "the ghost is see-through";
    eng.destroy_immediate(model);
  }
}

// ---- the file itself ----

TEST(GhostFile, ShotsArePacked32BytesEach) {
  std::vector<uint8_t> a, b;
  ghost_file::encode(shots(100), a);
  ghost_file::encode(shots(101), b);
  // Subtracting the two sizes cancels everything but the extra shot. Its 32 bytes are eight
  // floats: one for time, three for position and four for rotation.
  EXPECT_EQ(b.size() - a.size(), 32u);
}

TEST(GhostFile, RoundTripKeepsEveryValue) {
  std::vector<GhostShot> in = shots(7), out;
  std::vector<uint8_t> bytes;
  ghost_file::encode(in, bytes);
  std::string why;
  ASSERT_TRUE(ghost_file::decode(bytes, out, why)) << why;
  ASSERT_EQ(out.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(out[i].timeMark, in[i].timeMark);
    EXPECT_EQ(out[i]._posMark.x, in[i]._posMark.x);
    EXPECT_EQ(out[i]._posMark.z, in[i]._posMark.z);
    EXPECT_EQ(out[i]._rotMark.w, in[i]._rotMark.w);
    EXPECT_EQ(out[i]._rotMark.y, in[i]._rotMark.y);
  }
}

// A file written by a build whose shots carry only their time: the rest reads as zero and
// the identity, as the records' own defaults.
TEST(GhostFile, FieldsAreReadByNameAndAbsentOnesTakeTheirDefaults) {
  std::vector<uint8_t> b = {'B', 'G', 'H', 'O', 1, 0, 2};
  // Field names are stored with their length in front. "wingspan" is a name no shot has, so the
  // reader must step over its value, 9, without disturbing timeMark.
  for (std::string name : {"timeMark", "wingspan"}) {
    b.push_back(static_cast<uint8_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(1);
  }
  // The shot count, four bytes with the lowest first: one shot, whose two floats follow.
  b.insert(b.end(), {1, 0, 0, 0});
  float values[2] = {250.0f, 9.0f};
  auto* raw = reinterpret_cast<const uint8_t*>(values);
  b.insert(b.end(), raw, raw + 8);
  // The checksum covers all the bytes before it and is appended lowest byte first, so it must be
  // computed last.
  uint32_t crc = ghost_file::crc32(b);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  std::vector<GhostShot> out;
  std::string why;
  ASSERT_TRUE(ghost_file::decode(b, out, why)) << why;
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].timeMark, 250);
  EXPECT_EQ(out[0].posMark().x, 0);
  EXPECT_EQ(out[0].rotMark().w, 1);
  EXPECT_EQ(out[0].rotMark().y, 0);
}

// Every file of the damaged corpus (also the fuzzer's seeds) is refused, leaving the list.
TEST(GhostFile, DamagedCorpusLoadsNothing) {
  // The path starts from a directory fixed at build time, so the test does not depend on where it
  // is run.
  fs::path corpus = fs::path(BRINDLE_SOURCE_DIR) / "tests/data/ghost_corpus";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("bad-", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++files;
    // The list starts with two shots, so a loader that clears or half fills it before refusing the
    // file is caught.
    std::vector<GhostShot> list = shots(2);
    std::string why;
    EXPECT_EQ(ghost_file::load(entry.path().string(), list, why), ghost_file::Load::damaged);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(list.size(), 2u);
  }
  // Without a minimum count, an empty corpus folder would pass with nothing checked.
  EXPECT_GE(files, 5);
  std::vector<GhostShot> list;
  std::string why;
  // The good file guards against a loader that simply refuses everything.
  EXPECT_EQ(ghost_file::load((corpus / "good-3-shots").string(), list, why), ghost_file::Load::ok) << why;
  EXPECT_EQ(list.size(), 3u);
}

TEST(GhostFile, ShotCountOverTheCapIsRefusedBeforeReading) {
  std::vector<uint8_t> bytes;
  ghost_file::encode(shots(1), bytes);
  // Counted back from the end: 4 bytes of checksum, 32 for the one shot, then the 4 bytes of the
  // count itself.
  size_t count_at = bytes.size() - 4 - 32 - 4;
  uint32_t huge = ghost_file::kMaxShots + 1;
  for (int i = 0; i < 4; ++i) bytes[count_at + static_cast<size_t>(i)] = static_cast<uint8_t>(huge >> (8 * i));
  std::vector<GhostShot> out;
  std::string why;
  EXPECT_FALSE(ghost_file::decode(bytes, out, why));
  // The checksum is not recomputed after the edit, so it no longer matches either. Asking for this
  // message shows that the cap is checked first, before the count is used to read shots.
  EXPECT_NE(why.find("over the limit"), std::string::npos) << why;
}

}  // namespace

namespace {

// The driver and scene files see a shot as [timeMark, (x, y, z), [w, x, y, z]].
TEST(GhostRegistry, ShotsReadAndWriteThroughTheRegistry) {
  pf::Engine eng;
  Ghost& g = eng.create_object("Rider").add<Ghost>();
  g.lastReplayList = shots(2);
  const pf::FieldInfo* f = pf::registered_class<Ghost>->field("lastReplayList");
  ASSERT_NE(f, nullptr);
  pf::Value v = f->get(&g);
  ASSERT_NE(v.list(), nullptr);
  // Shot 1 is turned 3 degrees about y, so w = cos 1.5° = 0.9997 and y = sin 1.5° = 0.0262. The
  // printed text rounds them to 1 and 0.026.
  EXPECT_EQ(pf::format_value((*v.list())[1]), "[20, (1, 0.5, -2), [1, 0, 0.026, 0]]");
  g.lastReplayList.clear();
  // The value read earlier still holds both shots after the list was cleared, so writing it back
  // restores them.
  ASSERT_TRUE(f->set(&g, v));
  ASSERT_EQ(g.lastReplayList.size(), 2u);
  EXPECT_FLOAT_EQ(g.lastReplayList[1].posMark().z, -2);
  // The list holds a plain number where a shot is expected. The setter must refuse it as a whole
  // and keep the two shots.
  EXPECT_FALSE(f->set(&g, pf::Value(pf::ValueList{pf::Value(1)}))) << "a malformed shot changes nothing";
  EXPECT_EQ(g.lastReplayList.size(), 2u);
}

}  // namespace
