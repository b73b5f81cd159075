#include "race/tutorials.h"

#include "platform/store/settings_store.h"
#include "race/quest_manager.h"
#include "frame/saved_keys.h"

namespace {
template <class T>
void register_tutorial(pf::ClassBuilder<T>& c) {
  c.field("tutorialPanel", &T::tutorialPanel)
      .field("controll", &T::controll)
      .field("map", &T::map)
      .field("progress", &T::progress)
      .op("tutorialOk", &T::tutorialOk)
      .op("tutorialskip", &T::tutorialskip)
      .op("controllsetting", &T::controllsetting)
      .op("mapoff", &T::mapoff)
      .op("controllon", &T::controllon);
}
}  // namespace

PF_REGISTER(Tutorials) {
  register_tutorial(c);
  c.shared_field("horsesoundtuto", &RunState::horsesoundtuto);
}

PF_REGISTER(TutorialHorse) { register_tutorial(c); }

namespace {
void set(const pf::ObjRef& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

const keys::IntKey& Tutorials::started_key() const { return keys::Tutorial; }
const keys::IntKey& Tutorials::level_key() const { return keys::Quest; }
const keys::IntKey& TutorialHorse::started_key() const { return keys::Tutorial2; }
const keys::IntKey& TutorialHorse::level_key() const { return keys::Quest1; }

// The results are indices into controll. The first two steps light a pair each, so step 1 gives
// controls 2 and 3; past step 3 nothing is lit.
std::vector<int> Tutorials::highlights(int point) const {
  switch (point) {
    case 0: return {0, 1};
    case 1: return {2, 3};
    case 2: return {4};
    case 3: return {5};
    default: return {};
  }
}

std::vector<int> TutorialHorse::highlights(int point) const {
  if (point >= 0 && point <= 6) return {point};
  return {};
}

// A negative index is ignored, so hiding page progress - 1 does nothing before the first step.
void TutorialBase::page(int i, bool on) {
  if (!tutorialPanel || i < 0) return;
  if (pf::GameObject* p = tutorialPanel->child(static_cast<size_t>(i))) p->set_active(on);
}

void TutorialBase::tutorialOk() {
  if (engine().has_prefs()) started_key().set(engine().prefs(), 1);
  int pages = tutorialPanel ? static_cast<int>(tutorialPanel->children().size()) : 0;
  if (progress > pages - 1) {
    set_up_level();
    set(tutorialPanel, false);
    give_back_controls();
    return;
  }
  if (progress == 0) keep_controls();
  set(tutorialPanel, true);
  page(progress, true);
  if (progress > 0) page(progress - 1, false);
  controllsetting(progress);
  progress += 1;
}

void TutorialBase::tutorialskip() {
  if (skip_hides_page_first()) {
    page(progress - 1, false);
    set_up_level();
    set(tutorialPanel, false);
  } else {
    set_up_level();
    set(tutorialPanel, false);
    page(progress - 1, false);
  }
  give_back_controls();
}

void TutorialBase::keep_controls() {
  controls_before_.clear();
  for (const pf::ObjRef& c : controll) controls_before_.push_back(c && c->active_self());
}

void TutorialBase::give_back_controls() {
  for (size_t i = 0; i < controls_before_.size() && i < controll.size(); ++i) set(controll[i], controls_before_[i]);
  controls_before_.clear();
}

void TutorialBase::controllsetting(int point) {
  // Everything is switched off before this step's controls go on, so highlights of the previous
  // step do not linger.
  mapoff();
  for (const pf::ObjRef& c : controll) set(c, false);
  for (int i : highlights(point))
    if (i < static_cast<int>(controll.size())) set(controll[static_cast<size_t>(i)], true);
}

void TutorialBase::mapoff() {
  for (const pf::ObjRef& m : map) set(m, false);
}

void TutorialBase::controllon() {
  for (const pf::ObjRef& c : controll) set(c, true);
}

void TutorialBase::set_up_level() {
  QuestManager* qm = engine().find_of_type<QuestManager>();
  if (!qm) return;
  qm->rules.setQuestID(engine().has_prefs() ? level_key().get(engine().prefs()) : 0);
}
