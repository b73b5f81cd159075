/*
 * Reads the list in two passes over the same text: a streaming pass that only counts, then a parse
 * that builds the document. The second runs only if the first got through within its caps, which
 * bounds the tree that is built. After that the outer shape is checked, and each object in the
 * array is copied field by field into a Game.
 */
#include "services/promo_list.h"

#include <nlohmann/json.hpp>

namespace {

// Counts depth and values as the document streams past, and stops at the first cap it
// passes, before any of it is built.
class CapCheck final : public nlohmann::json::json_sax_t {
 public:
  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t&) override { return value(); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Returning false makes sax_parse stop and return false itself. Value number 20000 still passes,
  // the next does not.
  bool value() { return ++values_ <= JsonHelper::kMaxValues; }
  // A container counts as a value and as a level: {"Items":[{}]} reaches depth 3.
  bool open() { return value() && ++depth_ <= JsonHelper::kMaxDepth; }
  bool close() {
    --depth_;
    return true;
  }
  size_t values_ = 0;
  int depth_ = 0;
};

std::string text_field(const nlohmann::json& record, const char* name) {
  auto it = record.find(name);
  // The type check must come first, because get_ref throws on a mismatch. An overlong text becomes
  // "" rather than being cut.
  if (it == record.end() || !it->is_string()) return {};
  const std::string& s = it->get_ref<const std::string&>();
  return s.size() <= JsonHelper::kMaxFieldBytes ? s : std::string();
}

}  // namespace

std::optional<std::vector<Game>> JsonHelper::FromJson(std::string_view text) {
  CapCheck caps;
  if (!nlohmann::json::sax_parse(text, &caps)) return std::nullopt;
  // The false turns exceptions off, so a failed parse comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
  auto items = doc.find("Items");
  if (items == doc.end() || !items->is_array() || items->size() > kMaxGames) return std::nullopt;
  std::vector<Game> games;
  games.reserve(items->size());
  for (const auto& record : *items) {
    if (!record.is_object()) continue;
    games.push_back({text_field(record, "GameId"), text_field(record, "GameLink"), text_field(record, "Interstitial"),
                     text_field(record, "Banner"), text_field(record, "Native")});
  }
  return games;
}
