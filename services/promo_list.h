// The promotion list as it comes from the server: {"Items": [ {game}, ... ]}, read into exactly
// the fields a promoted game has. The text is untrusted, so the reader has caps on depth, on the
// number of values and games, and on the length of a field. Needs nothing but nlohmann-json, so
// the fuzz target (tests/fuzz/) builds it alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One promoted game of the list; every field a text.
struct Game {
  std::string GameId;        // read, not used
  std::string GameLink;      // its store link: opened on tap, compared with our own
  std::string Interstitial;  // picture for buttons of ad type 1
  std::string Banner;        // picture for buttons of ad type 0
  std::string Native;        // picture for every other ad type
};

struct JsonHelper {
  // Caps on what the reader accepts.
  static constexpr int kMaxDepth = 8;
  static constexpr size_t kMaxValues = 20000;  // every value, container and key of the document
  static constexpr size_t kMaxGames = 500;
  static constexpr size_t kMaxFieldBytes = 4096;

  // The games of a document {"Items": [ {...}, ... ]}; nothing when the text is not such a
  // document or passes a cap. A field that is missing or not a text reads as ""; an element of
  // "Items" that is not an object is skipped.
  static std::optional<std::vector<Game>> FromJson(std::string_view text);
};
