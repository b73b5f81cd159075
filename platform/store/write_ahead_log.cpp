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
  const auto frame_bytes = static_cast<std::streamsize>(frame.size());
  auto ours = [&] { return be32(frame.data()) != 0 && std::memcmp(frame.data() + 8, header.data() + 16, 8) == 0; };
  auto is_commit = [&] { return be32(frame.data() + 4) != 0; };
  auto stored = [&](uint32_t out[2]) {
    out[0] = be32(frame.data() + 16);
    out[1] = be32(frame.data() + 20);
  };
  auto chained = [&](const uint32_t seed[2], uint32_t out[2]) {
    out[0] = seed[0];
    out[1] = seed[1];
    checksum(big_endian, frame.data(), 8, out);
    checksum(big_endian, frame.data() + kFrameHeaderBytes, page_size, out);
  };
  int frame_number = 0;
  while (in.read(reinterpret_cast<char*>(frame.data()), frame_bytes)) {
    ++frame_number;
    uint32_t next[2], own[2];
    chained(sum, next);
    stored(own);
    if (ours() && next[0] == own[0] && next[1] == own[1]) {
      sum[0] = next[0];
      sum[1] = next[1];
      if (frame_number == 1) log.first_page = static_cast<int>(be32(frame.data()));
      if (is_commit()) {
        ++log.commits;
        log.committed_frames = frame_number;
      }
      continue;
    }
    // Where SQLite stops. Usually the log's end: a frame of an earlier round of the log, or
    // one cut short by a crash. It is damage when later frames still carry the chain on,
    // each from the one before it: from the checksum it holds (its page was hit) or from the
    // one it should hold (its header was hit).
    const int stop = frame_number;
    int lost = ours() && is_commit() ? 1 : 0;
    bool carried_on = false;
    uint32_t seeds[2][2] = {{own[0], own[1]}, {next[0], next[1]}};
    while (in.read(reinterpret_cast<char*>(frame.data()), frame_bytes)) {
      ++frame_number;
      stored(own);
      if (!ours()) {  // an earlier round's frame (or a hit salt): no checksum to compute
        for (auto& seed : seeds) {
          seed[0] = own[0];
          seed[1] = own[1];
        }
        continue;
      }
      chained(seeds[1], next);
      bool follows = next[0] == own[0] && next[1] == own[1];
      chained(seeds[0], next);  // last: the one the frame after this is checked against
      follows = follows || (next[0] == own[0] && next[1] == own[1]);
      if (follows && is_commit()) {
        ++lost;
        carried_on = true;
      }
      seeds[0][0] = own[0];
      seeds[0][1] = own[1];
      seeds[1][0] = next[0];
      seeds[1][1] = next[1];
    }
    if (carried_on) {
      log.damaged_frame = stop;
      log.commits_lost = lost;
    }
    break;
  }
  return log;
}

}  // namespace pf
