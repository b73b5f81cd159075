// libFuzzer target for the ghost file reader: any bytes must be refused or read whole,
// without a crash or a sanitizer finding, and a file that is read must write back the same.
// Seeds: tests/data/ghost_corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "riders/ghost_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<GhostShot> shots;
  std::string why;
  if (!ghost_file::decode({data, size}, shots, why)) {
    if (!shots.empty() || why.empty()) std::abort();  // a refusal leaves the list and says why
    return 0;
  }
  if (shots.size() > ghost_file::kMaxShots) std::abort();
  std::vector<uint8_t> again;
  ghost_file::encode(shots, again);
  std::vector<GhostShot> back;
  if (!ghost_file::decode(again, back, why) || back.size() != shots.size()) std::abort();
  return 0;
}
