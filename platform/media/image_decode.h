// Pictures from bytes (PNG, JPEG and the other formats the decoder knows) into RGBA textures,
// with a cap on their size: a hostile file cannot make the game allocate more than
// max_side x max_side x 4 bytes. Safe to call on any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/media/render.h"

namespace pf {

inline constexpr int kMaxPictureSide = 2048;

// Nothing, with the reason in `error`, for bytes that are no picture or one too large.
std::optional<Texture> decode_image(std::string_view bytes, std::string& error, int max_side = kMaxPictureSide);

}  // namespace pf
