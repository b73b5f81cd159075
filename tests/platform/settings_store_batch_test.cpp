// Batches of the settings store: several keys committed as one, so an action that writes
// several (a rider owned and paid for) never tears. Reads inside a batch, nesting, a throwing
// body, a commit the disk refuses at each of its writes, a kill at each of its writes (from a
// recording of the files), and a real kill -9 of a writer in a loop of batches. Groups (a
// frame's sets as one commit) and sets that change nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/store/write_ahead_log.h"
#include "tests/platform/file_ops.h"
#include "tests/platform/killed_writer.h"
#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using testkit::TempDir;
using Entry = pf::SettingsStore::Entry;
// What a test expects of a key: absent, an integer or a text.
using Value = std::optional<Entry>;
using State = std::map<std::string, Value>;

Value number(int v) { return Entry{false, v, {}}; }
Value text(std::string t) { return Entry{true, 0, std::move(t)}; }

std::string show(const Value& v) {
  if (!v) return "absent";
  return v->is_text ? "\"" + v->text_value.substr(0, 20) + "\"" : std::to_string(v->int_value);
}

// The store's view of the keys `like` names.
State read(const pf::SettingsStore& store, const State& like) {
  State out;
  for (const auto& [key, _] : like) out[key] = store.lookup(key);
  return out;
}

bool same(const State& a, const State& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, v] : a) {
    const Value& w = b.at(key);
    if (v.has_value() != w.has_value()) return false;
    if (v && (v->is_text != w->is_text || v->int_value != w->int_value || v->text_value != w->text_value))
      return false;
  }
  return true;
}

std::string show(const State& s) {
  std::string out;
  for (const auto& [key, v] : s) out += key + "=" + show(v) + " ";
  return out;
}

int commits_in_log(const std::string& db) { return pf::read_write_ahead_log(db + "-wal").commits; }

// The garage's purchase, as the game will write it: owned, paid, chosen, and the offer gone.
void buy_rider(pf::SettingsStore& store) {
  store.batch([&] {
    store.set_int("car2", 1);
    store.add_int("TotalScore", -1500);
    store.set_string("Rider", "second");
    store.delete_key("Offer");
  });
}

State before_purchase() {
  return {{"car2", std::nullopt}, {"TotalScore", number(2000)}, {"Rider", text("first")}, {"Offer", number(1)}};
}
State after_purchase() {
  return {{"car2", number(1)}, {"TotalScore", number(500)}, {"Rider", text("second")}, {"Offer", std::nullopt}};
}

void set_up_purchase(pf::SettingsStore& store) {
  store.set_int("TotalScore", 2000);
  store.set_string("Rider", "first");
  store.set_int("Offer", 1);
}

// A store in a folder of its own, set up for the purchase.
struct Shop {
  TempDir dir;
  std::string path = (dir.path / "settings.db").string();
  std::optional<pf::SettingsStore> store{std::in_place, path};
  int commits_before = 0;  // in the log once set up
  Shop() {
    set_up_purchase(*store);
    commits_before = commits();
  }
  int commits() const { return commits_in_log(path); }
  pf::SettingsStore& reopen() {
    store.reset();
    return store.emplace(path);
  }
};

