// A wrapper around SQLite's default file layer for tests and benchmarks: every call goes on to
// the real file, and a listener sees each write, truncation, sync and deletion first, by file
// name and thread, and may refuse it with an SQLite error code. Installed as the default while
// a VfsShim lives (one at a time); files keep the layer they were opened with, so install it
// before opening the store.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>

namespace brindle_test {

// What a shim's owner wants to see; each answer is SQLITE_OK to let the call through, or the
// error the call returns instead. Called on whatever thread SQLite calls from.
struct FileListener {
  virtual ~FileListener() = default;
  virtual int on_write(const char* /*file*/, const void* /*data*/, int /*bytes*/, int64_t /*offset*/) {
    return SQLITE_OK;
  }
  virtual int on_truncate(const char* /*file*/, int64_t /*size*/) { return SQLITE_OK; }
  // `skip` set to true: the sync is answered as done without reaching the disk.
  virtual int on_sync(const char* /*file*/, bool* /*skip*/) { return SQLITE_OK; }
  virtual void on_delete(const char* /*file*/) {}
};

class VfsShim {
 public:
  explicit VfsShim(FileListener& listener) {
    // The wrapped layer and the listener are one per process.
    if (listener_) throw std::logic_error("a second VfsShim while one is installed");
    listener_ = &listener;
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "brindle-test-shim";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &open;
    vfs_.xDelete = &remove;
    methods_ = forwarding_methods();
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~VfsShim() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    listener_ = nullptr;
  }
  VfsShim(const VfsShim&) = delete;
  VfsShim& operator=(const VfsShim&) = delete;

 private:
  // The real file's state follows this header in the same allocation. SQLite keeps the name
  // it opened a file by alive until the file is closed.
  struct File {
    sqlite3_file base;
    sqlite3_file* real;
    const char* name;
  };
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static const char* name(sqlite3_file* f) { return reinterpret_cast<File*>(f)->name; }

  static int open(sqlite3_vfs*, const char* file_name, sqlite3_file* f, int flags, int* out) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->name = file_name ? file_name : "";
    int rc = real_->xOpen(real_, file_name, file->real, flags, out);
    file->base.pMethods = file->real->pMethods ? &methods_ : nullptr;
    return rc;
  }

  static int remove(sqlite3_vfs*, const char* file_name, int sync_dir) {
    listener_->on_delete(file_name);
    return real_->xDelete(real_, file_name, sync_dir);
  }

  static sqlite3_io_methods forwarding_methods() {
    sqlite3_io_methods m{};
    m.iVersion = 3;
    m.xClose = [](sqlite3_file* p) { return real(p)->pMethods->xClose(real(p)); };
    m.xRead = [](sqlite3_file* p, void* b, int n, sqlite3_int64 o) {
      return real(p)->pMethods->xRead(real(p), b, n, o);
    };
    m.xWrite = [](sqlite3_file* p, const void* b, int n, sqlite3_int64 o) {
      if (int rc = listener_->on_write(name(p), b, n, o)) return rc;
      return real(p)->pMethods->xWrite(real(p), b, n, o);
    };
    m.xTruncate = [](sqlite3_file* p, sqlite3_int64 n) {
      if (int rc = listener_->on_truncate(name(p), n)) return rc;
      return real(p)->pMethods->xTruncate(real(p), n);
    };
    m.xSync = [](sqlite3_file* p, int flags) {
      bool skip = false;
      if (int rc = listener_->on_sync(name(p), &skip)) return rc;
      return skip ? SQLITE_OK : real(p)->pMethods->xSync(real(p), flags);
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

  static inline FileListener* listener_ = nullptr;
  static inline sqlite3_vfs* real_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
};

}  // namespace brindle_test
