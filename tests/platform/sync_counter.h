// Counts the disk syncs SQLite asks for, split by the thread that asks, so the settings
// store's promise that a set on the frame thread does not sync can be checked rather than
// assumed. Wraps the default VFS while a SyncCounter lives; used by tests and benchmarks.
// It can also refuse every write as a full disk would.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace brindle_test {

class SyncCounter {
 public:
  // Counts syncs from now on; `frame_thread` is the thread whose syncs count as frame syncs.
  explicit SyncCounter(std::thread::id frame_thread = std::this_thread::get_id()) {
    frame_thread_ = frame_thread;
    frame_syncs_ = 0;
    other_syncs_ = 0;
    disk_full_ = false;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "brindle-sync-counter";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    methods_ = forwarding_methods();
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~SyncCounter() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  SyncCounter(const SyncCounter&) = delete;
  SyncCounter& operator=(const SyncCounter&) = delete;

  long frame_syncs() const { return frame_syncs_.load(); }
  long other_syncs() const { return other_syncs_.load(); }
  long syncs() const { return frame_syncs() + other_syncs(); }
  // From now on every write fails as on a disk with no space left.
  void set_disk_full(bool full) { disk_full_ = full; }

 private:
  // The real file's state follows this header in the same allocation.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = real_->xOpen(real_, name, file->real, flags, out);
    file->base.pMethods = file->real->pMethods ? &methods_ : nullptr;
    return rc;
  }

  // Every call goes on to the wrapped file; only xSync is counted.
  static sqlite3_io_methods forwarding_methods() {
    sqlite3_io_methods m{};
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* p) { return real(p)->pMethods->xClose(real(p)); };
    m.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 o) {
      return real(p)->pMethods->xRead(real(p), b, n, o);
    };
    m.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 o) {
      if (disk_full_) return SQLITE_FULL;
      return real(p)->pMethods->xWrite(real(p), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* p, sqlite3_int64 n) { return real(p)->pMethods->xTruncate(real(p), n); };
    m.xSync = [](sqlite3_file* p, int flags) {
      (std::this_thread::get_id() == frame_thread_ ? frame_syncs_ : other_syncs_)++;
      return real(p)->pMethods->xSync(real(p), flags);
    };
    m.xFileSize = [](sqlite3_file* p, sqlite3_int64* n) { return real(p)->pMethods->xFileSize(real(p), n); };
    m.xLock = [](sqlite3_file* p, int l) { return real(p)->pMethods->xLock(real(p), l); };
    m.xUnlock = [](sqlite3_file* p, int l) { return real(p)->pMethods->xUnlock(real(p), l); };
    m.xCheckReservedLock = [](sqlite3_file* p, int* r) {
      return real(p)->pMethods->xCheckReservedLock(real(p), r);
    };
    m.xFileControl = [](sqlite3_file* p, int op, void* a) {
      return real(p)->pMethods->xFileControl(real(p), op, a);
    };
    m.xSectorSize = [](sqlite3_file* p) { return real(p)->pMethods->xSectorSize(real(p)); };
    m.xDeviceCharacteristics = [](sqlite3_file* p) {
      return real(p)->pMethods->xDeviceCharacteristics(real(p));
    };
    m.xShmMap = [](sqlite3_file* p, int i, int sz, int ext, void volatile** pp) {
      return real(p)->pMethods->xShmMap(real(p), i, sz, ext, pp);
    };
    m.xShmLock = [](sqlite3_file* p, int o, int n, int fl) {
      return real(p)->pMethods->xShmLock(real(p), o, n, fl);
    };
    m.xShmBarrier = [](sqlite3_file* p) { real(p)->pMethods->xShmBarrier(real(p)); };
    m.xShmUnmap = [](sqlite3_file* p, int del) { return real(p)->pMethods->xShmUnmap(real(p), del); };
    m.xFetch = [](sqlite3_file* p, sqlite3_int64 o, int n, void** pp) {
      return real(p)->pMethods->xFetch(real(p), o, n, pp);
    };
    m.xUnfetch = [](sqlite3_file* p, sqlite3_int64 o, void* page) {
      return real(p)->pMethods->xUnfetch(real(p), o, page);
    };
    return m;
  }

  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
  static inline std::thread::id frame_thread_{};
  static inline std::atomic<long> frame_syncs_{0};
  static inline std::atomic<long> other_syncs_{0};
  static inline std::atomic<bool> disk_full_{false};
};

}  // namespace brindle_test
