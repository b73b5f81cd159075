// The ghost file: the shots of one recording, in the data folder's "Ghost".
//
// Layout (little-endian):
//   magic "BGHO", u16 version, u8 field count, per field: u8 name length, name, u8 type
//   (1 = 32-bit float); u32 shot count; the shots, each its fields in header order;
//   u32 CRC-32 of every byte before it.
// The reader maps fields by name, so a missing position reads as zero and a missing rotation
// as the identity; unknown fields are skipped. With today's eight fields a shot is 32 bytes.
//
// The bytes go through the platform's files (platform/system/files.h): saving replaces the
// ghost atomically ("Ghost.tmp" beside it, synced, renamed over, the folder synced), so a kill
// or a power cut mid-save leaves the old ghost or the new one, never a torn file; a link at
// the temporary name or a read-only ghost refuses the save and keeps the old one. Loading
// reads at most the largest file the shot cap allows, then checks the length, the schema, the
// count against kMaxShots and the checksum before it hands back a single shot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "riders/ghost.h"

namespace ghost_file {

inline constexpr uint16_t kVersion = 1;
// An hour of recording at 50 physics steps a second; longer claims are damage.
inline constexpr uint32_t kMaxShots = 180000;

// The file's bytes for `shots`, appended to `out` (cleared first).
void encode(const std::vector<GhostShot>& shots, std::vector<uint8_t>& out);
// Fills `out` from a whole file; on failure returns false with the reason in `why` and leaves
// `out` untouched.
bool decode(std::span<const uint8_t> bytes, std::vector<GhostShot>& out, std::string& why);

enum class Load { ok, missing, damaged };
// Reads the file at `path` into `out` (untouched unless ok); `why` says what was wrong.
Load load(const std::string& path, std::vector<GhostShot>& out, std::string& why);
// Writes atomically and durably (disk syncs: off the frame thread); false, old file kept, with
// the reason in `why` when the disk or the folder refuses.
bool save(const std::string& path, const std::vector<GhostShot>& shots, std::string& why);

uint32_t crc32(std::span<const uint8_t> bytes);

}  // namespace ghost_file
