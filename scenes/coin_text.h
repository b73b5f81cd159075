// How a coin amount reads wherever the game's own texts show one (prices, rewards on cards,
// video offers): digits in groups of three, "1,000", as the riders' prices read. Texts whose
// wording is fixed elsewhere (the balances, "You Got N Coins") keep their own form.
#pragma once

#include <cstdint>
#include <string>

namespace scenes {

std::string coin_text(int64_t coins);

}  // namespace scenes
