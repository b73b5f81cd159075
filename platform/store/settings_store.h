// The persistent key-value store behind every saved setting: integers and texts by
// case-sensitive key. Every set is committed before it returns, or with its group (a frame's
// sets) at the group's end; write_out_now() also makes the data survive power loss. Main
// thread only.
//
// A key holds one value of one type; a set of either kind replaces it, type included. Reading
// a key as the other type answers as if it were absent (0, the given default, or ""), while
// has_key() and lookup() still see it. Keys and texts are stored byte for byte.
//
// Reads come from an in-memory copy and never touch the disk. Sets append to an SQLite
// write-ahead log without a disk sync; once the log passes kLogLimitBytes a background thread
// copies it into the database and rewinds it, so sets do not wait on a disk sync
// (bench/bench_settings_store.cpp counts the syncs a setting thread asks for). Only a burst
// that outruns it to kLogHoldBytes has the set that gets there copy the log itself, so the
// log stays within about twice its limit.
//
// What survives what (docs/durability.md): a set, delete or batch that returned survives the
// process being killed, unless a group holds it, which it then survives once the group ended;
// after write_out_now() (also on pause and quit) it survives power loss too; a batch or group
// is all or nothing under both. A set that leaves a key as it is writes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>
#include <string_view>

namespace pf {

class SettingsStore {
 public:
  // Where log lines go (a moved-aside damaged file is reported through it); standard error
  // when empty. Called on the thread that owns the store.
  using LogFn = std::function<void(const std::string&)>;

  // Log length past which a background checkpoint starts.
  static constexpr int64_t kLogLimitBytes = 4 * 1024 * 1024;
  // Log length at which a set waits for the log to be copied and rewound, should a burst of
  // sets outrun the background checkpoint.
  static constexpr int64_t kLogHoldBytes = kLogLimitBytes * 3 / 2;

  // Opens (or creates) the database file and any missing folders, writing nothing until the
  // file is known to be a store (and nothing at all when its log is already under way). A
  // damaged file (not a database, failing its integrity check, or a `settings` that is not
  // the store's table) is renamed, untouched, to "<path>.damaged-<n>" and a fresh one is
  // started; a log file SQLite cannot read is copied to "<path>.damaged-<n>-wal" first, and so
  // is a log damaged part way (SQLite keeps the commits before the damage and drops the rest,
  // which the copy still holds). Each time `log` gets one line naming the files. Waits up to
  // 5 s for a lock another program holds. Throws StoreError, naming the cause, when the folder
  // or file cannot be created or written at all. `sync_every_set` exists for the benchmark that compares against a disk
  // sync per set.
  explicit SettingsStore(std::string path, LogFn log = {}, bool sync_every_set = false);
  ~SettingsStore();  // checkpoints and closes
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  int get_int(std::string_view key) const;                     // 0 when absent or text
  int get_int(std::string_view key, int default_value) const;  // default when absent
  // Sets and deletes throw StoreError when the disk refuses the write; the value is then unchanged.
  void set_int(std::string_view key, int value);
  std::string get_string(std::string_view key) const;  // "" when absent or integer
  void set_string(std::string_view key, std::string_view value);
  bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  // Adds to a saved integer, saturating at the 32-bit limits; returns the stored result.
  int add_int(std::string_view key, int64_t delta);

  // Runs `writes` and commits every set and delete it made on this store as one transaction:
  // after a kill or power loss the file holds all of them or none. Reads inside `writes` see
  // the batch's own writes; the values kept in memory change only once the commit succeeded.
  // A batch inside a batch joins it (committed or dropped with the outermost one). When
  // `writes` throws, nothing of the batch is kept (an outer batch keeps what it held) and the
  // exception goes on; when the commit fails, StoreError, and every value is as before the batch.
  void batch(const std::function<void()>& writes);

  // A group: every set and delete from begin_group() to end_group() is committed at the end
  // as one transaction, as in a batch, and reads see them meanwhile. The engine groups each
  // frame's writes, so a frame that saves many keys pays for one commit. A batch inside the
  // group joins it once its body returns (a body that throws takes back only its own
  // writes); a write-out inside it commits the group's writes so far first. end_group()
  // throws StoreError when the commit fails, every value then as before the group. Neither may
  // be called inside a batch, and groups do not nest (std::logic_error).
  void begin_group();
  void end_group();

  // Durable against power loss: checkpoint with a full sync, when anything was set or deleted
  // since the last write-out. Also used on pause and quit. Throws StoreError when it fails,
  // and std::logic_error inside a batch (whose writes are not committed yet).
  void write_out_now();

  // What the driver's `prefs get` prints: integer, text, or nothing when absent.
  struct Entry {
    bool is_text = false;
    int int_value = 0;
    std::string text_value;
  };
  std::optional<Entry> lookup(std::string_view key) const;

  const std::string& path() const { return path_; }

 private:
  struct Impl;  // the SQLite connection, statements, cache and checkpoint thread
  std::unique_ptr<Impl> impl_;
  std::string path_;
};

// Saturating 32-bit arithmetic for saved values.
int saturate_add(int a, int64_t b);

struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace pf
