// The one place where stand-ins for outside packages (advertising, analytics, platform
// intents and the like) attach to the engine. Each stand-in is a small interface deriving from
// StandIn with a static `make(Engine&)` that builds its simulated implementation; the engine
// makes one of each type on first use:
//
//   engine.package<PlatformIntents>().share_text("Brindlecourse", "PLAY THIS ...");
//
// Adding a stand-in adds its own files here and nothing to the Engine class.
//
// The same container holds the game's class-wide state: a plain holder deriving from StandIn
// (no `make` needed, it is default-made) is the engine's one copy of values that outlive a
// scene, so two engines in one process never share them and a new launch starts afresh.
// `Kept<T>` is the one kept instance of a class that lives across scene loads.
#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace pf {

class Engine;

class StandIn {
 public:
  virtual ~StandIn() = default;
};

class Packages {
 public:
  Packages() = default;
  Packages(const Packages&) = delete;
  Packages& operator=(const Packages&) = delete;
  // Made last, freed first: a later stand-in may use an earlier one.
  ~Packages() {
    while (!items_.empty()) items_.pop_back();
  }

  // The one T of this engine, made by T::make on first use.
  template <class T>
  T& get(Engine& engine) {
    static_assert(std::is_base_of_v<StandIn, T>, "a package is a StandIn");
    if (StandIn* found = find(typeid(T))) return static_cast<T&>(*found);
    std::unique_ptr<T> made;
    if constexpr (requires { T::make(engine); }) made = T::make(engine);
    else made = std::make_unique<T>();
    T& ref = *made;
    items_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  // Replaces (or provides) the T, e.g. a test's recording double; returns it.
  template <class T>
  T& install(std::unique_ptr<T> impl) {
    static_assert(std::is_base_of_v<StandIn, T>, "a package is a StandIn");
    T& ref = *impl;
    for (auto& [type, item] : items_)
      if (type == typeid(T)) {
        item = std::move(impl);
        return ref;
      }
    items_.emplace_back(std::type_index(typeid(T)), std::move(impl));
    return ref;
  }
  template <class T>
  bool has() const {
    return find(typeid(T)) != nullptr;
  }

 private:
  StandIn* find(std::type_index type) const {
    for (auto& [t, item] : items_)
      if (t == type) return item.get();
    return nullptr;
  }
  std::vector<std::pair<std::type_index, std::unique_ptr<StandIn>>> items_;
};

template <class T>
class Ref;

// The first instance of T that stayed across scene loads (the music object, the ad manager);
// later copies see it is taken and remove themselves.
template <class T>
struct Kept : StandIn {
  Ref<T> instance;
};

}  // namespace pf
