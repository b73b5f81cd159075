#include "platform/system/files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::files {

Read read_whole(const std::string& path, size_t cap, std::vector<uint8_t>& out, std::string& why) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (errno == ENOENT) return Read::absent;
    why = std::strerror(errno);
    return Read::unreadable;
  }
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    out.insert(out.end(), chunk, chunk + n);
    if (out.size() > cap) break;
  }
  bool read_error = std::ferror(f);
  std::fclose(f);
  if (!read_error && out.size() <= cap) return Read::ok;
  why = read_error ? "read error" : "file too large";
  out.clear();
  return Read::unreadable;
}

namespace {

std::atomic<Watcher*> watcher{nullptr};

// The watcher's answer for a call about to be made: 0, or the errno it fails with.
template <class F>
int ask(F&& f) {
  Watcher* w = watcher.load(std::memory_order_acquire);
  return w ? f(*w) : 0;
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string& why, int err) {
  why = std::strerror(err);
  return false;
}

// fsync of an open file, as the watcher lets it.
int sync_fd(int fd, const std::string& path) {
  bool skip = false;
  if (int err = ask([&](Watcher& w) { return w.on_sync(path, &skip); })) return err;
  if (skip) return 0;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// Writes all of `bytes` to the new file; 0 or the errno (-1: the disk took nothing more).
int write_all(int fd, const std::string& path, std::span<const uint8_t> bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const auto rest = bytes.subspan(done);
    if (int err = ask([&](Watcher& w) { return w.on_write(path, static_cast<int64_t>(done), rest); })) return err;
    ssize_t n = ::write(fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return -1;
    done += static_cast<size_t>(n);
  }
  return 0;
}

// The new file at `tmp`, synced; false with `why` (and no file left) when the disk refuses.
bool write_synced(const std::string& tmp, std::span<const uint8_t> bytes, std::string& why) {
  if (int err = ask([&](Watcher& w) { return w.on_create(tmp); })) return fail(why, err);
  // Exclusive and not through a link: whatever stands at the name now was put there since the
  // check, and is not ours to open.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(why, errno);
  int err = write_all(fd, tmp, bytes);
  if (err == 0) err = sync_fd(fd, tmp);
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return true;
  ::unlink(tmp.c_str());
  why = err < 0 ? "short write" : std::strerror(err);
  return false;
}

}  // namespace

void watch(Watcher* w) { watcher.store(w, std::memory_order_release); }

namespace {
std::atomic<void (*)()> copy_back_fn{nullptr};
}  // namespace

void on_changed(void (*copy_back)()) { copy_back_fn.store(copy_back, std::memory_order_release); }

void changed() {
  if (auto fn = copy_back_fn.load(std::memory_order_acquire)) fn();
}

bool replace(const std::string& path, std::span<const uint8_t> bytes, std::string& why) {
  const std::string tmp = path + ".tmp";
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
    return why = base_name(path) + " is read-only, kept as it is", false;
  if (::lstat(tmp.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return why = base_name(tmp) + " is not a regular file, left as it is", false;
    // A temporary file a killed save left behind.
    if (int err = ask([&](Watcher& w) { return w.on_remove(tmp); })) return fail(why, err);
    if (::unlink(tmp.c_str()) != 0) return fail(why, errno);
  }
  if (!write_synced(tmp, bytes, why)) return false;
  int err = ask([&](Watcher& w) { return w.on_rename(tmp, path); });
  if (err == 0 && std::rename(tmp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    return fail(why, err);
  }
  // The rename lasts only once the folder's entry is on the disk.
  const std::string folder = folder_of(path);
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  err = dir < 0 ? errno : sync_fd(dir, folder);
  if (dir >= 0) ::close(dir);
  if (err != 0) return why = "replaced, but the folder was not synced: " + std::string(std::strerror(err)), false;
  changed();
  return true;
}

}  // namespace pf::files
