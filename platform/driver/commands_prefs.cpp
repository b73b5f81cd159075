// The settings store, as the game sees it.
#include <ostream>

#include "platform/core/engine.h"
#include "platform/driver/commands.h"
#include "platform/store/settings_store.h"

namespace pf::driver {

namespace {

using Args = std::vector<std::string>;
using Result = std::optional<std::string>;

constexpr const char* kUsage = "usage: prefs get KEY | prefs set KEY VALUE | prefs del KEY";

// The forms together admit two or three words whatever the verb, so each branch checks its own
// count: "prefs get a b" passes dispatch and ends at the usage text.
Result prefs(Driver& d, const Args& a) {
  Engine& e = d.engine();
  if (!e.has_prefs()) return std::string("no settings store");
  SettingsStore& st = e.prefs();
  // A key may be "quoted" (spaces, odd characters).
  auto key = Driver::parse_value(a[1]);
  // Only a quoted key is unescaped. A bare word such as score is no value, and 42 reads as a
  // number rather than a text, so both are used exactly as typed.
  std::string k = key && key->as<std::string>() ? *key->as<std::string>() : a[1];
  if (a[0] == "get" && a.size() == 2) {
    auto entry = st.lookup(k);
    // The key is echoed as typed, quotes included. Texts are printed quoted, which keeps the text
    // "5" apart from the integer 5.
    d.out() << "prefs " << a[1] << " = "
            << (!entry ? std::string("absent") : entry->is_text ? quote_text(entry->text_value) : std::to_string(entry->int_value))
            << "\n";
    return std::nullopt;
  }
  if (a[0] == "set" && a.size() == 3) {
    // An integer outside 32 bits, such as 3000000000, yields no value and is refused here rather
    // than cut down.
    auto v = Driver::parse_value(a[2]);
    if (v && v->as<int>()) st.set_int(k, *v->as<int>());
    else if (v && v->as<std::string>()) st.set_string(k, *v->as<std::string>());
    else return "prefs values are integers or \"texts\", not " + a[2];
    return std::nullopt;
  }
  if (a[0] == "del" && a.size() == 2) {
    st.delete_key(k);
    return std::nullopt;
  }
  return std::string(kUsage);
}

}  // namespace

void add_prefs_commands(DriverCommands& table) {
  table.add("prefs", {.forms = {{"prefs get KEY", "print `prefs KEY = VALUE` (absent when never written)"},
                                {"prefs set KEY VALUE", "write an integer (a bare number) or a text (\"quoted\")"},
                                {"prefs del KEY", "delete a saved key"}},
                      .run = prefs});
}

}  // namespace pf::driver
