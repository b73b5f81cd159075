// What the settings store and the platform's file replacement (platform/system/files.h, the
// ghost) do to their files, recorded call by call, and the files as a crash would leave them
// after any part of it. Crash tests record a run once and then open every
// state a kill or a power cut could leave, instead of hoping to land a kill at the right time.
//
// A kill leaves every write made before it (the operating system holds them). A power cut
// keeps what a file's last sync covers; the writes and truncations after it may each have
// reached the disk or not, in any mix, across files (POSIX orders nothing between syncs). A
// write is taken as whole (SQLite's log frames carry checksums for torn ones), and a file's
// existence as lasting (the store syncs its folder at a write-out). A rename lasts once the
// folder is synced after it (a sync of "."); before that a power cut may undo it.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "tests/platform/vfs_shim.h"

namespace brindle_test {

struct FileOp {
  enum Kind { write, truncate, sync, remove, mark, rename };
  Kind kind;
  std::string file;    // name within the recorded folder ("." for the folder); rename: from
  int64_t offset = 0;  // write: where; truncate: the new size
  std::string bytes;   // write: what
  int step = 0;        // mark: the test's step that had returned
  bool durable = false;  // mark: the store said that step's values survive power loss
  std::string to{};      // rename: the new name
};

// File name -> contents.
using Files = std::map<std::string, std::string>;

// Records the calls on files in one folder (the log's shared-memory index is not among them:
// it is rebuilt after a crash), the store's and the platform's file replacement's in one
// sequence. Install before opening the store.
class FileOpRecorder : FileListener, pf::files::Watcher {
 public:
  explicit FileOpRecorder(std::filesystem::path folder) : folder_(std::move(folder)) { pf::files::watch(this); }
  ~FileOpRecorder() override { pf::files::watch(nullptr); }

