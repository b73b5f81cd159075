// The settings store over SQLite. Sections, in order:
//   schema and small helpers   the table, the marker commit, the lock wait, text binding
//   LogCheckpointer            the background thread that copies a grown log into the file
//   SettingsStore::Impl        opening (checks before any write), sets and batches, holding
//                              the log back in a burst, the full write-out
//   SettingsStore              construction (damaged files and logs moved aside), the API
#include "platform/store/settings_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/worker.h"
#include "platform/store/write_ahead_log.h"
#include "platform/system/files.h"

namespace fs = std::filesystem;

namespace pf {

namespace {

// One row per key. `value` has no declared type, so SQLite keeps whatever storage class was
// bound: INTEGER for set_int, TEXT for set_string. The row's type is the value's type, and a
// set of the other kind replaces both at once.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM settings";

// A log rewound after a burst is cut back to its usual size.
std::string log_size_pragma() {
  return "PRAGMA journal_size_limit=" + std::to_string(SettingsStore::kLogLimitBytes);
}

// The file is unusable as a database and is moved aside, as opposed to a folder or
// permission problem, which is the player's to fix.
bool is_damage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct OpenFailure {
  bool damaged;  // not a store of ours: moved aside, then a fresh one is started
  std::string message;
};

// How long a start or a set waits for a lock another program holds.
constexpr std::chrono::seconds kLockWait{5};

// The commit that starts a log: it changes page 1 alone, so a log holding nothing else is
// known to hold nothing that waits for a disk sync.
constexpr const char* kMarker = "PRAGMA user_version=1";

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A null pointer with length 0 would bind SQL NULL; the empty key and empty text are real values.
void bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                      SQLITE_UTF8);
}