TEST(SettingsStoreBatch, CommitsEveryKeyAsOneAndReadsInsideSeeTheBatch) {
  Shop shop;
  {
    pf::SettingsStore& store = *shop.store;
    const int commits = shop.commits_before;
    store.batch([&] {
      store.set_int("car2", 1);
      EXPECT_EQ(store.get_int("car2"), 1);  // the batch's own write
      EXPECT_EQ(store.add_int("TotalScore", -1500), 500);
      EXPECT_EQ(store.get_int("TotalScore"), 500);
      store.set_string("Rider", "second");
      EXPECT_EQ(store.get_string("Rider"), "second");
      EXPECT_EQ(store.get_int("Rider", -1), -1);  // now a text
      store.delete_key("Offer");
      EXPECT_FALSE(store.has_key("Offer"));
      EXPECT_FALSE(store.lookup("Offer").has_value());
      store.set_int("Temp", 5);
      store.delete_key("Temp");  // the last write of a key is the one committed
      EXPECT_EQ(store.get_int("Temp", -1), -1);
      EXPECT_EQ(shop.commits(), commits);  // nothing reaches the log before the end
    });
    EXPECT_EQ(shop.commits(), commits + 1);
    EXPECT_TRUE(same(read(store, after_purchase()), after_purchase())) << show(read(store, after_purchase()));
    EXPECT_FALSE(store.has_key("Temp"));
    store.batch([] {});  // an empty batch writes nothing
    EXPECT_EQ(shop.commits(), commits + 1);
  }
  pf::SettingsStore& reopened = shop.reopen();
  EXPECT_TRUE(same(read(reopened, after_purchase()), after_purchase())) << show(read(reopened, after_purchase()));
}

TEST(SettingsStoreBatch, ABodyThatThrowsKeepsNothingAndTheExceptionGoesOn) {
  Shop shop;
  {
    pf::SettingsStore& store = *shop.store;
    const int commits = shop.commits_before;
    EXPECT_THROW(store.batch([&] {
      store.set_int("car2", 1);
      store.add_int("TotalScore", -1500);
      throw std::runtime_error("the shop closed");
    }),
                 std::runtime_error);
    EXPECT_TRUE(same(read(store, before_purchase()), before_purchase())) << show(read(store, before_purchase()));
    EXPECT_EQ(shop.commits(), commits);
    store.set_int("After", 1);  // the store goes on as usual
    EXPECT_EQ(shop.commits(), commits + 1);
  }
  pf::SettingsStore& reopened = shop.reopen();
  EXPECT_TRUE(same(read(reopened, before_purchase()), before_purchase()));
  EXPECT_EQ(reopened.get_int("After"), 1);
}

TEST(SettingsStoreBatch, ABatchInsideABatchJoinsItAndAWriteOutInsideIsRefused) {
  Shop shop;
  pf::SettingsStore& store = *shop.store;
  const int commits = shop.commits_before;
  store.batch([&] {
    store.set_int("Level", 3);
    buy_rider(store);  // a helper that batches on its own, called inside a bigger action
    EXPECT_EQ(shop.commits(), commits);  // joined: nothing committed yet
    EXPECT_EQ(store.get_int("car2"), 1);
    EXPECT_THROW(store.write_out_now(), std::logic_error);
  });
  EXPECT_EQ(shop.commits(), commits + 1);
  EXPECT_EQ(store.get_int("Level"), 3);
  EXPECT_TRUE(same(read(store, after_purchase()), after_purchase()));

  // An inner batch that throws takes the outer one with it.
  EXPECT_THROW(store.batch([&] {
    store.set_int("Level", 4);
    store.batch([&] {
      store.set_int("car3", 1);
      throw std::runtime_error("declined");
    });
  }),
               std::runtime_error);
  EXPECT_EQ(store.get_int("Level"), 3);
  EXPECT_FALSE(store.has_key("car3"));
  EXPECT_EQ(shop.commits(), commits + 1);
  store.write_out_now();  // outside a batch, as ever
}