  // From now on: records, starting from the folder's files as they are now.
  void start() {
    std::lock_guard lock(mutex_);
    initial_.clear();
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.ends_with("-shm")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      initial_[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ops_.clear();
    recording_ = true;
  }
  void stop() {
    std::lock_guard lock(mutex_);
    recording_ = false;
  }
  // The test's note that `step` returned; `durable`: the store promised it survives power loss.
  void mark(int step, bool durable = false) {
    std::lock_guard lock(mutex_);
    if (recording_) ops_.push_back(FileOp{FileOp::mark, {}, 0, {}, step, durable});
  }
  // From now on the `n`-th write, truncation or sync (from 1) and every one after it fail with
  // `rc`, as a disk that gave up would; 0: none fails.
  void fail_from(long n, int rc) {
    std::lock_guard lock(mutex_);
    calls_ = 0;
    fail_from_ = n;
    fail_rc_ = rc;
  }
  long calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  const Files& initial() const { return initial_; }
  const std::vector<FileOp>& ops() const { return ops_; }

 private:
  // The name within the folder, or empty for another folder's file.
  std::string local(const char* file) const {
    if (folder_.string() == file) return ".";
    const std::string prefix = folder_.string() + "/";
    return std::strncmp(file, prefix.c_str(), prefix.size()) == 0 ? std::string(file + prefix.size()) : "";
  }
  // Counts the call and tells whether it fails; records it otherwise.
  int note(FileOp op) {
    std::lock_guard lock(mutex_);
    ++calls_;
    if (fail_from_ > 0 && calls_ >= fail_from_) return fail_rc_;
    if (recording_) ops_.push_back(std::move(op));
    return SQLITE_OK;
  }
  int on_write(const char* file, const void* data, int bytes, int64_t offset) override {
    std::string name = local(file);
    if (name.empty()) return SQLITE_OK;
    return note(FileOp{FileOp::write, name, offset, std::string(static_cast<const char*>(data), bytes)});
  }
  int on_truncate(const char* file, int64_t size) override {
    std::string name = local(file);
    return name.empty() ? SQLITE_OK : note(FileOp{FileOp::truncate, name, size, {}});
  }
  int on_sync(const char* file, bool*) override {
    std::string name = local(file);
    return name.empty() ? SQLITE_OK : note(FileOp{FileOp::sync, name, 0, {}});
  }
  void on_delete(const char* file) override {
    std::string name = local(file);
    std::lock_guard lock(mutex_);
    if (!name.empty() && recording_) ops_.push_back(FileOp{FileOp::remove, name, 0, {}});
  }

  // The platform's file replacement; a refusal is an I/O error there.
  int noted(const std::string& path, FileOp op) {
    op.file = local(path.c_str());
    return op.file.empty() || note(std::move(op)) == SQLITE_OK ? 0 : EIO;
  }
  int on_remove(const std::string& path) override {
    on_delete(path.c_str());
    return 0;
  }
  int on_create(const std::string& path) override { return noted(path, FileOp{FileOp::truncate, {}, 0, {}}); }
  int on_write(const std::string& path, int64_t offset, std::span<const uint8_t> bytes) override {
    return noted(path, FileOp{FileOp::write, {}, offset, std::string(bytes.begin(), bytes.end())});
  }
  int on_sync(const std::string& path, bool*) override { return noted(path, FileOp{FileOp::sync, {}, 0, {}}); }
  int on_rename(const std::string& from, const std::string& to) override {
    FileOp op{FileOp::rename, {}, 0, {}};
    op.to = local(to.c_str());
    return noted(from, std::move(op));
  }

  std::filesystem::path folder_;
  mutable std::mutex mutex_;  // the store's checkpoint thread writes too
  bool recording_ = false;
  Files initial_;
  std::vector<FileOp> ops_;
  long calls_ = 0, fail_from_ = 0;
  int fail_rc_ = SQLITE_IOERR;
  VfsShim shim_{*this};  // last: installed once the rest exists
};

// `files` after those of ops[0, end) for which `kept(i)` holds (marks and syncs change nothing).
inline Files replay(Files files, const std::vector<FileOp>& ops, size_t end,
                    const std::function<bool(size_t)>& kept) {
  for (size_t i = 0; i < end; ++i) {
    const FileOp& op = ops[i];
    if (op.kind == FileOp::mark || op.kind == FileOp::sync || !kept(i)) continue;
    if (op.kind == FileOp::remove) {
      files.erase(op.file);
      continue;
    }
    if (op.kind == FileOp::rename) {
      auto from = files.find(op.file);
      if (from == files.end()) continue;
      files[op.to] = std::move(from->second);
      files.erase(op.file);
      continue;
    }
    std::string& bytes = files[op.file];
    const auto at = static_cast<size_t>(op.offset);
    if (op.kind == FileOp::truncate) {
      bytes.resize(at);
    } else {
      if (bytes.size() < at + op.bytes.size()) bytes.resize(at + op.bytes.size());
      std::copy(op.bytes.begin(), op.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
  }
  return files;
}

// The writes and truncations among ops[0, end) that no later sync of their file (before
// `end`) covers, and the renames no later sync of the folder covers: what a power cut at `end`
// may or may not have kept. Deletions are kept.
inline std::vector<size_t> unsynced(const std::vector<FileOp>& ops, size_t end) {
  std::map<std::string, size_t> last_sync;
  for (size_t i = 0; i < end; ++i)
    if (ops[i].kind == FileOp::sync) last_sync[ops[i].file] = i;
  std::vector<size_t> open;
  for (size_t i = 0; i < end; ++i) {
    if (ops[i].kind != FileOp::write && ops[i].kind != FileOp::truncate && ops[i].kind != FileOp::rename) continue;
    auto it = last_sync.find(ops[i].kind == FileOp::rename ? std::string(".") : ops[i].file);
    if (it == last_sync.end() || it->second < i) open.push_back(i);
  }
  return open;
}

// Replaces the folder's files with `files`.
inline void lay_out(const std::filesystem::path& folder, const Files& files) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : files) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
}

// Answers every sync as done without reaching the disk: opening hundreds of crash states
// needs none of them to be durable.
class NoSyncs : FileListener, pf::files::Watcher {
 public:
  NoSyncs() { pf::files::watch(this); }
  ~NoSyncs() override { pf::files::watch(nullptr); }

 private:
  int on_sync(const char*, bool* skip) override {
    *skip = true;
    return SQLITE_OK;
  }
  int on_sync(const std::string&, bool* skip) override {
    *skip = true;
    return 0;
  }
  VfsShim shim_{*this};
};

}  // namespace brindle_test
