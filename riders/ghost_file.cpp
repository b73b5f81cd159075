#include "riders/ghost_file.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/system/files.h"

namespace ghost_file {
namespace {

constexpr std::array<uint8_t, 4> kMagic = {'B', 'G', 'H', 'O'};
constexpr uint8_t kFloat32 = 1;
// Bounds the target array in decode() and also enters the size cap in load().
constexpr size_t kMaxFields = 32;

// The fields a shot is written with, in this order.
constexpr std::array<const char*, 8> kFieldNames = {"timeMark",   "_posMark.x", "_posMark.y", "_posMark.z",
                                                    "_rotMark.w", "_rotMark.x", "_rotMark.y", "_rotMark.z"};

// Maps an index in kFieldNames to the member it names; the cases must stay in that table's order.
float* slot(GhostShot& s, int field) {
  switch (field) {
    case 0: return &s.timeMark;
    case 1: return &s._posMark.x;
    case 2: return &s._posMark.y;
    case 3: return &s._posMark.z;
    case 4: return &s._rotMark.w;
    case 5: return &s._rotMark.x;
    case 6: return &s._rotMark.y;
    case 7: return &s._rotMark.z;
    default: return nullptr;
  }
}

// Slicing-by-8 CRC-32 (the zlib polynomial): a ten-minute ghost checks in well under a
// millisecond.
struct CrcTables {
  // t[k][i] is the effect of byte i on the CRC once k further zero bytes have followed it.
  uint32_t t[8][256];
  CrcTables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // Bits leave at the low end, and the polynomial is mixed in when a 1 drops out. For i = 128
      // seven shifts give 1 and the eighth gives 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
      for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
};
const CrcTables kCrc;

// Writes byte by byte, so the order does not depend on the host and p needs no alignment:
// 0x01020304 becomes 04 03 02 01.
void put_u32_at(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}
uint32_t get_u32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Reads forward through the bytes; every read checks what is left.
struct Reader {
  std::span<const uint8_t> b;
  size_t at = 0;
  bool take(size_t n, const uint8_t*& p) {
    // Compares with what is left instead of adding n to the position, so nothing can overflow; at
    // never passes the size, so the subtraction cannot wrap. A failed take moves nothing.
    if (b.size() - at < n) return false;
    p = b.data() + at;
    at += n;
    return true;
  }
  bool u8(uint8_t& v) {
    const uint8_t* p;
    if (!take(1, p)) return false;
    v = p[0];
    return true;
  }
  bool u16(uint16_t& v) {
    const uint8_t* p;
    if (!take(2, p)) return false;
    v = static_cast<uint16_t>(p[0] | p[1] << 8);
    return true;
  }
  bool u32(uint32_t& v) {
    const uint8_t* p;
    if (!take(4, p)) return false;
    v = get_u32(p);
    return true;
  }
};

}  // namespace

uint32_t crc32(std::span<const uint8_t> bytes) {
  // Starts inverted and is inverted again at the end, as zlib does; empty input therefore gives 0.
  uint32_t c = 0xFFFFFFFFu;
  const uint8_t* p = bytes.data();
  size_t n = bytes.size();
  const auto& t = kCrc.t;
  while (n >= 8) {
    // The running CRC folds into the first four bytes only. The first byte has seven more after it
    // and so uses t[7]; the eighth uses t[0].
    uint32_t lo = c ^ get_u32(p);
    uint32_t hi = get_u32(p + 4);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void encode(const std::vector<GhostShot>& shots, std::vector<uint8_t>& out) {
  // Magic, version, field count and shot count take 11 bytes, and each field adds its name plus
  // two. Today's names make 105, so two shots need 105 + 64 + 4 = 173 bytes. The writes below are
  // unchecked and rely on this sum.
  size_t header = kMagic.size() + 2 + 1 + 4;
  for (const char* name : kFieldNames) header += 1 + std::strlen(name) + 1;
  out.resize(header + shots.size() * kFieldNames.size() * 4 + 4);
  uint8_t* p = out.data();
  std::memcpy(p, kMagic.data(), kMagic.size());
  p += kMagic.size();
  *p++ = static_cast<uint8_t>(kVersion);
  *p++ = static_cast<uint8_t>(kVersion >> 8);
  *p++ = static_cast<uint8_t>(kFieldNames.size());
  for (const char* name : kFieldNames) {
    size_t len = std::strlen(name);
    *p++ = static_cast<uint8_t>(len);
    std::memcpy(p, name, len);
    p += len;
    *p++ = kFloat32;
  }
  put_u32_at(p, static_cast<uint32_t>(shots.size()));
  p += 4;
  for (const GhostShot& s : shots) {
    const float values[8] = {s.timeMark,    s._posMark.x, s._posMark.y, s._posMark.z,
                             s._rotMark.w, s._rotMark.x, s._rotMark.y, s._rotMark.z};
    for (float v : values) {
      put_u32_at(p, std::bit_cast<uint32_t>(v));
      p += 4;
    }
  }
  put_u32_at(p, crc32({out.data(), out.size() - 4}));
}

bool decode(std::span<const uint8_t> bytes, std::vector<GhostShot>& out, std::string& why) {
  Reader r{bytes};
  const uint8_t* magic;
  uint16_t version;
  uint8_t fields;
  if (!r.take(kMagic.size(), magic) || std::memcmp(magic, kMagic.data(), kMagic.size()) != 0) {
    why = bytes.empty() ? "empty file" : "not a ghost file";
    return false;
  }
  if (!r.u16(version)) return why = "truncated header", false;
  if (version != kVersion) return why = "version " + std::to_string(version) + " not supported", false;
  // Must precede the loop, which writes one target entry per field.
  if (!r.u8(fields) || fields == 0 || fields > kMaxFields) return why = "bad field list", false;
  // Where each stored field goes in a shot (-1: not ours, skipped).
  int target[kMaxFields];
  for (int f = 0; f < fields; ++f) {
    uint8_t len, type;
    const uint8_t* name;
    if (!r.u8(len) || !r.take(len, name) || !r.u8(type)) return why = "truncated header", false;
    if (type != kFloat32) return why = "unknown field type", false;
    // If a name occurs twice, both columns go to the same slot and the later one wins.
    target[f] = -1;
    for (size_t k = 0; k < kFieldNames.size(); ++k)
      if (std::strlen(kFieldNames[k]) == len && std::memcmp(kFieldNames[k], name, len) == 0)
        target[f] = static_cast<int>(k);
  }
  uint32_t count;
  if (!r.u32(count)) return why = "truncated header", false;
  // Checked before the count sizes an allocation.
  if (count > kMaxShots) return why = "shot count " + std::to_string(count) + " over the limit", false;
  size_t record = size_t{fields} * 4;
  size_t body = size_t{count} * record;
  // Demands an exact fit: eight fields and two shots leave 64 + 4 bytes. The raw reads of the
  // checksum and the shots below depend on it.
  if (bytes.size() - r.at != body + 4) return why = "length does not match the shot count", false;
  if (crc32({bytes.data(), bytes.size() - 4}) != get_u32(bytes.data() + bytes.size() - 4))
    return why = "checksum mismatch", false;

  std::vector<GhostShot> shots(count);  // absent fields keep zero and the identity
  const uint8_t* p = bytes.data() + r.at;
  // p advances past skipped fields too, which keeps the later columns aligned.
  for (GhostShot& s : shots)
    for (int f = 0; f < fields; ++f, p += 4)
      if (float* v = target[f] >= 0 ? slot(s, target[f]) : nullptr) *v = std::bit_cast<float>(get_u32(p));
  out = std::move(shots);
  return true;
}

Load load(const std::string& path, std::vector<GhostShot>& out, std::string& why) {
  // Never read more than the biggest file the cap allows.
  constexpr size_t kLargest = 4096 + size_t{kMaxShots} * kMaxFields * 4;
  std::vector<uint8_t> bytes;
  switch (pf::files::read_whole(path, kLargest, bytes, why)) {
    case pf::files::Read::ok: break;
    case pf::files::Read::absent: return Load::missing;
    case pf::files::Read::unreadable: return Load::damaged;
  }
  return decode(bytes, out, why) ? Load::ok : Load::damaged;
}

bool save(const std::string& path, const std::vector<GhostShot>& shots, std::string& why) {
  std::vector<uint8_t> bytes;
  encode(shots, bytes);
  return pf::files::replace(path, bytes, why);
}

}  // namespace ghost_file
