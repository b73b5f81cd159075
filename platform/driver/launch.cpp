#include "platform/driver/launch.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/store/settings_store.h"

namespace pf {

std::optional<std::string> parse_launch_options(const std::vector<std::string>& args, LaunchOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word whatever it looks like and moves i past it, so the loop does not read it
    // again: `--seed --help` fails on the seed.
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= args.size()) return std::nullopt;
      (void)flag;
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v || v->empty()) return "--data-dir needs a folder";
      out.data_dir = *v;
    } else if (a == "--seed") {
      auto v = value("--seed");
      char* end = nullptr;
      if (!v || v->empty()) return "--seed needs a number";
      unsigned long long s = std::strtoull(v->c_str(), &end, 10);
      // strtoull stops at the first character it cannot use, so 12x leaves end at the x. It also
      // accepts a minus sign and wraps the number, hence the separate test.
      if (*end != '\0' || (*v)[0] == '-') return "--seed needs a non-negative whole number, not " + *v;
      out.seed = s;
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v || v->empty()) return "--script needs a file";
      out.script = *v;
    } else {
      out.rest.push_back(a);
    }
  }
  return std::nullopt;
}

std::string default_data_dir() {
  // An empty variable counts as unset.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (std::filesystem::path(x) / "brindlecourse").string();
  const char* home = std::getenv("HOME");
  return (std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "brindlecourse").string();
}

std::optional<std::string> prepare_data_dir(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) return "cannot create the data folder " + dir + (ec ? ": " + ec.message() : "");
  // Creating files in a folder takes both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return "cannot write to the data folder " + dir;
  return std::nullopt;
}

std::unique_ptr<Engine> launch_engine(const LaunchOptions& opts, bool simulated_clock, std::string& error,
                                      const std::function<void(Engine&)>& prepare) {
  EngineConfig cfg;
  cfg.data_dir = opts.data_dir.empty() ? default_data_dir() : opts.data_dir;
  cfg.seed = opts.seed;
  cfg.simulated_clock = simulated_clock;
  if (auto e = prepare_data_dir(cfg.data_dir)) {
    error = *e;
    return nullptr;
  }
  std::unique_ptr<Engine> engine;
  try {
    engine = std::make_unique<Engine>(cfg);
  } catch (const StoreError& e) {
    error = std::string("cannot use the data folder ") + cfg.data_dir + ": " + e.what();
    return nullptr;
  }
  if (prepare) prepare(*engine);
  engine->start();
  return engine;
}

std::unique_ptr<Engine> relaunch_engine(std::unique_ptr<Engine> engine, const LaunchOptions& opts,
                                        bool simulated_clock, std::string& error,
                                        const std::function<void(Engine&)>& prepare) {
  if (engine) engine->shutdown();
  engine.reset();
  return launch_engine(opts, simulated_clock, error, prepare);
}

}  // namespace pf
