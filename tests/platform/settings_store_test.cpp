// The settings store: values and their types, durability under kill -9, damaged and foreign
// files, locks and full disks, and the disk syncs a start needs.
//
// Sections (search for the name in brackets):
//   [FIXTURE]     a folder per test, helpers
//   [VALUES]      reads, writes, deletes, types, saturation, reopening, syncs per set
//   [DURABILITY]  a killed writer keeps every set that returned
//   [DAMAGE]      damaged files moved aside, a log damaged part way; folders and files it cannot use
//   [FOREIGN]     damaged files that SQLite itself would accept
//   [LOCKS]       locks and full disks
//   [SYNCS]       disk syncs at start
//   [LOG]         the log's length in a burst of sets
#include "platform/store/settings_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/write_ahead_log.h"
#include "platform/system/files.h"
#include "tests/platform/killed_writer.h"
#include "tests/platform/sync_counter.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// [FIXTURE]

// A folder of its own for each test, removed afterwards; the store's file in it.
using testkit::TempDir;
std::string db(const TempDir& d) { return (d.path / "settings.db").string(); }

// Replaces the whole content, byte for byte. The stream closes on return, so the bytes have
// reached the file before a store opens it.
void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The file must exist: fs::file_size throws when it does not, so callers that are unsure check
// with fs::exists first.
std::string read_file(const std::string& path) {
  std::string bytes(fs::file_size(path), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// A log line is one line, however many problems SQLite found.
void expect_one_line(const std::string& line) {
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
}

// [VALUES]

TEST(SaturateAdd, ClampsAtBothLimits) {
  struct Case {
    int a;
    int64_t b;
    int expected;
  };
  // The rows with INT64 limits matter because a plain 64-bit sum of INT_MAX and INT64_MAX would
  // itself overflow. The last row needs no clamping: -7 plus INT_MAX + 7 is exactly INT_MAX,
  // although the second number alone does not fit an int.
  const Case cases[] = {
      {0, 5, 5},
      {5, -10, -5},
      {INT_MAX, 0, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {INT_MAX - 1, 1, INT_MAX},
      {INT_MAX, -1, INT_MAX - 1},
      {INT_MIN, -1, INT_MIN},
      {INT_MIN + 1, -1, INT_MIN},
      {INT_MIN, 1, INT_MIN + 1},
      {INT_MAX, INT64_MAX, INT_MAX},
      {INT_MIN, INT64_MIN, INT_MIN},
      {INT_MIN, INT64_MAX, INT_MAX},
      {INT_MAX, INT64_MIN, INT_MIN},
      {-7, int64_t{INT_MAX} + 7, INT_MAX},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pf::saturate_add(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

// The browser build copies the data folder back to IndexedDB whenever the store tells it: after
// every commit (a set, a batch) and every write-out, never for a set that changes nothing.
TEST(SettingsStore, EveryCommitAndWriteOutTellsWhatCopiesTheFolderBack) {
  static int told = 0;
  told = 0;
  pf::files::on_changed([] { ++told; });
  {
    TempDir dir;
    pf::SettingsStore store(db(dir));
    const int at_open = told;
    store.set_int("Coins", 5);
    EXPECT_EQ(told, at_open + 1);
    store.set_int("Coins", 5);
    EXPECT_EQ(told, at_open + 1) << "nothing changed, nothing written";
    store.batch([&] {
      store.set_int("Coins", 6);
      store.set_string("Name", "x");
    });
    EXPECT_EQ(told, at_open + 2) << "a batch is one commit";
    store.write_out_now();
    EXPECT_GT(told, at_open + 2);
  }
  pf::files::on_changed(nullptr);
}

TEST(SettingsStore, AbsentKeysReadAsNothing) {
  TempDir dir;
  pf::SettingsStore store(db(dir));
  EXPECT_EQ(store.get_int("Never"), 0);
  EXPECT_EQ(store.get_int("Never", 42), 42);
  EXPECT_EQ(store.get_string("Never"), "");
  EXPECT_FALSE(store.has_key("Never"));
  // The getters cannot tell an absent key from a stored 0 or empty text; lookup and has_key can.
  EXPECT_FALSE(store.lookup("Never").has_value());
}

TEST(SettingsStore, KeyOfTheOtherTypeReadsAsAbsentButExists) {
  TempDir dir;
  pf::SettingsStore store(db(dir));
  store.set_int("Count", 5);
  store.set_string("Name", "Ada");

  EXPECT_EQ(store.get_string("Count"), "");
  EXPECT_EQ(store.get_int("Count", 9), 5);
  EXPECT_EQ(store.get_int("Name"), 0);
  // With 7 as the fallback the result shows that the text is treated as absent, and not converted
  // to 0.
  EXPECT_EQ(store.get_int("Name", 7), 7);
  EXPECT_EQ(store.get_string("Name"), "Ada");
  EXPECT_TRUE(store.has_key("Count"));
  EXPECT_TRUE(store.has_key("Name"));
  ASSERT_TRUE(store.lookup("Name").has_value());
  EXPECT_TRUE(store.lookup("Name")->is_text);
  EXPECT_FALSE(store.lookup("Count")->is_text);
  EXPECT_EQ(store.lookup("Count")->int_value, 5);
}

TEST(SettingsStore, KeysAreCaseSensitive) {
  TempDir dir;
  pf::SettingsStore store(db(dir));
  store.set_int("Mode", 1);
  store.set_int("mode", 2);
  EXPECT_EQ(store.get_int("Mode"), 1);
  EXPECT_EQ(store.get_int("mode"), 2);
  // A third spelling, never written, would be found if keys were compared without regard to case.
  EXPECT_FALSE(store.has_key("MODE"));
  store.delete_key("mode");
  EXPECT_EQ(store.get_int("Mode"), 1);
  EXPECT_FALSE(store.has_key("mode"));
}

TEST(SettingsStore, DeleteMakesAKeyAbsentAgain) {
  TempDir dir;
  {
    pf::SettingsStore store(db(dir));
    store.set_int("Gone", 3);
    store.set_string("GoneText", "x");
    store.set_int("Kept", 4);
    store.delete_key("Gone");
    store.delete_key("GoneText");
    store.delete_key("NeverWritten");  // deleting an absent key is not an error
    EXPECT_FALSE(store.has_key("Gone"));
    EXPECT_EQ(store.get_int("Gone", -1), -1);
    EXPECT_EQ(store.get_string("GoneText"), "");
    // Set, deleted and set again: the reopened store must show 2, so neither the old value nor the
    // deletion may win over the last write.
    store.set_int("Back", 1);
    store.delete_key("Back");
    store.set_int("Back", 2);
    EXPECT_EQ(store.get_int("Back"), 2);
  }
  // The first store was closed at the end of the block, so these reads come from what is on disk
  // and not from anything it held in memory.
  pf::SettingsStore reopened(db(dir));
  EXPECT_FALSE(reopened.has_key("Gone"));
  EXPECT_FALSE(reopened.has_key("GoneText"));
  EXPECT_EQ(reopened.get_int("Kept"), 4);
  EXPECT_EQ(reopened.get_int("Back"), 2);
}

TEST(SettingsStore, SetReplacesValueAndType) {
  TempDir dir;
  {
    pf::SettingsStore store(db(dir));
    store.set_int("Flip", 1);
    store.set_string("Flip", "now text");
    // Asking with -1 shows that the integer 1 is gone: a key holds one value of one type, and
    // setting the other type replaces it instead of adding a second entry.
    EXPECT_EQ(store.get_int("Flip", -1), -1);
    EXPECT_EQ(store.get_string("Flip"), "now text");
    store.set_string("Flop", "text");
    store.set_int("Flop", 8);
    EXPECT_EQ(store.get_string("Flop"), "");
    EXPECT_EQ(store.get_int("Flop"), 8);
  }
  pf::SettingsStore reopened(db(dir));
  EXPECT_EQ(reopened.get_string("Flip"), "now text");
  EXPECT_EQ(reopened.get_int("Flop"), 8);
  EXPECT_EQ(reopened.get_string("Flop"), "");
}

TEST(SettingsStore, OddKeysAndTextsAreStoredAsTheyAre) {
  const std::vector<std::string> odd = {
      "",
      "with \"double\" quotes",
      "it's",
      "'; DROP TABLE settings; --",
      "\"); DELETE FROM settings; --",
      "unicode \xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87 \xF0\x9F\x8F\x8D",
      "tab\there\nnew line\r\n",
      "bytes \x01\x02\x7F\x80\xFE\xFF not valid UTF-8",
      "%s %d ?1 :name @x $y",
      std::string(10000, 'k'),
  };
  // One mebibyte, far larger than a 4096-byte database page, so the value has to be spread over
  // many pages and joined again on reading.
  const std::string long_text(1 << 20, 'v');
  TempDir dir;
  {
    pf::SettingsStore store(db(dir));
    // Each odd string serves as a key and, shifted by one, as a value. The modulo wraps round, so
    // the last key, ten thousand letters long, holds the empty string that comes first in the
    // list.
    for (size_t i = 0; i < odd.size(); ++i) {
      store.set_string(odd[i], odd[(i + 1) % odd.size()]);
      // The same odd text with a prefix is a separate key of the other type. Subtracting 3 gives
      // the integers -3 to 6, so negative numbers and zero are covered too.
      store.set_int("int:" + odd[i], static_cast<int>(i) - 3);
    }
    store.set_string("long", long_text);
  }
  pf::SettingsStore reopened(db(dir));
  for (size_t i = 0; i < odd.size(); ++i) {
    SCOPED_TRACE("key #" + std::to_string(i));
    EXPECT_TRUE(reopened.has_key(odd[i]));
    EXPECT_EQ(reopened.get_string(odd[i]), odd[(i + 1) % odd.size()]);
    EXPECT_EQ(reopened.get_int("int:" + odd[i]), static_cast<int>(i) - 3);
  }
  EXPECT_EQ(reopened.get_string("long"), long_text);
  // Similar keys stay apart: nothing was trimmed or folded.
  EXPECT_FALSE(reopened.has_key("it"));
  // One letter shorter than the stored key of 10000, so a key cut short or matched by its
  // beginning would be noticed.
  EXPECT_FALSE(reopened.has_key(std::string(9999, 'k')));
}

TEST(SettingsStore, ReopenShowsTheSameValues) {
  TempDir dir;
  for (bool sync_every_set : {false, true}) {
    SCOPED_TRACE(sync_every_set ? "sync every set" : "default");
    // Each mode gets its own file, so the second pass cannot read values that the first one wrote.
    std::string path = (dir.path / (sync_every_set ? "full.db" : "normal.db")).string();
    {
      pf::SettingsStore store(path, {}, sync_every_set);
      store.set_int("TotalScore", 1999);
      store.set_int("Negative", -12);
      store.set_int("Max", INT_MAX);
      store.set_int("Min", INT_MIN);
      store.set_string("Player", "Rider One");
      store.set_string("Empty", "");
    }
    // Reopened without the sync argument in both passes: the mode governs how sets are written,
    // and the values must read the same either way.
    pf::SettingsStore reopened(path);
    EXPECT_EQ(reopened.get_int("TotalScore"), 1999);
    EXPECT_EQ(reopened.get_int("Negative"), -12);
    EXPECT_EQ(reopened.get_int("Max"), INT_MAX);
    EXPECT_EQ(reopened.get_int("Min"), INT_MIN);
    EXPECT_EQ(reopened.get_string("Player"), "Rider One");
    // An empty text is still a stored value, which get_string alone could not show, as it returns
    // "" for an absent key too.
    EXPECT_TRUE(reopened.has_key("Empty"));
    EXPECT_TRUE(reopened.lookup("Empty")->is_text);
  }
}

TEST(SettingsStore, AddIntSaturatesAndPersists) {
  struct Case {
    const char* key;
    int start;  // written first unless absent
    bool absent;
    int64_t delta;
    int expected;
  };
  // In "Top" the sum would be INT_MAX - 5 + 10, five past the limit, so INT_MAX is both returned
  // and stored. "Absent" starts from 0 and creates the key.
  const Case cases[] = {
      {"Absent", 0, true, 25, 25},
      {"Plain", 10, false, -3, 7},
      {"Top", INT_MAX - 5, false, 10, INT_MAX},
      {"AtTop", INT_MAX, false, 1, INT_MAX},
      {"Bottom", INT_MIN + 5, false, -10, INT_MIN},
      {"HugeUp", 0, false, INT64_MAX, INT_MAX},
      {"HugeDown", 0, false, INT64_MIN, INT_MIN},
  };
  TempDir dir;
  {
    pf::SettingsStore store(db(dir));
    for (const Case& c : cases) {
      if (!c.absent) store.set_int(c.key, c.start);
      EXPECT_EQ(store.add_int(c.key, c.delta), c.expected) << c.key;
      EXPECT_EQ(store.get_int(c.key), c.expected) << c.key;
    }
    store.set_string("Text", "12");
    EXPECT_EQ(store.add_int("Text", 2), 2);  // a text counts as absent and becomes an integer
  }
  pf::SettingsStore reopened(db(dir));
  for (const Case& c : cases) EXPECT_EQ(reopened.get_int(c.key), c.expected) << c.key;
  EXPECT_EQ(reopened.get_int("Text"), 2);
}

TEST(SettingsStore, ManySetsPastTheLogLimitAllSurvive) {
  // Enough single-page commits to pass the log limit several times, so background
  // checkpoints run while the sets go on.
  const int sets = static_cast<int>(3 * pf::SettingsStore::kLogLimitBytes / 4096);
  TempDir dir;
  {
    pf::SettingsStore store(db(dir));
    for (int i = 0; i < sets; ++i) store.set_int("k" + std::to_string(i % 97), i);
  }
  // Closing wrote everything out: the log holds nothing but the marker that starts it, and
  // the database file alone holds every value.
  EXPECT_TRUE(pf::read_write_ahead_log(db(dir) + "-wal").only_marker());
  // Only the main file is copied, without its log, so a value still waiting in the log would be
  // missing from the copy.
  const std::string copy = (dir.path / "copy.db").string();
  fs::copy_file(db(dir), copy);
  for (const std::string& path : {copy, db(dir)}) {
    SCOPED_TRACE(path);
    pf::SettingsStore reopened(path);
    for (int k = 0; k < 97; ++k) {
      // The last i below sets that leaves remainder k when divided by 97. With 200 sets and k = 0:
      // 199 - (199 % 97) = 199 - 5 = 194, which is twice 97. This needs at least 97 sets, so that
      // each key was written.
      int last = sets - 1 - ((sets - 1 - k) % 97);
      EXPECT_EQ(reopened.get_int("k" + std::to_string(k)), last);
    }
  }
}

TEST(SettingsStore, SetsDoNotSyncTheDiskUnlessAsked) {
  TempDir dir;
  for (bool sync_every_set : {false, true}) {
    SCOPED_TRACE(sync_every_set ? "sync every set" : "default");
    brindle_test::SyncCounter syncs;  // before opening: files keep the VFS they were opened with
    pf::SettingsStore store((dir.path / (sync_every_set ? "full.db" : "normal.db")).string(), {},
                            sync_every_set);
    // Makes 50 rounds of four writes, 200 in all, hence the bound of 200 for syncing each set.
    // "Gone" is set just before it is deleted, so the delete has something to remove each time.
    auto some_sets = [&] {
      const long before = syncs.frame_syncs();
      for (int i = 0; i < 50; ++i) {
        store.set_int("Lap" + std::to_string(i % 5), i);
        store.set_string("Name", std::to_string(i));
        store.set_int("Gone", i);
        store.delete_key("Gone");
      }
      return syncs.frame_syncs() - before;
    };
    const long first = some_sets();
    const long before_write_out = syncs.frame_syncs();
    store.write_out_now();
    EXPECT_GT(syncs.frame_syncs(), before_write_out);  // the write-out is where the sync happens
    const long after_write_out = some_sets();  // the log it emptied is started again at once
    if (sync_every_set) {
      EXPECT_GE(first, 200);
      EXPECT_GE(after_write_out, 200);
    } else {
      EXPECT_EQ(first, 0);
      EXPECT_EQ(after_write_out, 0);
    }
  }
}

TEST(SettingsStore, WriteOutLeavesEverythingInTheDatabaseFile) {
  TempDir dir;
  pf::SettingsStore store(db(dir));
  store.set_int("Coins", 350);
  store.set_string("Bike", "red");
  store.write_out_now();
  // The database file alone, without its log, already holds the values.
  std::string copy = (dir.path / "copy.db").string();
  // Copied while the store is still open, so the values got there through write_out_now and not
  // through closing.
  fs::copy_file(db(dir), copy);
  pf::SettingsStore from_copy(copy);
  EXPECT_EQ(from_copy.get_int("Coins"), 350);
  EXPECT_EQ(from_copy.get_string("Bike"), "red");
  // The store goes on working after a write-out.
  store.set_int("Coins", 360);
  EXPECT_EQ(store.get_int("Coins"), 360);
}

// [DURABILITY]

// The child: opens the store and reports each set once it has returned.
void crash_child(const std::string& path, int round, int sets, int report_fd) {
  pf::SettingsStore store(path);
  for (int i = 0; i < sets; ++i) {
    std::string key = "k" + std::to_string(i);
    if (i % 2 == 0)
      store.set_int(key, round * 100000 + i);
    else
      store.set_string(key, "r" + std::to_string(round) + "-" + std::to_string(i));
    brindle_test::report(report_fd, i);
  }
}

TEST(SettingsStoreDurability, KilledWriterKeepsEverySetThatReturned) {
  constexpr int kRounds = 20;
  constexpr int kSets = 3000;  // more than one log limit's worth, so kills also hit checkpoints
  TempDir dir;
  std::mt19937 rng(20260101);
  std::uniform_int_distribution<int> delay_us(0, 60000);
  size_t total_reported = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string why_not;
    const std::vector<int> reported = brindle_test::run_and_kill(
        [&](int fd) { crash_child(db(dir), round, kSets, fd); }, delay_us(rng), why_not);
    ASSERT_EQ(why_not, "");
    total_reported += reported.size();

    pf::SettingsStore store(db(dir));
    for (int i : reported) {
      std::string key = "k" + std::to_string(i);
      if (i % 2 == 0)
        ASSERT_EQ(store.get_int(key), round * 100000 + i) << key;
      else
        ASSERT_EQ(store.get_string(key), "r" + std::to_string(round) + "-" + std::to_string(i)) << key;
    }
  }
  EXPECT_GT(total_reported, 0u);  // the kills did not all land before the first set
}

// [DAMAGE]

TEST(SettingsStoreDamage, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& path);
  };
  const Case cases[] = {
      {"short garbage", [](const std::string& p) { write_file(p, "not a database at all"); }},
      {"garbage with a log",
       [](const std::string& p) {
         std::string bytes(8192, '\0');
         std::mt19937 rng(7);
         for (char& ch : bytes) ch = static_cast<char>(rng());
         write_file(p, bytes);
         write_file(p + "-wal", bytes.substr(0, 1000));
       }},
      {"broken table page",
       [](const std::string& p) {
         {
           pf::SettingsStore store(p);
           for (int i = 0; i < 20; ++i) store.set_int("k" + std::to_string(i), i);
         }
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096);  // the second page: the settings table
         std::string junk(4096, '\xAB');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
      {"a page among many that fails the integrity check",
       [](const std::string& p) {
         {
           pf::SettingsStore store(p);
           for (int i = 0; i < 3000; ++i) store.set_string("key" + std::to_string(i), "value number " + std::to_string(i));
         }
         std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(10 * 4096 + 100);  // cells of a leaf page: the schema still reads, the check does not
         std::string junk(300, '\x07');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = db(dir);
    c.damage(path);
    const std::string log_before = fs::exists(path + "-wal") ? read_file(path + "-wal") : "";

    std::vector<std::string> lines;
    {
      pf::SettingsStore store(path, [&](const std::string& line) { lines.push_back(line); });
      ASSERT_EQ(lines.size(), 1u);
      expect_one_line(lines[0]);
      EXPECT_NE(lines[0].find(path + " "), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(path + ".damaged-1"), std::string::npos) << lines[0];
      if (std::string(c.name).find("integrity") != std::string::npos) {
        EXPECT_NE(lines[0].find("(integrity check: "), std::string::npos) << lines[0];
      }
      EXPECT_TRUE(fs::exists(path + ".damaged-1"));
      if (!log_before.empty()) {
        EXPECT_EQ(read_file(path + ".damaged-1-wal"), log_before);
      }
      EXPECT_EQ(store.get_int("k1"), 0);
      EXPECT_FALSE(store.has_key("k1"));
      store.set_int("Fresh", 1);
    }
    pf::SettingsStore reopened(path, [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(lines.size(), 1u);  // the fresh file is fine
    EXPECT_EQ(reopened.get_int("Fresh"), 1);
  }
}

TEST(SettingsStoreDamage, MovedAsideFileTakesTheFirstFreeNumber) {
  TempDir dir;
  const std::string path = db(dir);
  // Occupies the first number, so the store has to go on to 2 and leave the earlier file's content
  // as it was.
  write_file(path + ".damaged-1", "an earlier damaged file");
  write_file(path, "garbage");
  std::vector<std::string> lines;
  pf::SettingsStore store(path, [&](const std::string& line) { lines.push_back(line); });
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(path + ".damaged-2"), std::string::npos) << lines[0];
  EXPECT_EQ(read_file(path + ".damaged-1"), "an earlier damaged file");
  EXPECT_TRUE(fs::exists(path + ".damaged-2"));
}

TEST(SettingsStoreErrors, FolderUnderAFileIsAnErrorNamingTheFolder) {
  TempDir dir;
  write_file((dir.path / "afile").string(), "x");
  // "afile" is a regular file, so no folder can be created below it and the constructor has to
  // throw.
  const fs::path folder = dir.path / "afile" / "sub";
  try {
    pf::SettingsStore store((folder / "settings.db").string());
    FAIL() << "opened a store under a regular file";
  } catch (const pf::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(folder.string()), std::string::npos) << e.what();
  }
}

TEST(SettingsStoreErrors, MissingFoldersAreCreated) {
  TempDir dir;
  const fs::path path = dir.path / "a" / "b" / "settings.db";
  {
    pf::SettingsStore store(path.string());
    store.set_int("Deep", 1);
  }
  EXPECT_TRUE(fs::is_regular_file(path));
  // The temporary store opens the file again after the first one has closed, so the value is read
  // back from disk.
  EXPECT_EQ(pf::SettingsStore(path.string()).get_int("Deep"), 1);
}

TEST(SettingsStoreErrors, ReadOnlyFileIsAnErrorNamingTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  TempDir dir;
  const std::string path = db(dir);
  { pf::SettingsStore store(path); }
  // The file was created by a store that has already closed. Only the read bits remain, so opening
  // it for writing must fail for an ordinary user.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  try {
    pf::SettingsStore store(path);
    FAIL() << "opened a read-only file for writing";
  } catch (const pf::StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

// [FOREIGN]

// A file made by the test with SQLite directly, as another program would.
void make_database(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  // The message is allocated by SQLite and has to be given back to it. On success the pointer is
  // still null, which sqlite3_free accepts.
  sqlite3_free(error);
  sqlite3_close(db);
}

TEST(SettingsStoreDamage, AForeignSettingsTableIsMovedAsideUntouched) {
  struct Case {
    const char* name;
    const char* sql;
  };
  const Case cases[] = {
      {"other columns",
       "CREATE TABLE settings(key TEXT PRIMARY KEY, value, extra); "
       "INSERT INTO settings VALUES('TotalScore', 5, 1)"},
      {"other columns, in log mode",
       "PRAGMA journal_mode=WAL; CREATE TABLE settings(key TEXT PRIMARY KEY, value, extra)"},
      {"a view", "CREATE TABLE t(k, v); CREATE VIEW settings AS SELECT k AS key, v AS value FROM t"},
      {"integer keys", "CREATE TABLE settings(key INTEGER PRIMARY KEY, value)"},
      {"typed values", "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER)"},
      {"no key", "CREATE TABLE Settings(key TEXT, value)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = db(dir);
    make_database(path, c.sql);
    const std::string before = read_file(path);

    std::vector<std::string> lines;
    auto collect = [&](const std::string& line) { lines.push_back(line); };
    {
      pf::SettingsStore store(path, collect);
      ASSERT_EQ(lines.size(), 1u);
      expect_one_line(lines[0]);
      EXPECT_NE(lines[0].find(path + ".damaged-1"), std::string::npos) << lines[0];
      EXPECT_EQ(read_file(path + ".damaged-1"), before);  // not switched to a log, not changed
      EXPECT_FALSE(store.has_key("TotalScore"));
      store.set_int("TotalScore", 9);
    }
    pf::SettingsStore reopened(path, collect);  // every later start is fine again
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(reopened.get_int("TotalScore"), 9);
  }
}

TEST(SettingsStoreDamage, UnreadableLogIsKeptBesideAndTheStoreGoesOn) {
  std::string noise(5000, '\0');
  std::mt19937 rng(11);
  for (char& ch : noise) ch = static_cast<char>(rng());
  struct Case {
    const char* name;
    std::string log;
    bool empty_database;  // a database file of no bytes, whose log SQLite deletes on sight
  };
  const Case cases[] = {
      {"noise", noise, false},
      {"shorter than a header", "xyz", false},
      {"zeros", std::string(4096, '\0'), false},
      {"beside an empty file", noise, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = db(dir);
    if (c.empty_database) {
      write_file(path, "");
    } else {
      pf::SettingsStore store(path);
      store.set_int("Coins", 7);
    }
    write_file(path + "-wal", c.log);

    std::vector<std::string> lines;
    auto collect = [&](const std::string& line) { lines.push_back(line); };
    {
      pf::SettingsStore store(path, collect);
      ASSERT_EQ(lines.size(), 1u);
      expect_one_line(lines[0]);
      EXPECT_NE(lines[0].find(path + "-wal"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(path + ".damaged-1-wal"), std::string::npos) << lines[0];
      EXPECT_EQ(read_file(path + ".damaged-1-wal"), c.log);
      EXPECT_EQ(store.get_int("Coins"), c.empty_database ? 0 : 7);  // the database itself is kept
      store.set_int("Later", 1);
    }
    pf::SettingsStore reopened(path, collect);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(reopened.get_int("Later"), 1);
  }
}

// A log from a killed run, damaged in one frame: SQLite's recovery keeps the commits
// before it and drops the rest. The store keeps the log as it was beside the file, says in
// one line how many commits were lost, and starts the log afresh, so the next start is clean.
TEST(SettingsStoreDamage, ALogDamagedPartWayKeepsTheCommitsBeforeItAndACopy) {
  struct Case {
    const char* name;
    std::string value;  // each set's text: one page, or several (a commit of many frames)
    int frame;          // the damaged frame, from 1
    size_t flip_at;     // byte of that frame whose lowest bit is flipped
  };
  const Case cases[] = {
      {"a page of one-frame commits", "short", 4, 24 + 100},
      {"a page of many-frame commits", std::string(9000, 'v'), 9, 24 + 3000},
      {"the checksum in the frame's header", "short", 4, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, killed;
    const std::string crashed = db(killed);
    constexpr int kSets = 10;
    {
      pf::SettingsStore store(db(dir));
      store.write_out_now();  // the log holds the marker commit alone: frame 1
      for (int i = 0; i < kSets; ++i) store.set_string("k" + std::to_string(i), c.value + std::to_string(i));
      // The files as a kill now would leave them: the commits in the log only.
      fs::copy_file(db(dir), crashed);
      fs::copy_file(db(dir) + "-wal", crashed + "-wal");
    }
    const pf::WriteAheadLog whole = pf::read_write_ahead_log(crashed + "-wal");
    ASSERT_EQ(whole.commits, kSets + 1);
    ASSERT_FALSE(whole.damaged_part_way());
    std::string bytes = read_file(crashed + "-wal");
    const size_t frame = 24 + 4096;
    bytes[32 + static_cast<size_t>(c.frame - 1) * frame + c.flip_at] ^= 1;
    write_file(crashed + "-wal", bytes);
    const pf::WriteAheadLog hit = pf::read_write_ahead_log(crashed + "-wal");
    EXPECT_EQ(hit.damaged_frame, c.frame);
    EXPECT_EQ(hit.commits + hit.commits_lost, kSets + 1);

    std::vector<std::string> lines;
    auto collect = [&](const std::string& line) { lines.push_back(line); };
    {
      pf::SettingsStore store(crashed, collect);
      ASSERT_EQ(lines.size(), 1u);
      expect_one_line(lines[0]);
      EXPECT_NE(lines[0].find(crashed + "-wal"), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find("frame " + std::to_string(c.frame) + " "), std::string::npos) << lines[0];
      EXPECT_NE(lines[0].find(std::to_string(hit.commits_lost) + " commits from there on are lost"), std::string::npos)
          << lines[0];
      EXPECT_NE(lines[0].find(crashed + ".damaged-1-wal"), std::string::npos) << lines[0];
      EXPECT_EQ(read_file(crashed + ".damaged-1-wal"), bytes);  // byte for byte, as found
      // The commits before the damage are there (the marker is one of them), none after.
      const int kept = hit.commits - 1;
      EXPECT_GE(kept, 1);
      for (int i = 0; i < kSets; ++i) {
        const std::string key = "k" + std::to_string(i);
        if (i < kept)
          EXPECT_EQ(store.get_string(key), c.value + std::to_string(i)) << key;
        else
          EXPECT_FALSE(store.has_key(key)) << key;
      }
      store.set_string("k" + std::to_string(kept), "again");
    }
    pf::SettingsStore reopened(crashed, collect);  // the damage was dealt with once
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(reopened.get_string("k" + std::to_string(hit.commits - 1)), "again");
    EXPECT_FALSE(fs::exists(crashed + ".damaged-2-wal"));
  }
}

// [LOCKS]

// Another program: takes the write lock of `path` (in a log-mode file, readers go on; in a
// rollback-mode file, nobody reads), reports that through `ready_fd`, holds the lock for
// `hold_ms` (for ever when negative) and exits.
pid_t hold_lock(const std::string& path, int hold_ms) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) ::_exit(3);
    // The lock is taken before the byte is sent, so by the time hold_lock returns a process number
    // the file is known to be locked.
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(4);
    char ok = 1;
    if (::write(fds[1], &ok, 1) != 1) ::_exit(5);
    if (hold_ms < 0)
      for (;;) ::pause();
    ::usleep(static_cast<useconds_t>(hold_ms) * 1000);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ::_exit(0);
  }
  ::close(fds[1]);
  char ok = 0;
  ssize_t n;
  // Waits for the child's byte. If the child fails and exits first, its end of the pipe closes and
  // read returns 0 instead of blocking; the child is then reaped and -1 returned.
  do n = ::read(fds[0], &ok, 1); while (n < 0 && errno == EINTR);
  ::close(fds[0]);
  if (n != 1) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  // The caller has to wait for this process, and first kill it if the hold time was negative,
  // since it would not end by itself.
  return child;
}

TEST(SettingsStoreLocks, AStartWaitsForALockThatIsLetGo) {
  for (bool log_mode : {true, false}) {
    SCOPED_TRACE(log_mode ? "log mode" : "rollback mode");
    TempDir dir;
    const std::string path = db(dir);
    if (log_mode) {
      pf::SettingsStore store(path);
      store.set_int("Coins", 12);
    } else {
      // Made with SQLite directly, so it stays in the default rollback mode. Its columns are ones
      // the store accepts, so the file is expected to be used as it is, with the 12 still there.
      make_database(path,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID; "
                    "INSERT INTO settings VALUES('Coins', 12)");
    }
    pid_t holder = hold_lock(path, 400);
    ASSERT_GT(holder, 0);
    {
      // Opened while the other process still holds the lock for up to 400 milliseconds. The
      // constructor must wait for it to end and not throw.
      pf::SettingsStore store(path);
      EXPECT_EQ(store.get_int("Coins"), 12);
      store.set_int("Coins", 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    // Exit code 0 shows that the holder got the lock, kept it for its time and let it go normally;
    // its failures use other codes.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(pf::SettingsStore(path).get_int("Coins"), 13);
  }
}

TEST(SettingsStoreLocks, ALockHeldOnIsNamedAsTheCause) {
  TempDir dir;
  const std::string path = db(dir);
  { pf::SettingsStore store(path); }
  // The negative time means that the lock is not released, so waiting cannot help and the opening
  // has to end in an error.
  pid_t holder = hold_lock(path, -1);
  ASSERT_GT(holder, 0);
  std::string message;
  try {
    pf::SettingsStore store(path);
  } catch (const pf::StoreError& e) {
    // If nothing is thrown, the message stays empty and the searches below fail, so a missing
    // error is caught as well.
    message = e.what();
  }
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_NE(message.find(path), std::string::npos) << message;
  EXPECT_NE(message.find("locked by another program"), std::string::npos) << message;
  // A failed start may also fail to roll back. That second error must not hide the first, which is
  // the one that tells the user what to do.
  EXPECT_EQ(message.find("rollback"), std::string::npos) << message;
}

TEST(SettingsStoreErrors, AFullDiskIsNamedAsTheCause) {
  TempDir dir;
  // A database file without its log, as from a copy: the start has to write to begin one.
  {
    pf::SettingsStore store(db(dir));
    store.set_int("Coins", 5);
  }
  // The store has closed, so the value 5 is already in the main file and removing the log and its
  // index loses nothing.
  fs::remove(db(dir) + "-wal");
  fs::remove(db(dir) + "-shm");
  brindle_test::SyncCounter vfs;  // before opening: files keep the VFS they were opened with
  vfs.set_disk_full(true);
  std::string message;
  try {
    pf::SettingsStore store(db(dir));
  } catch (const pf::StoreError& e) {
    message = e.what();
  }
  EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
  EXPECT_EQ(message.find("rollback"), std::string::npos) << message;

  // A set on a full disk: the same cause, and the value unchanged.
  vfs.set_disk_full(false);
  // Opened with space available again, and declared after the counter, so it is closed before the
  // counter goes away.
  pf::SettingsStore store(db(dir));
  EXPECT_EQ(store.get_int("Coins"), 5);
  vfs.set_disk_full(true);
  message.clear();
  try {
    store.set_int("Coins", 6);
  } catch (const pf::StoreError& e) {
    message = e.what();
  }
  // Space is given back before the last checks, as closing the store at the end of the test may
  // need to write.
  vfs.set_disk_full(false);
  EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
  // The failed set must leave no trace: the old value 5 is read, not the 6 that was refused.
  EXPECT_EQ(store.get_int("Coins"), 5);
}

// [SYNCS]

TEST(SettingsStoreSyncs, ALaterStartSyncsNothingItDoesNotNeed) {
  TempDir dir;
  {
    pf::SettingsStore store(db(dir));
    store.set_int("Coins", 3);
    store.set_string("Name", "Ada");
  }
  // Created after the first store has closed, so the syncs of creating and filling the file are
  // not counted.
  brindle_test::SyncCounter syncs;
  {
    pf::SettingsStore store(db(dir));
    EXPECT_EQ(store.get_int("Coins"), 3);
    store.write_out_now();  // as on pause and on quit: nothing changed, nothing to sync
  }
  // Covers the whole block: opening, reading, an explicit write-out and closing, all without one
  // sync.
  EXPECT_EQ(syncs.syncs(), 0);

  {
    pf::SettingsStore store(db(dir));
    for (int i = 0; i < 50; ++i) store.set_int("Lap", i);
    EXPECT_EQ(syncs.frame_syncs(), 0);  // the log left by the last start is already under way
  }
  EXPECT_GT(syncs.syncs(), 0);  // closing writes those sets out
  EXPECT_EQ(pf::SettingsStore(db(dir)).get_int("Lap"), 49);
}

TEST(SettingsStoreSyncs, AStartAfterAKillStillWritesOutWhatTheLogHolds) {
  TempDir dir;
  { pf::SettingsStore store(db(dir)); }
  // The parent's store was closed before the fork, and the child opens its own. SQLite connections
  // must not be carried across a fork.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto* store = new pf::SettingsStore(db(dir));
    for (int i = 0; i < 20; ++i) store->set_int("k" + std::to_string(i), i);
    ::_exit(0);  // no destructor: the sets are in the log only, not yet synced
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // Counts only in this process and from here on, so a sync must come from opening the store or
  // from the write-out.
  brindle_test::SyncCounter syncs;
  pf::SettingsStore store(db(dir));
  store.write_out_now();
  EXPECT_GT(syncs.syncs(), 0);
  const std::string copy = (dir.path / "copy.db").string();
  fs::copy_file(db(dir), copy);
  pf::SettingsStore from_copy(copy);
  // The copy has no log beside it, so finding all twenty values shows that they moved from the log
  // into the database file.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(from_copy.get_int("k" + std::to_string(i)), i);
}

// [LOG]

// A burst of sets, one after the other with no pause, well past the log's limit: the log
// file never grows past twice its limit (sizes, not timings).
TEST(SettingsStoreLog, ABurstOfSetsKeepsTheLogUnderTwiceItsLimit) {
  TempDir dir;
  const std::string wal = db(dir) + "-wal";
  const int sets = static_cast<int>(4 * pf::SettingsStore::kLogLimitBytes / 4096);
  uintmax_t largest = 0;
  {
    pf::SettingsStore store(db(dir));
    for (int i = 0; i < sets; ++i) {
      store.set_int("Burst" + std::to_string(i % 50), i);
      largest = std::max(largest, fs::file_size(wal));
    }
  }
  EXPECT_LT(largest, static_cast<uintmax_t>(2 * pf::SettingsStore::kLogLimitBytes));
  EXPECT_GT(largest, static_cast<uintmax_t>(pf::SettingsStore::kLogLimitBytes / 2));  // the burst filled it
  pf::SettingsStore reopened(db(dir));
  for (int k = 0; k < 50; ++k) EXPECT_EQ(reopened.get_int("Burst" + std::to_string(k)), sets - 1 - (sets - 1 - k) % 50);
}

// Another program reading the file keeps the frames its snapshot needs: the sets go on
// without waiting for it, the log grows meanwhile, and once it lets go the next burst brings
// the log back under twice its limit.
TEST(SettingsStoreLog, AReaderHoldingTheLogIsNotWaitedForAndTheLogComesBackAfterIt) {
  TempDir dir;
  const std::string wal = db(dir) + "-wal";
  const int sets = static_cast<int>(5 * pf::SettingsStore::kLogLimitBytes / 2 / 4096);
  const auto limit = static_cast<uintmax_t>(pf::SettingsStore::kLogLimitBytes);
  pf::SettingsStore store(db(dir));
  store.set_int("Start", 1);
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(db(dir).c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int i = 0; i < sets; ++i) store.set_int("Held" + std::to_string(i % 50), i);
  EXPECT_GT(fs::file_size(wal), 2 * limit);  // nothing could be rewound under the reader
  EXPECT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(reader);

  uintmax_t last = 0;
  for (int i = 0; i < sets; ++i) {
    store.set_int("Free" + std::to_string(i % 50), i);
    last = fs::file_size(wal);
  }
  EXPECT_LT(last, 2 * limit);
  EXPECT_EQ(store.get_int("Held49"), sets - 1 - (sets - 1 - 49) % 50);
}

}  // namespace
