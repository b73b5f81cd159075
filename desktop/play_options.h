// The options only `brindle play` understands (the shared ones are parsed by the launch).
// Header-only and free of SDL so the tests can check the parsing.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace desk {

struct PlayOptions {
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool mute = false;
  bool overlay = false;  // the developer overlay from the first frame
  bool fade = false;     // screen changes fade in a scripted run too (a played one always fades)
  std::string screenshot;  // written when the run ends
  long screenshot_every = 0;
  std::string screenshot_dir;
  long frames = 0;  // 0: no limit
};

namespace detail {
inline bool parse_long(const std::string& s, long& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace detail

// An error text for an unknown or malformed option.
inline std::optional<std::string> parse_play_options(const std::vector<std::string>& args, PlayOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // The option's argument, or null when the line ends first.
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--mute") {
      out.mute = true;
    } else if (a == "--overlay") {
      out.overlay = true;
    } else if (a == "--fade") {
      out.fade = true;
    } else if (a == "--size") {
      const std::string* v = value();
      if (!v) return "--size needs WxH (e.g. 1280x720)";
      size_t x = v->find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !detail::parse_long(v->substr(0, x), w) || !detail::parse_long(v->substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384)
        return "--size needs WxH with each side 64 to 16384, not " + *v;
      out.width = static_cast<int>(w);
      out.height = static_cast<int>(h);
    } else if (a == "--screenshot") {
      const std::string* v = value();
      if (!v || v->empty()) return "--screenshot needs a file name";
      out.screenshot = *v;
    } else if (a == "--screenshot-every") {
      if (i + 2 >= args.size()) return "--screenshot-every needs N and a folder";
      long n = 0;
      if (!detail::parse_long(args[i + 1], n) || n <= 0) return "--screenshot-every needs a positive N, not " + args[i + 1];
      out.screenshot_every = n;
      out.screenshot_dir = args[i + 2];
      i += 2;
    } else if (a == "--frames") {
      const std::string* v = value();
      long n = 0;
      if (!v || !detail::parse_long(*v, n) || n <= 0) return "--frames needs a positive number";
      out.frames = n;
    } else {
      return "unknown option " + a;
    }
  }
  return std::nullopt;
}

}  // namespace desk
