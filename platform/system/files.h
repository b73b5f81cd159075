// Whole files of the data folder: read one at once, or replace one so that whoever reads it
// sees the old bytes or the new ones, never a torn file. The game keeps no file open and
// touches the disk only through these, so a port swaps this one back end (POSIX here).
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

// Writes `bytes` to `path` + ".tmp" beside it and renames that over `path`, so a process
// killed mid-write leaves the old file or the new one. A temporary file left by an earlier
// attempt is overwritten; a link there is followed, as opening any file by name is. No disk
// sync: a power cut may lose the newest write, so keep only what may be lost this way.
// False, with the system's reason in `why` (or "short write"), when the disk refuses: `path`
// keeps what it held, and a temporary file this call wrote to is removed.
bool replace(const std::string& path, std::span<const uint8_t> bytes, std::string& why);

}  // namespace pf::files