// A group (what the engine makes of a frame): one commit at its end, its writes read
// meanwhile; a batch inside stays all or nothing; a group inside a group or a batch, or an
// end without a group, is refused.
TEST(SettingsStoreGroup, AGroupIsOneCommitAtItsEndAndABatchInsideStaysWhole) {
  Shop shop;
  pf::SettingsStore& store = *shop.store;
  const int commits = shop.commits_before;
  store.begin_group();
  store.set_int("Level", 3);
  store.add_int("TotalScore", 100);
  buy_rider(store);
  EXPECT_THROW(store.batch([&] {
    store.set_int("car3", 1);
    store.set_int("Level", 9);
    throw std::runtime_error("declined");
  }),
               std::runtime_error);
  EXPECT_EQ(store.get_int("Level"), 3);
  EXPECT_FALSE(store.has_key("car3"));
  EXPECT_EQ(store.get_int("TotalScore"), 600);
  EXPECT_THROW(store.begin_group(), std::logic_error);
  EXPECT_THROW(store.batch([&] { store.end_group(); }), std::logic_error);
  EXPECT_EQ(shop.commits(), commits);
  store.end_group();
  EXPECT_EQ(shop.commits(), commits + 1);
  State after = after_purchase();
  after["TotalScore"] = number(600);
  after["Level"] = number(3);
  after["car3"] = std::nullopt;
  EXPECT_TRUE(same(read(store, after), after)) << show(read(store, after));
  pf::SettingsStore& reopened = shop.reopen();
  EXPECT_TRUE(same(read(reopened, after), after)) << show(read(reopened, after));
  EXPECT_THROW(reopened.end_group(), std::logic_error);
  EXPECT_THROW(reopened.batch([&] { reopened.begin_group(); }), std::logic_error);
}

// The pause notification can come in the middle of a frame: the write-out commits what the
// group holds so far, and the group goes on.
TEST(SettingsStoreGroup, AWriteOutInsideAGroupTakesItsWritesSoFar) {
  Shop shop;
  pf::SettingsStore& store = *shop.store;
  store.begin_group();
  store.set_int("Level", 3);
  store.write_out_now();
  EXPECT_TRUE(pf::read_write_ahead_log(shop.path + "-wal").only_marker());
  store.set_int("Level", 4);
  EXPECT_THROW(store.batch([&] { store.write_out_now(); }), std::logic_error);
  EXPECT_EQ(shop.commits(), 1);  // the marker
  store.end_group();
  EXPECT_EQ(shop.commits(), 2);
  EXPECT_EQ(shop.reopen().get_int("Level"), 4);
}

