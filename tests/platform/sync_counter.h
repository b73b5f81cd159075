// Counts the disk syncs SQLite asks for, split by the thread that asks, so the settings
// store's promise that a set on the frame thread does not sync can be checked rather than
// assumed. Wraps the default VFS while a SyncCounter lives; used by tests and benchmarks.
// It can also refuse every write as a full disk would.
#pragma once

#include <atomic>
#include <thread>

#include "tests/platform/vfs_shim.h"

namespace brindle_test {

class SyncCounter : FileListener {
 public:
  // Counts syncs from now on; `frame_thread` is the thread whose syncs count as frame syncs.
  explicit SyncCounter(std::thread::id frame_thread = std::this_thread::get_id())
      : frame_thread_(frame_thread) {}

  long frame_syncs() const { return frame_syncs_.load(); }
  long other_syncs() const { return other_syncs_.load(); }
  long syncs() const { return frame_syncs() + other_syncs(); }
  // From now on every write fails as on a disk with no space left.
  void set_disk_full(bool full) { disk_full_ = full; }

 private:
  int on_write(const char*, const void*, int, int64_t) override { return disk_full_ ? SQLITE_FULL : SQLITE_OK; }
  int on_sync(const char*, bool*) override {
    (std::this_thread::get_id() == frame_thread_ ? frame_syncs_ : other_syncs_)++;
    return SQLITE_OK;
  }

  const std::thread::id frame_thread_;
  std::atomic<long> frame_syncs_{0};
  std::atomic<long> other_syncs_{0};
  std::atomic<bool> disk_full_{false};
  VfsShim shim_{*this};  // last: installed once the counters exist, removed before they go
};

}  // namespace brindle_test
