#include "scenes/coin_text.h"

namespace scenes {

std::string coin_text(int64_t coins) {
  // Through the unsigned magnitude, so the most negative value has digits too.
  uint64_t magnitude = coins < 0 ? 0 - static_cast<uint64_t>(coins) : static_cast<uint64_t>(coins);
  std::string digits = std::to_string(magnitude);
  std::string out = coins < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace scenes
