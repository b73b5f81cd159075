// libFuzzer target for the ghost file reader: any bytes must be refused or read whole,
// without a crash or a sanitizer finding, and a file that is read must write back the same.
// Each input is also read with its last four bytes set to the checksum of the rest, so the
// mutations reach the shots and the field list past the checksum test, which random bytes
// almost never pass. Seeds: tests/data/ghost_corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "riders/ghost_file.h"

namespace {

void read_and_write_back(const std::vector<uint8_t>& bytes) {
  std::vector<GhostShot> shots;
  std::string why;
  if (!ghost_file::decode(bytes, shots, why)) {
    if (!shots.empty() || why.empty()) std::abort();  // a refusal leaves the list and says why
    return;
  }
  if (shots.size() > ghost_file::kMaxShots) std::abort();
  std::vector<uint8_t> again;
  ghost_file::encode(shots, again);
  std::vector<GhostShot> back;
  if (!ghost_file::decode(again, back, why) || back.size() != shots.size()) std::abort();
  // Written back once more, the bytes are the same: nothing is lost or made up on the way.
  std::vector<uint8_t> third;
  ghost_file::encode(back, third);
  if (third != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  read_and_write_back(bytes);
  if (size < 4) return 0;
  const uint32_t crc = ghost_file::crc32({bytes.data(), size - 4});
  for (int k = 0; k < 4; ++k) bytes[size - 4 + static_cast<size_t>(k)] = static_cast<uint8_t>(crc >> (8 * k));
  read_and_write_back(bytes);
  return 0;
}
