#include "platform/media/image_decode.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include <stb/stb_image.h>

namespace pf {

namespace {

uint32_t big_endian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(k)]);
  return v;
}

uint32_t little_endian(std::string_view b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<size_t>(k)]);
  return v;
}

struct Size {
  int64_t width = 0, height = 0;
};

// The size a PNG, JPEG, GIF or BMP header declares, read before the decoder looks: the decoder
// turns down a huge one as "unknown image type" (it tries every format in turn, and the last
// reason wins), where the cause is its size. Nothing when the header is not one of these.
std::optional<Size> declared_size(std::string_view b) {
  if (b.size() >= 24 && b.starts_with("\x89PNG\r\n\x1a\n") && b.substr(12, 4) == "IHDR")
    return Size{big_endian(b, 16, 4), big_endian(b, 20, 4)};
  if (b.size() >= 10 && (b.starts_with("GIF87a") || b.starts_with("GIF89a")))
    return Size{little_endian(b, 6, 2), little_endian(b, 8, 2)};
  if (b.size() >= 26 && b.starts_with("BM")) {
    // The oldest header has 16-bit sides; the later ones 32-bit, the height negative for a
    // picture stored top row first.
    const uint32_t header = little_endian(b, 14, 4);
    if (header == 12) return Size{little_endian(b, 18, 2), little_endian(b, 20, 2)};
    if (header == 40 || header == 52 || header == 56 || header == 108 || header == 124) {
      auto h = static_cast<int32_t>(little_endian(b, 22, 4));
      return Size{static_cast<int32_t>(little_endian(b, 18, 4)), h < 0 ? -static_cast<int64_t>(h) : h};
    }
  }
  if (b.size() >= 4 && b.starts_with("\xff\xd8")) {
    // Segments up to the first frame header (SOF0..SOF15, less the table markers among them).
    for (size_t at = 2; at + 9 <= b.size() && static_cast<unsigned char>(b[at]) == 0xff;) {
      auto marker = static_cast<unsigned char>(b[at + 1]);
      if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
        return Size{big_endian(b, at + 7, 2), big_endian(b, at + 5, 2)};
      at += 2 + big_endian(b, at + 2, 2);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Texture> decode_image(std::string_view bytes, std::string& error, int max_side) {
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "no picture";
    return std::nullopt;
  }
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  auto too_large = [&](int64_t w, int64_t h) {
    if (w > 0 && h > 0 && w <= max_side && h <= max_side) return false;
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " is larger than " +
            std::to_string(max_side) + " x " + std::to_string(max_side);
    return true;
  };
  // The header first, so the size is known before anything is allocated.
  std::optional<Size> declared = declared_size(bytes);
  if (declared && too_large(declared->width, declared->height)) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    error = std::string("not a picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  if (too_large(w, h)) return std::nullopt;
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    error = std::string("broken picture: ") + stbi_failure_reason();
    return std::nullopt;
  }
  Texture t;
  t.width = w;
  t.height = h;
  t.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  std::memcpy(t.rgba.data(), pixels, t.rgba.size());
  stbi_image_free(pixels);
  return t;
}

}  // namespace pf
