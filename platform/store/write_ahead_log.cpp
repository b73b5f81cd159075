#include "platform/store/write_ahead_log.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace pf {

namespace {

// The layout SQLite documents for its log: a 32-byte header, then frames of a 24-byte header
// and one page each, every frame checksummed together with all before it.
constexpr uint32_t kMagicLittle = 0x377f0682, kMagicBig = 0x377f0683;
constexpr uint32_t kVersion = 3007000;
constexpr size_t kHeaderBytes = 32, kFrameHeaderBytes = 24;

uint32_t be32(const unsigned char* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}
uint32_t le32(const unsigned char* p) {
  return uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]};
}

// SQLite's running checksum over pairs of 32-bit words, in the byte order the magic names.
// Unsigned arithmetic: the sums wrap by design.
void checksum(bool big_endian, const unsigned char* data, size_t bytes, uint32_t sum[2]) {
  for (size_t i = 0; i + 8 <= bytes; i += 8) {
    sum[0] += (big_endian ? be32(data + i) : le32(data + i)) + sum[1];
    sum[1] += (big_endian ? be32(data + i + 4) : le32(data + i + 4)) + sum[0];
  }
}

}  // namespace

WriteAheadLog read_write_ahead_log(const std::string& path) {
  WriteAheadLog log;
  std::ifstream in(path, std::ios::binary);
  if (!in) return log;
  std::array<unsigned char, kHeaderBytes> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  const auto got = static_cast<size_t>(in.gcount());
  if (got == 0) return log;

  const uint32_t magic = be32(header.data());
  const uint32_t page_size = be32(header.data() + 8);
  const bool big_endian = (magic & 1) != 0;
  uint32_t sum[2] = {0, 0};
  if (got == kHeaderBytes) checksum(big_endian, header.data(), 24, sum);
  if (got < kHeaderBytes || (magic != kMagicLittle && magic != kMagicBig) ||
      be32(header.data() + 4) != kVersion || page_size < 512 || page_size > 65536 ||
      (page_size & (page_size - 1)) != 0 || sum[0] != be32(header.data() + 24) ||
      sum[1] != be32(header.data() + 28)) {
    log.damaged = true;
    return log;
  }

  // Frames count while their salt matches the header's and the checksum chain holds; as in
  // SQLite, only those up to the last commit are part of the log.
  std::vector<unsigned char> frame(kFrameHeaderBytes + page_size);
  int frames = 0;
  const auto frame_bytes = static_cast<std::streamsize>(frame.size());
  while (log.commits < 2 && in.read(reinterpret_cast<char*>(frame.data()), frame_bytes)) {
    const uint32_t page = be32(frame.data());
    if (page == 0 || std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0) break;
    checksum(big_endian, frame.data(), 8, sum);
    checksum(big_endian, frame.data() + kFrameHeaderBytes, page_size, sum);
    if (sum[0] != be32(frame.data() + 16) || sum[1] != be32(frame.data() + 20)) break;
    if (frames++ == 0) log.first_page = static_cast<int>(page);
    if (be32(frame.data() + 4) != 0) {  // a commit: the database's size after it
      ++log.commits;
      log.committed_frames = frames;
    }
  }
  return log;
}

}  // namespace pf