// A set that leaves a key as reads see it writes nothing, inside a batch or not; one that
// changes the type does write.
TEST(SettingsStoreGroup, ASetThatChangesNothingWritesNothing) {
  struct Case {
    const char* what;
    std::function<void(pf::SettingsStore&)> act;
    int commits;
  };
  const Case cases[] = {
      {"the same number", [](pf::SettingsStore& s) { s.set_int("TotalScore", 2000); }, 0},
      {"the same text", [](pf::SettingsStore& s) { s.set_string("Rider", "first"); }, 0},
      {"deleting an absent key", [](pf::SettingsStore& s) { s.delete_key("Nothing"); }, 0},
      {"adding nothing", [](pf::SettingsStore& s) { s.add_int("TotalScore", 0); }, 0},
      {"a batch of the same values",
       [](pf::SettingsStore& s) {
         s.batch([&] {
           s.set_int("Offer", 1);
           s.set_string("Rider", "first");
         });
       },
       0},
      {"a number where the text was", [](pf::SettingsStore& s) { s.set_int("Rider", 0); }, 1},
      {"a text of the number's digits", [](pf::SettingsStore& s) { s.set_string("Offer", "1"); }, 1},
      {"the empty text on an absent key", [](pf::SettingsStore& s) { s.set_string("Nothing", ""); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    c.act(*shop.store);
    EXPECT_EQ(shop.commits(), shop.commits_before + c.commits);
    if (c.commits == 0) {
      EXPECT_TRUE(same(read(*shop.store, before_purchase()), before_purchase()));
    }
  }
}

// The engine groups each frame's writes: a frame that sets several keys is one commit, a
// frame that sets none is none, and a set made between frames is committed at once.
TEST(SettingsStoreGroup, AFrameSetsAsOneCommit) {
  TempDir dir;
  pf::Engine eng{pf::EngineConfig{dir.path.string()}};
  pf::SettingsStore& store = eng.prefs();
  auto commits = [&] { return commits_in_log(store.path()); };
  store.set_int("Between", 1);
  const int start = commits();
  eng.actions().post([&] {
    for (int k = 0; k < 5; ++k) store.set_int("Key" + std::to_string(k), k + 1);
    EXPECT_EQ(commits(), start);
    EXPECT_EQ(store.get_int("Key4"), 5);
  });
  eng.frame(1.0f / 60);
  EXPECT_EQ(commits(), start + 1);
  eng.frame(1.0f / 60);
  EXPECT_EQ(commits(), start + 1);
  store.set_int("Between", 2);
  EXPECT_EQ(commits(), start + 2);
}

// The disk refuses the commit at its first write, its second, ... until one commit gets
// through: each failure is a StoreError, leaves every value as before, in memory and on
// reopening, and the store goes on once the disk does.
TEST(SettingsStoreBatch, ACommitRefusedAtAnyOfItsWritesLeavesEveryValueAsBefore) {
  TempDir dir;
  const std::string path = (dir.path / "settings.db").string();
  brindle_test::FileOpRecorder disk(dir.path);
  int refused = 0;
  for (long n = 1;; ++n) {
    SCOPED_TRACE("write " + std::to_string(n) + " refused");
    fs::remove_all(dir.path);
    fs::create_directories(dir.path);
    {
      pf::SettingsStore store(path);
      set_up_purchase(store);
      disk.fail_from(n, SQLITE_IOERR_WRITE);
      bool failed = false;
      try {
        buy_rider(store);
      } catch (const pf::StoreError& e) {
        failed = true;
        EXPECT_NE(std::string(e.what()).find("batch of 4 keys"), std::string::npos) << e.what();
      }
      const long calls = disk.calls();
      disk.fail_from(0, SQLITE_OK);
      if (!failed) {
        ASSERT_LT(calls, n) << "the commit made its writes yet did not fail";
        EXPECT_TRUE(same(read(store, after_purchase()), after_purchase()));
        break;
      }
      ++refused;
      ASSERT_TRUE(same(read(store, before_purchase()), before_purchase())) << show(read(store, before_purchase()));
      store.set_int("Later", 7);  // the disk is back: the store goes on
    }
    pf::SettingsStore reopened(path);
    EXPECT_TRUE(same(read(reopened, before_purchase()), before_purchase())) << show(read(reopened, before_purchase()));
    EXPECT_EQ(reopened.get_int("Later"), 7);
    ASSERT_LT(n, 100) << "no commit got through";
  }
  EXPECT_GE(refused, 2);  // a commit is at least a frame header and its page
}

// A kill at each write of a batch's commit: the files as that kill leaves them (every write
// before it made, none after), for every write in turn. Each reopens to the values before
// the batch or after it, never a mix, and once after, after from then on.
TEST(SettingsStoreBatch, AKillAtAnyWriteOfItsCommitLeavesAllOrNothing) {
  struct Case {
    const char* name;
    std::function<void(pf::SettingsStore&)> set_up;
    std::function<void(pf::SettingsStore&)> batch;
    State before, after;
  };
  const std::string long_text(9000, 'x');  // over two pages: the commit spans frames
  const Case cases[] = {
      {"purchase, log under way", set_up_purchase, buy_rider, before_purchase(), after_purchase()},
      {"purchase, just written out",
       [](pf::SettingsStore& s) {
         set_up_purchase(s);
         s.write_out_now();
       },
       buy_rider, before_purchase(), after_purchase()},
      {"many keys and a long text", [](pf::SettingsStore& s) { s.set_int("k0", -1); },
       [&](pf::SettingsStore& s) {
         s.batch([&] {
           for (int i = 0; i < 40; ++i) s.set_int("k" + std::to_string(i), i);
           s.set_string("Long", long_text);
         });
       },
       [] {
         State st{{"k0", number(-1)}, {"Long", std::nullopt}};
         for (int i = 1; i < 40; ++i) st["k" + std::to_string(i)] = std::nullopt;
         return st;
       }(),
       [&] {
         State st{{"Long", text(long_text)}};
         for (int i = 0; i < 40; ++i) st["k" + std::to_string(i)] = number(i);
         return st;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir, crashed;
    const std::string path = (dir.path / "settings.db").string();
    std::vector<brindle_test::FileOp> ops;
    brindle_test::Files initial;
    {
      brindle_test::FileOpRecorder recorder(dir.path);
      pf::SettingsStore store(path);
      c.set_up(store);
      recorder.start();
      c.batch(store);
      recorder.stop();
      ASSERT_TRUE(same(read(store, c.after), c.after));
      ops = recorder.ops();
      initial = recorder.initial();
    }
    std::string seen;  // one letter per kill point: b before, a after
    {
      brindle_test::NoSyncs fast;
      for (size_t end = 0; end <= ops.size(); ++end) {
        brindle_test::lay_out(crashed.path, brindle_test::replay(initial, ops, end, [](size_t) { return true; }));
        std::vector<std::string> lines;
        pf::SettingsStore store((crashed.path / "settings.db").string(),
                                [&](const std::string& line) { lines.push_back(line); });
        EXPECT_TRUE(lines.empty()) << "kill at op " << end << ": " << lines[0];
        const State now = read(store, c.before);
        if (same(now, c.before))
          seen += 'b';
        else if (same(now, c.after))
          seen += 'a';
        else
          ADD_FAILURE() << "kill at op " << end << " of " << ops.size() << " leaves a mix: " << show(now);
      }
    }
    const size_t first_after = seen.find('a');
    EXPECT_EQ(seen.front(), 'b') << seen;
    EXPECT_EQ(seen.back(), 'a') << seen;
    EXPECT_EQ(seen.find('b', first_after), std::string::npos) << "back to before after a later write: " << seen;
    std::printf("[ batch    ] %s: %zu kill points: %zu before, %zu after\n", c.name, seen.size(), first_after,
                seen.size() - first_after);
  }
}

// The writer: a loop of batches that each move coins from one key to another and count the
// rounds, reporting each batch that returned.
void batch_writer(const std::string& path, int report_fd) {
  pf::SettingsStore store(path);
  for (int i = store.get_int("Round") + 1;; ++i) {
    store.batch([&] {
      store.set_int("Round", i);
      store.add_int("Wallet", -3);
      store.add_int("Bank", 3);
      store.set_string("Last", "round " + std::to_string(i));
    });
    brindle_test::report(report_fd, i);
  }
}

TEST(SettingsStoreBatchKill, AKilledWriterLeavesOnlyWholeBatches) {
  constexpr int kRounds = 20;
  TempDir dir;
  const std::string path = (dir.path / "settings.db").string();
  {
    pf::SettingsStore store(path);
    store.set_int("Wallet", 1000000);
  }
  std::mt19937 rng(20270102);
  std::uniform_int_distribution<int> delay_us(0, 40000);
  int last_round = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    std::string why_not;
    const std::vector<int> numbers =
        brindle_test::run_and_kill([&](int fd) { batch_writer(path, fd); }, delay_us(rng), why_not);
    ASSERT_EQ(why_not, "");
    const int reported = numbers.empty() ? last_round : numbers.back();

    pf::SettingsStore store(path);
    const int r = store.get_int("Round");
    EXPECT_GE(r, reported);      // every batch that returned
    EXPECT_LE(r, reported + 1);  // and at most the one under way
    EXPECT_EQ(store.get_int("Wallet"), 1000000 - 3 * r);
    EXPECT_EQ(store.get_int("Bank"), 3 * r);
    if (r > 0) {
      EXPECT_EQ(store.get_string("Last"), "round " + std::to_string(r));
    }
    last_round = r;
  }
  EXPECT_GT(last_round, 0);  // the kills did not all land before the first batch
}

}  // namespace
