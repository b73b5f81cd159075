// Whole files of the data folder: read one at once, or replace one so that whoever reads it
// sees the old bytes or the new ones, never a torn file, even after a power cut. The game
// keeps no file open and touches the disk only through these, so a port swaps this one back
// end (POSIX here).
//
//   std::vector<uint8_t> bytes;
//   switch (pf::files::read_whole(path, kLargest, bytes, why)) { ... }
//   if (!pf::files::replace(path, bytes, why)) engine().log("... not saved: " + why);
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pf::files {

enum class Read {
  ok,
  absent,      // no file at the path
  unreadable,  // there is one, but it could not be read whole, or it holds more than the cap
};

// The bytes of the file at `path` into `out` (empty unless ok). A file larger than `cap` is
// refused as soon as more than `cap` bytes are in, so a huge one costs no more than that.
// `why` says what was wrong when unreadable: the system's reason when it cannot be opened,
// "read error", or "file too large".
Read read_whole(const std::string& path, size_t cap, std::vector<uint8_t>& out, std::string& why);

// Writes `bytes` to a new file `path` + ".tmp" beside it, syncs it, renames it over `path` and
// syncs the folder: once it returns true the new bytes survive a power cut, and a kill or a
// power cut at any moment before leaves the old file or the new one. The temporary file is
// created afresh (never opened through a link); a regular one left by an earlier attempt is
// removed first. Takes disk syncs, so call it off the frame thread.
// False, with the reason in `why`, and `path` as it was, when:
//   - the file at `path` is read-only (its owner may not write it): it is kept, not replaced;
//   - something other than a regular file (a link, a folder) stands at the temporary name: it
//     is left as it is, and nothing is written through it;
//   - the disk refuses a call (the system's reason, or "short write"); a temporary file this
//     call created is removed.
// False after the rename only when the folder cannot be synced: `path` then holds the new
// bytes, which may not survive a power cut.
bool replace(const std::string& path, std::span<const uint8_t> bytes, std::string& why);

// What `replace` does to the disk, call by call, for the crash tests: each call is told first,
// on the thread making it, and answers 0 to let it through or an errno it fails with instead.
struct Watcher {
  virtual ~Watcher() = default;
  virtual int on_remove(const std::string& /*path*/) { return 0; }
  virtual int on_create(const std::string& /*path*/) { return 0; }  // a new, empty file
  virtual int on_write(const std::string& /*path*/, int64_t /*offset*/, std::span<const uint8_t> /*bytes*/) {
    return 0;
  }
  // A file's or a folder's sync; `skip` set to true: answered as done without the disk.
  virtual int on_sync(const std::string& /*path*/, bool* /*skip*/) { return 0; }
  virtual int on_rename(const std::string& /*from*/, const std::string& /*to*/) { return 0; }
};
// Installs `w` (null: none); one at a time, installed while no file is being replaced.
void watch(Watcher* w);

// Where the data folder is a copy in memory of storage kept elsewhere (the browser's
// IndexedDB), the port sets what copies the folder's changes back there: the settings store
// calls changed() after each commit and write-out, `replace` after each file it puts in
// place. Natively none is set and changed() does nothing.
void on_changed(void (*copy_back)());
void changed();

}  // namespace pf::files
