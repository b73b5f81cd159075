// libFuzzer target for the promotion-list reader: any bytes at all must come back as a list
// of games or as no list, within the reader's caps, without a crash or a sanitizer finding.
// Built with -DBRINDLE_FUZZ=ON under clang; run as (findings go to the first folder)
//   build-fuzz/tests/promo_json_fuzz -max_total_time=60 build-fuzz/found-promo tests/services/promo_corpus
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/promo_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto games = JsonHelper::FromJson(text);
  if (games) {
    if (games->size() > JsonHelper::kMaxGames) std::abort();
    for (const Game& g : *games)
      for (const std::string* f : {&g.GameId, &g.GameLink, &g.Interstitial, &g.Banner, &g.Native})
        if (f->size() > JsonHelper::kMaxFieldBytes) std::abort();
  }
  return 0;
}
