/*
 * Turns encoded picture bytes into an RGBA texture through stb_image in two passes: the header is
 * read and its size checked, then the pixels are decoded. A failed step fills `error` and returns
 * nothing.
 */
#include "platform/media/image_decode.h"

#include <climits>
#include <cstring>

#include <stb/stb_image.h>

namespace pf {

std::optional<Texture> decode_image(std::string_view bytes, std::string& error, int max_side) {
  // stb_image takes the length as an int, so a longer buffer is refused before the cast below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "no picture";
    return std::nullopt;
  }
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // The header first, so the size is known before anything is allocated.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > max_side || h > max_side) {
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
            std::to_string(max_side) + " x " + std::to_string(max_side);
    return std::nullopt;
  }
  // The last argument asks for four channels whatever the file holds, which is what makes the size
  // below width * height * 4.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("broken picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  Texture t;
  t.width = w;
  t.height = h;
  // Widened before multiplying, so the product is not computed in int. A 2048 x 2048 picture takes
  // 16,777,216 bytes.
  t.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  std::memcpy(t.rgba.data(), pixels, t.rgba.size());
  // The pixels belong to stb_image and are freed by it, after the copy.
  stbi_image_free(pixels);
  return t;
}

}  // namespace pf
