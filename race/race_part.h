// A part of the level manager: one mechanism of the race (its rules, its display, its
// offers, its line-up, its cameras), held by `QuestManager` and reaching the engine, the
// manager object and the other parts through it. Its fields are registered under the
// manager's name (`QuestManager.Timeleft`), its sequences and queued actions are the
// manager's and end with it.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/animation.h"
#include "platform/ui/ui.h"

class QuestManager;

class RacePart {
 public:
  explicit RacePart(QuestManager& manager) : qm_(manager) {}
  RacePart(const RacePart&) = delete;
  RacePart& operator=(const RacePart&) = delete;

 protected:
  ~RacePart() = default;

  pf::Engine& engine() const;
  pf::GameObject& object() const;
  // Mode Horse (`mainmenu.choice` not 0).
  bool horse_mode() const;
  // A timed sequence of the manager's.
  void start_sequence(pf::Sequence seq) const;
  // An action for the main-thread queue, skipped if the manager is gone by then.
  void post(std::function<void()> action) const;

  static void set_on(const pf::ObjRef& o, bool on) {
    if (o) o->set_active(on);
  }
  // An entry of a per-level or per-rider list; null when the index has none or it is unset.
  static pf::GameObject* at(const std::vector<pf::ObjRef>& list, int i) {
    if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
    return list[static_cast<size_t>(i)].get();
  }
  // The first text label among an object's children (or on the object itself).
  static pf::Text* first_label(pf::GameObject* o) { return o ? o->get_in_children<pf::Text>() : nullptr; }
  template <class T>
  static T* on(const pf::ObjRef& o) {
    return o ? o->get<T>() : nullptr;
  }
  // The animator on an object's first child (the start banner's).
  static pf::Animator* first_child_animator(const pf::ObjRef& o) {
    pf::GameObject* c = o ? o->child(0) : nullptr;
    return c ? c->get<pf::Animator>() : nullptr;
  }

  QuestManager& qm_;
};