// Byte for byte, including texts that are empty or not valid UTF-8.
std::string column_text(sqlite3_stmt* stmt, int column) {
  auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

int clamp_to_int(sqlite3_int64 v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// A log line is one line: SQLite's integrity check reports a damaged page in many, one
// problem each. Line breaks become "; ", and a long report is cut.
std::string one_line(std::string_view text) {
  constexpr size_t kMost = 300;
  std::string line;
  for (char ch : text) {
    if (line.size() >= kMost) {
      line += "...";
      break;
    }
    if (ch == '\n' || ch == '\r') {
      if (!line.empty() && line.back() != ' ') line += "; ";
    } else {
      line += ch;
    }
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
  return line;
}

// Makes a freshly created file's name survive power loss, which syncing the file alone does not.
void sync_folder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Checkpoints of a grown log run here, on a second connection, so the syncs they need never
// happen on the frame. The frame thread only touches atomics here; no lock is shared with it.
// In a build without threads the same catching up runs inside request(), on the frame.
class LogCheckpointer {
 public:
  LogCheckpointer(std::string path, int limit_frames)
      : path_(std::move(path)), limit_frames_(limit_frames) {}
  ~LogCheckpointer() {
    stop();
    sqlite3_close(inline_db_);
  }

  // Non-blocking: starts catching up unless that is already under way.
  void request() {
    if (!Worker::threads()) {
      catch_up_rounds(inline_db_);
      return;
    }
    if (state_.load(std::memory_order_relaxed) != kIdle) return;
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    int idle = kIdle;
    if (state_.compare_exchange_strong(idle, kRequested)) state_.notify_all();
  }

  // The log length after the frame thread's latest commit.
  void note_commit(int frames) { latest_frames_.store(frames, std::memory_order_relaxed); }

  // Cuts the current catching up short and waits for it (before the full write-out).
  void wait_idle() {
    hurry_.store(true);
    for (int s = state_.load(); s == kRequested; s = state_.load()) state_.wait(s);
    hurry_.store(false);
  }

  void stop() {
    if (!thread_.joinable()) return;
    wait_idle();
    state_.store(kStop);
    state_.notify_all();
    thread_.join();
  }

  // The last failure (0 when none), reported by the frame thread, which owns the log.
  int take_error() { return error_.load(std::memory_order_relaxed) ? error_.exchange(0) : 0; }

 private:
  static constexpr int kIdle = 0, kRequested = 1, kStop = 2;
  static constexpr int kMaxRounds = 500;  // then idle until the next commit asks again

  void run() {
    sqlite3* db = nullptr;
    for (;;) {
      state_.wait(kIdle);
      if (state_.load() == kStop) break;
      catch_up_rounds(db);
      int requested = kRequested;
      state_.compare_exchange_strong(requested, kIdle);
      state_.notify_all();
    }
    sqlite3_close(db);
  }

  void catch_up_rounds(sqlite3*& db) {
    int rc = db ? SQLITE_OK : open(&db);
    // A burst of sets outruns a single checkpoint, so keep at it until the log is rewound;
    // that then happens once the sets pause, not while one is being written.
    bool rewound = false;
    for (int round = 0; rc == SQLITE_OK && !rewound && round < kMaxRounds && !hurry_.load(); ++round) {
      if (round > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      rc = catch_up(db, &rewound);
    }
    if (rc != SQLITE_OK) error_.store(rc);
  }

  int open(sqlite3** db) {
    int rc = sqlite3_open_v2(path_.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // NORMAL still syncs the log before copying it and the database after.
    if (rc == SQLITE_OK) rc = sqlite3_exec(*db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(*db, log_size_pragma().c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_close(*db);
      *db = nullptr;
      return rc;
    }
    sqlite3_wal_hook(*db, &LogCheckpointer::on_commit, this);
    return rc;
  }

  // One passive checkpoint and, once the whole log is copied, the commit that rewinds it.
  int catch_up(sqlite3* db, bool* rewound) {
    int frames = 0, copied = 0;
    // Passive: never takes the writer's lock, so the frame thread's sets go on meanwhile.
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    if ((rc & 0xff) == SQLITE_BUSY) return SQLITE_OK;  // another checkpoint is running
    if (rc != SQLITE_OK || copied < frames) return rc;
    // Sets went on meanwhile, so the log is not all copied after all: try again later.
    if (latest_frames_.load(std::memory_order_relaxed) > frames) return SQLITE_OK;
    // All copied: the next commit rewinds the log to its start, and SQLite syncs the log's
    // header when it does. This marker commit takes that sync instead of the next set, and
    // leaves a frame not yet copied, so no set finds the log ready to rewind. Only a set that
    // slips in between the checkpoint and this commit still pays the sync itself.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return SQLITE_OK;
    frames_after_commit_ = limit_frames_;
    rc = sqlite3_exec(db, "PRAGMA user_version=1; COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return rc;
    }
    *rewound = frames_after_commit_ < limit_frames_;
    return SQLITE_OK;
  }

  static int on_commit(void* self, sqlite3*, const char*, int frames) {
    static_cast<LogCheckpointer*>(self)->frames_after_commit_ = frames;
    return SQLITE_OK;
  }

  std::string path_;
  int limit_frames_;
  int frames_after_commit_ = 0;  // log length after the marker commit, from the commit hook
  std::atomic<int> state_{kIdle};
  std::atomic<int> latest_frames_{0};
  std::atomic<bool> hurry_{false};
  std::atomic<int> error_{0};
  std::thread thread_;
  sqlite3* inline_db_ = nullptr;  // the second connection where there is no thread
};

}  // namespace

int saturate_add(int a, int64_t b) {
  constexpr int64_t kMax = std::numeric_limits<int>::max();
  constexpr int64_t kMin = std::numeric_limits<int>::min();
  // Compared before adding, so even b near the 64-bit limits cannot overflow.
  if (b > 0 && b > kMax - a) return std::numeric_limits<int>::max();
  if (b < 0 && b < kMin - a) return std::numeric_limits<int>::min();
  return static_cast<int>(a + b);
}

struct SettingsStore::Impl {
  std::string path;
  LogFn log;
  bool sync_every_set = false;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  // A batch's begin and commit, prepared once: a frame's commit should not parse them each time.
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  int log_limit_frames = 1;
  int log_hold_frames = 1;  // kLogHoldBytes in frames
  int next_hold = 1;        // the log length at which the next set holds it back
  int log_frames = 0;       // the log's length after the latest commit
  // A set or delete since the last full write-out: only then has a write-out anything to sync.
  bool dirty = false;
  // The open batch: its writes by key (none: deleted), committed when the outermost ends.
  // An open group (a frame's writes) counts as the outermost batch.
  int batch_depth = 0;
  bool group_open = false;
  std::map<std::string, std::optional<Entry>, std::less<>> pending;
  std::chrono::steady_clock::time_point busy_since;
  // Mirrors the table: reads never touch the disk.
  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> cache;
  std::unique_ptr<LogCheckpointer> checkpointer;

  ~Impl() { close(); }

  // Leaves the files as they are: SQLite would otherwise copy and delete the log on close,
  // and the next start would then pay a disk sync to start a new one.
  void close() {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (sqlite3_stmt** stmt : {&upsert, &remove, &begin, &commit}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  void say(const std::string& text) const {
    const std::string line = one_line(text);
    if (log)
      log(line);
    else
      std::cerr << line << '\n';
  }

  // The reason of the latest failure; read at once, before anything else can replace it.
  std::string describe(int rc) const {
    if ((rc & 0xff) == SQLITE_BUSY)
      return "the file is locked by another program (waited " + std::to_string(kLockWait.count()) + " s)";
    return db ? sqlite3_errmsg(db) : "out of memory";
  }

  OpenFailure failure(int rc) const { return OpenFailure{is_damage(rc), describe(rc)}; }

  int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

  // A prepared statement without rows, run once; SQLITE_OK when it went through.
  int step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // One write transaction running `body`; with no body it only takes the write lock and lets
  // go. On failure the transaction is undone and the first error kept, not the undo's.
  int transact(const char* body, std::string* error) {
    int rc = exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && body) rc = exec(body);
    if (rc == SQLITE_OK) rc = exec(body ? "COMMIT" : "ROLLBACK");
    if (rc != SQLITE_OK) {
      rc = sqlite3_extended_errcode(db);
      if (error) *error = describe(rc);
      if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
    }
    return rc;
  }

  // The file holds a store of ours, or nothing yet: the only table it may hold by our name is
  // exactly the one kSchema makes. Reads only. Sets *exists when the table is there.
  std::optional<OpenFailure> check_schema(bool* exists) {
    sqlite3_stmt* stmt = nullptr;
    // The first statement reads the header, so a file that is no database fails here.
    int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_schema WHERE name = 'settings' COLLATE NOCASE",
                                -1, &stmt, nullptr);
    std::string type;
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) type = column_text(stmt, 0);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failure(sqlite3_extended_errcode(db));
    *exists = !type.empty();
    if (type.empty()) return std::nullopt;

    // Names, declared types and key of the two columns: the value column must keep the type
    // each value was bound with, and the key must be what a set replaces by.
    struct Column {
      std::string name, type;
      int pk;
    };
    std::vector<Column> columns;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_xinfo(settings)", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        columns.push_back({column_text(stmt, 1), column_text(stmt, 2), sqlite3_column_int(stmt, 5)});
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failure(sqlite3_extended_errcode(db));
    auto upper = [](std::string t) {
      for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return t;
    };
    const bool ours = type == "table" && columns.size() == 2 && columns[0].name == "key" &&
                      upper(columns[0].type) == "TEXT" && columns[0].pk == 1 &&
                      columns[1].name == "value" && columns[1].type.empty() && columns[1].pk == 0;
    if (!ours) return OpenFailure{true, "its \"settings\" " + type + " is not the store's table"};
    return std::nullopt;
  }

  // Opens and reads the whole table. Returns the failure instead of throwing so the caller
  // can tell a damaged file from one it may not write. Nothing is written until the file is
  // known to be ours, so a file that is not is moved aside as it was found.
  // `log_started`: the log holds commits, so the next commit appends to it.
  std::optional<OpenFailure> try_open(bool log_started) {
    cache.clear();
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(db, 1);
    // Before the first statement, so a start waits for a file another program holds.
    sqlite3_busy_handler(db, &Impl::on_busy, this);
    if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{false, "file is read-only"};

    bool table_exists = false;
    if (auto f = check_schema(&table_exists)) return f;

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string verdict;
    int problems = 0;
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const std::string row = column_text(stmt, 0);
        if (row == "ok") continue;
        // A row may hold several problems, one a line, after a "*** in database ***" heading.
        for (size_t at = 0; at < row.size();) {
          size_t end = std::min(row.find('\n', at), row.size());
          std::string_view problem(row.data() + at, end - at);
          if (!problem.empty() && problem.rfind("***", 0) != 0 && problems++ == 0) verdict = problem;
          at = end + 1;
        }
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failure(sqlite3_extended_errcode(db));
    if (problems > 0) {
      if (problems > 1)
        verdict += " (and " + std::to_string(problems - 1) + (problems > 2 ? " more problems)" : " more problem)");
      return OpenFailure{true, "integrity check: " + verdict};
    }

    // From here on the file is ours and may change.
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    std::string mode = rc == SQLITE_ROW ? column_text(stmt, 0) : "";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failure(sqlite3_extended_errcode(db));
    if (mode != "wal") return OpenFailure{false, "cannot use a write-ahead log"};

    // NORMAL: a commit appends to the log without a sync; a killed process loses nothing,
    // only power loss can, until the next write-out.
    rc = exec(sync_every_set ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = exec("PRAGMA wal_autocheckpoint=0");
    if (rc == SQLITE_OK) rc = exec(log_size_pragma().c_str());
    if (rc == SQLITE_OK && !table_exists) rc = exec(kSchema);
    if (rc != SQLITE_OK) return failure(sqlite3_extended_errcode(db));
    dirty = !table_exists;  // a new file and its folder entry are synced at the first write-out

    rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Entry e;
        switch (sqlite3_column_type(stmt, 1)) {
          case SQLITE_INTEGER: e.int_value = clamp_to_int(sqlite3_column_int64(stmt, 1)); break;
          case SQLITE_TEXT:
            e.is_text = true;
            e.text_value = column_text(stmt, 1);
            break;
          default: continue;  // not written by us; such a key reads as absent
        }
        cache.insert_or_assign(column_text(stmt, 0), std::move(e));
      }
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return failure(sqlite3_extended_errcode(db));

    rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &remove, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(db, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit, nullptr);
    if (rc != SQLITE_OK) return failure(sqlite3_extended_errcode(db));

    // Takes the write lock once, so a file that cannot be written (or that another program
    // holds past the wait) is found now rather than at the first set. A log not yet under way
    // is started here with the marker commit; one under way is left alone, so a later start
    // writes nothing and syncs nothing.
    std::string error;
    if (transact(log_started ? nullptr : kMarker, &error) != SQLITE_OK) return OpenFailure{false, error};

    int page_size = 4096;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      page_size = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    log_limit_frames = static_cast<int>(kLogLimitBytes / (page_size + 24));  // 24: frame header
    log_hold_frames = next_hold = static_cast<int>(kLogHoldBytes / (page_size + 24));
    sqlite3_wal_hook(db, &Impl::on_commit, this);
    return std::nullopt;
  }

  // The background connection holds the write lock only for its marker commit, one short
  // sync. Spinning first keeps a set that meets it from sleeping a whole millisecond; another
  // program's lock is waited for up to kLockWait.
  static int on_busy(void* self, int count) {
    auto* impl = static_cast<Impl*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (count == 0) impl->busy_since = now;
    if (count < 1000) {
      std::this_thread::yield();
      return 1;
    }
    if (now - impl->busy_since >= kLockWait) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return 1;
  }

  // Called by SQLite on the frame thread after each commit, with the log's length in frames.
  static int on_commit(void* self, sqlite3*, const char*, int frames) {
    auto* impl = static_cast<Impl*>(self);
    impl->log_frames = frames;
    if (impl->checkpointer) impl->checkpointer->note_commit(frames);
    if (frames < impl->log_limit_frames) return SQLITE_OK;
    if (!impl->checkpointer) {
      impl->checkpointer = std::make_unique<LogCheckpointer>(impl->path, impl->log_limit_frames);
      impl->checkpointer->note_commit(frames);
    }
    impl->checkpointer->request();
    return SQLITE_OK;
  }

  // First "<path>.damaged-<n>" not taken by a moved-aside file or its log.
  std::string free_aside_name() const {
    std::error_code ec;
    for (int n = 1;; ++n) {
      std::string target = path + ".damaged-" + std::to_string(n);
      if (!fs::exists(target, ec) && !fs::exists(target + "-wal", ec)) return target;
    }
  }

  // The database to `target`; its log and shared-memory files follow it.
  void move_aside(const std::string& target) {
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) throw StoreError("settings: cannot move damaged store " + path + " aside: " + ec.message());
    for (const char* suffix : {"-wal", "-shm"}) {
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
  }

  // The cache entry for a key, created when new; an existing key costs no allocation.
  Entry& slot(std::string_view key) {
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(std::string(key), Entry{}).first;
    return it->second;
  }

  // What reads see: the open batch's writes first, then the cache. Null when absent.
  const Entry* find(std::string_view key) const {
    if (batch_depth > 0) {
      if (auto it = pending.find(key); it != pending.end()) return it->second ? &*it->second : nullptr;
    }
    auto it = cache.find(key);
    return it == cache.end() ? nullptr : &it->second;
  }

  // A committed write, into the cache.
  void remember(std::string_view key, std::optional<Entry>&& value) {
    if (!value) {
      if (auto it = cache.find(key); it != cache.end()) cache.erase(it);
      return;
    }
    Entry& e = slot(key);
    e.is_text = value->is_text;
    e.int_value = value->int_value;
    e.text_value = std::move(value->text_value);
  }

  void check_background_error() {
    if (!checkpointer) return;
    if (int rc = checkpointer->take_error())
      say("settings: background write-out of " + path + " failed: " + sqlite3_errstr(rc));
  }

  // Writes one key's row (none: deletes it) in the current transaction, or as one of its own
  // outside a batch. False, with the reason, when the disk refused it.
  bool write_row(std::string_view key, const std::optional<Entry>& value, std::string* error) {
    sqlite3_stmt* stmt = value ? upsert : remove;
    bind_text(stmt, 1, key);
    if (value && value->is_text)
      bind_text(stmt, 2, value->text_value);
    else if (value)
      sqlite3_bind_int(stmt, 2, value->int_value);
    const bool done = sqlite3_step(stmt) == SQLITE_DONE;
    if (!done) *error = describe(sqlite3_extended_errcode(db));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return done;
  }

  static std::string quoted(std::string_view key) { return "\"" + std::string(key.substr(0, 80)) + "\""; }

  // A set or delete: committed at once, or kept for the open batch's commit. The cache
  // changes only after the commit, so a failed one leaves it telling the truth. One that
  // leaves the key as reads already see it writes nothing.
  void put(std::string_view key, std::optional<Entry> value) {
    const Entry* now = find(key);
    if (!value ? !now
               : now && now->is_text == value->is_text &&
                     (now->is_text ? now->text_value == value->text_value : now->int_value == value->int_value))
      return;
    if (batch_depth > 0) {
      if (auto it = pending.find(key); it != pending.end())
        it->second = std::move(value);
      else
        pending.emplace(std::string(key), std::move(value));
      return;
    }
    std::string error;
    if (!write_row(key, value, &error))
      throw StoreError("settings: cannot write key " + quoted(key) + " to " + path + ": " + error);
    remember(key, std::move(value));
    committed();
  }

  // The open batch as one transaction: one commit in the log for all its keys.
  void commit_batch() {
    auto writes = std::move(pending);
    pending.clear();
    if (writes.empty()) return;
    std::string error, failed;
    bool ok = step(begin) == SQLITE_OK;
    if (!ok) error = describe(sqlite3_extended_errcode(db));
    for (auto it = writes.begin(); ok && it != writes.end(); ++it) {
      ok = write_row(it->first, it->second, &error);
      if (!ok) failed = " (at key " + quoted(it->first) + ")";
    }
    if (ok && step(commit) != SQLITE_OK) {
      ok = false;
      error = describe(sqlite3_extended_errcode(db));
    }
    if (!ok) {
      if (!sqlite3_get_autocommit(db)) exec("ROLLBACK");
      throw StoreError("settings: cannot write a batch of " + std::to_string(writes.size()) + " keys" + failed +
                       " to " + path + ": " + error);
    }
    for (auto& [key, value] : writes) remember(key, std::move(value));
    committed();
  }

  void committed() {
    files::changed();
    dirty = true;
    check_background_error();
    if (log_frames >= next_hold) hold_log_back();
  }

  // A burst of sets has outrun the background checkpoint: the log may only be rewound once
  // every frame of it is copied into the database and that copy is synced, with no commit in
  // between, and a setter that never pauses never leaves such a gap. So the set that brings
  // the log to kLogHoldBytes copies the rest itself and starts the log again: a few disk
  // syncs on the frame, once per log's worth of sets, in bursts only. Passive: a reader of
  // another program that still needs the log is not waited for; the log then grows until the
  // next log's worth, when this is tried again.
  void hold_log_back() {
    if (checkpointer) checkpointer->wait_idle();
    int frames = 0, copied = 0;
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    if (rc == SQLITE_OK && copied == frames) {
      std::string error;
      // The marker commit finds the log all copied and starts it from the beginning.
      if (transact(kMarker, &error) != SQLITE_OK)
        say("settings: cannot start the log of " + path + " again: " + error);
    } else if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
      say("settings: cannot copy the log of " + path + " into it: " + describe(rc));
    }
    // Not rewound (a reader, or a failure): tried again a log's worth later, not every set.
    next_hold = log_frames < log_hold_frames ? log_hold_frames : log_frames + log_limit_frames;
  }

  // Copies the log into the database with full syncs, then starts the log again with the
  // marker commit (SQLite syncs a log's header when it is first written, and this way that
  // happens here instead of in the next set). Nothing to do when nothing was set since.
  void write_out() {
    if (!dirty) return;
    if (checkpointer) checkpointer->wait_idle();
    int rc = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) throw StoreError("settings: cannot write out " + path + ": " + describe(rc));
    sync_folder(fs::path(path).parent_path());
    dirty = false;
    std::string error;
    if (transact(kMarker, &error) != SQLITE_OK)
      throw StoreError("settings: cannot write to " + path + ": " + error);
    files::changed();
  }
};

SettingsStore::SettingsStore(std::string path, LogFn log, bool sync_every_set)
    : impl_(std::make_unique<Impl>()), path_(std::move(path)) {
  impl_->path = path_;
  impl_->log = std::move(log);
  impl_->sync_every_set = sync_every_set;

  fs::path folder = fs::path(path_).parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
      throw StoreError("settings: cannot create folder " + folder.string() + ": " +
                       (ec ? ec.message() : "not a folder"));
  }

  // SQLite drops a log it cannot read, and may delete it while opening, and it drops what a
  // log holds past damage part way and writes over it: keep a copy first.
  const std::string log_path = path_ + "-wal";
  const WriteAheadLog found_log = read_write_ahead_log(log_path);
  std::string aside;
  if (found_log.damaged || found_log.damaged_part_way()) {
    aside = impl_->free_aside_name();
    std::error_code ec;
    fs::copy_file(log_path, aside + "-wal", ec);
    if (ec) throw StoreError("settings: cannot keep a copy of damaged log " + log_path + ": " + ec.message());
  }

  auto failure = impl_->try_open(found_log.started());
  if (failure && failure->damaged) {
    impl_->close();
    if (aside.empty()) aside = impl_->free_aside_name();
    impl_->move_aside(aside);
    impl_->say("settings: damaged store " + path_ + " (" + failure->message + ") moved aside to " + aside +
               "; starting from absent values");
    failure = impl_->try_open(false);
  } else {
    if (found_log.damaged)
      impl_->say("settings: unreadable log " + log_path + " copied to " + aside + "-wal; starting a new log");
    if (found_log.damaged_part_way())
      impl_->say("settings: damaged log " + log_path + " (frame " + std::to_string(found_log.damaged_frame) +
                 " fails its checksum): " + std::to_string(found_log.commits_lost) +
                 " commits from there on are lost and the " + std::to_string(found_log.commits) +
                 " before it kept; copied to " + aside + "-wal");
    // Commits found in the log were not synced by a write-out, unless it holds only the marker.
    if (found_log.started() && !found_log.only_marker()) impl_->dirty = true;
  }
  if (failure) {
    impl_->close();
    throw StoreError("settings: cannot open " + path_ + " for writing: " + failure->message);
  }
  // What the log holds past its damage would still pass for commits once new ones are written
  // over the damaged frame: write what was kept out now and start the log afresh.
  if (found_log.damaged_part_way()) {
    impl_->dirty = true;
    impl_->write_out();
  }
}

SettingsStore::~SettingsStore() {
  if (impl_->checkpointer) impl_->checkpointer->stop();
  try {
    impl_->write_out();
  } catch (const StoreError& e) {
    impl_->say(e.what());
  }
  impl_->close();
}

int SettingsStore::get_int(std::string_view key) const { return get_int(key, 0); }

int SettingsStore::get_int(std::string_view key, int default_value) const {
  const Entry* e = impl_->find(key);
  return !e || e->is_text ? default_value : e->int_value;
}

std::string SettingsStore::get_string(std::string_view key) const {
  const Entry* e = impl_->find(key);
  return !e || !e->is_text ? std::string() : e->text_value;
}

bool SettingsStore::has_key(std::string_view key) const { return impl_->find(key) != nullptr; }

std::optional<SettingsStore::Entry> SettingsStore::lookup(std::string_view key) const {
  const Entry* e = impl_->find(key);
  if (!e) return std::nullopt;
  return *e;
}

void SettingsStore::set_int(std::string_view key, int value) { impl_->put(key, Entry{false, value, {}}); }

void SettingsStore::set_string(std::string_view key, std::string_view value) {
  impl_->put(key, Entry{true, 0, std::string(value)});
}

void SettingsStore::delete_key(std::string_view key) { impl_->put(key, std::nullopt); }

int SettingsStore::add_int(std::string_view key, int64_t delta) {
  int result = saturate_add(get_int(key), delta);
  set_int(key, result);
  return result;
}

void SettingsStore::batch(const std::function<void()>& writes) {
  Impl& impl = *impl_;
  const bool outermost = impl.batch_depth++ == 0;
  // Inside a group or another batch, what the outer one held before: a body that throws takes
  // back its own writes even when the outer one catches the exception and goes on.
  std::optional<decltype(impl.pending)> before;
  if (!outermost) before = impl.pending;
  try {
    writes();
  } catch (...) {
    if (outermost) impl.pending.clear();
    else impl.pending = std::move(*before);
    --impl.batch_depth;
    throw;
  }
  --impl.batch_depth;
  if (outermost) impl.commit_batch();
}

void SettingsStore::begin_group() {
  if (impl_->batch_depth > 0) throw std::logic_error("settings: a group inside a batch or group of " + path_);
  impl_->batch_depth = 1;
  impl_->group_open = true;
}

void SettingsStore::end_group() {
  if (!impl_->group_open || impl_->batch_depth != 1)
    throw std::logic_error("settings: end_group() without its group, or inside a batch, of " + path_);
  impl_->batch_depth = 0;
  impl_->group_open = false;
  impl_->commit_batch();
}

void SettingsStore::write_out_now() {
  Impl& impl = *impl_;
  if (impl.batch_depth > (impl.group_open ? 1 : 0))
    throw std::logic_error("settings: write_out_now() inside a batch of " + path_);
  // A group's writes so far go first, as one commit; the group goes on after it.
  if (impl.group_open) {
    impl.batch_depth = 0;
    try {
      impl.commit_batch();
    } catch (...) {
      impl.batch_depth = 1;
      throw;
    }
    impl.batch_depth = 1;
  }
  impl.write_out();
}

}  // namespace pf
