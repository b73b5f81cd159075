// In the browser a link opens in a tab of its own, which the page cannot watch: the opener
// counts as started and done at once.
#include <emscripten.h>

#include "platform/standins/platform_intents.h"
#include "platform/system/application.h"

namespace pf {

OpenerRun start_opener(const std::string& /*program*/, const std::string& url) {
  if (!url_scheme_allowed(url)) return {.error = "links of this kind are not opened"};
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
  return {.pid = 0, .error = {}};
}

std::optional<std::string> opener_result(int /*pid*/) { return std::string(); }

}  // namespace pf
