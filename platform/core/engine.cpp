// The engine: owns the loaded scenes and runs the frame (order in engine.h).
//
// Sections (search for the name in brackets):
//   [LIFE]        making and tearing down an engine; the store and the log
//   [FRAME]       one frame: input, physics steps, starts, frame steps, sequences, late steps
//   [LIFECYCLE]   objects and behaviours joining, waking, enabling and being destroyed
//   [FINDING]     finding objects by name, tag and class
//   [SEQUENCES]   timed sequences and delayed calls by name
//   [SCENES]      building, loading in the background and replacing scenes
#include "platform/core/engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/physics/physics.h"
#include "platform/store/settings_store.h"

namespace pf {

namespace {
constexpr double kTimeEpsilon = 1e-6;
constexpr std::string_view kDefaultTag = "Untagged";  // most objects: not worth a list

// A frame's saves go to the disk together, one commit at its end, however many keys it set.
// A frame cut short by an exception still commits them: each of those sets had returned.
class FrameSaves {
 public:
  explicit FrameSaves(SettingsStore* store) : store_(store) {
    if (store_) store_->begin_group();
  }
  ~FrameSaves() {
    if (!store_) return;
    try {
      store_->end_group();
    } catch (const StoreError&) {  // the exception under way goes on; this one cannot too
    }
  }
  void end() {
    if (SettingsStore* store = std::exchange(store_, nullptr)) store->end_group();
  }

 private:
  SettingsStore* store_;
};
}  // namespace

// One entry of `scheduled_`, held by pointer so that a reference to it survives the list growing
// while its sequence or call runs. Ended entries are only flagged, and compact_schedule() frees
// them later.
struct Engine::Scheduled {
  uint64_t order = 0;
  Behaviour* owner = nullptr;
  // Checked before `owner` is dereferenced, since the behaviour can be freed while the entry
  // waits. Comparing the raw pointer alone needs no such check.
  std::shared_ptr<const Life> owner_life;
  bool cancelled = false;
  // True while the coroutine is on the call stack. It keeps resume() from re-entering it and
  // compact_schedule() from destroying its frame.
  bool running = false;
  bool finished = false;
  // A sequence ...
  std::coroutine_handle<Sequence::promise_type> root;
  // The promise keeps a raw pointer to this state, so its address must not change. The
  // destructor's body destroys the coroutine first and members go afterwards, so the state
  // outlives the frame.
  std::unique_ptr<SequenceState> state;
  // ... or a delayed call of a registered operation.
  std::string op;
  double due = 0;
  // The frame in which the call was made. wait_over() demands a later one, so even a delay of zero
  // runs next frame at the earliest.
  uint64_t set_frame = 0;

  bool is_call() const { return !root; }
  bool owner_alive() const { return owner_life && owner_life->alive; }
  ~Scheduled() {
    if (root) root.destroy();
  }
};

void WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept {
  // The sequence's state names the engine that started it; a sequence no engine runs stays put.
  if (SequenceState* st = h.promise().state; st && st->engine) st->engine->suspend_current(h, kind, seconds);
}

void Engine::log(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  events_.record("log " + std::string(text));
}

void Engine::cue_sound(std::string clip, float volume) {
  // At 256 waiting cues the oldest is dropped to make room, so the list stays bounded when nobody
  // takes them.
  if (sound_cues_.size() >= kMaxSoundCues) sound_cues_.erase(sound_cues_.begin());
  sound_cues_.push_back({std::move(clip), volume});
}

// [LIFE] ----

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  physics_ = std::make_unique<Physics>(*this);
  active_ = std::make_unique<Scene>(*this, "");
  // Live from the start, so a behaviour added to an active object before the first scene is loaded
  // wakes at once instead of waiting for switch_to().
  active_->live_ = true;
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
  persistent_->live_ = true;
  if (config_.simulated_clock) {
    int64_t t = 0;
    WallClock::parse("2026-01-01T09:00:00", t);
    clock_.set_simulated(t);
  }
  if (!config_.data_dir.empty()) {
    app_.set_persistent_data_path(config_.data_dir);
    prefs_ = std::make_unique<SettingsStore>((std::filesystem::path(config_.data_dir) / "settings.db").string(),
                                             [this](const std::string& line) { log(line); });
  }
}

Engine::~Engine() {
  // Makes forget_component() skip the detach hook, the step list and the sequences, and makes
  // join_steps() refuse, because the lists they work on are being taken apart.
  tearing_down_ = true;
  scheduled_.clear();  // coroutine frames go before the behaviours they point into
  async_.reset();
  active_.reset();
  persistent_.reset();
  graveyard_.clear();
  component_graveyard_.clear();
  prefs_.reset();
  physics_.reset();
}

SettingsStore& Engine::prefs() {
  if (!prefs_) throw std::logic_error("this engine has no data folder, so no settings store");
  return *prefs_;
}

void Engine::set_paused(bool paused) {
  paused_ = paused;
  // By index, with the size read again each time, because a hook may add behaviours and move the
  // array. Destroyed ones leave null slots, which are skipped.
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (Behaviour* b = behaviours_[i]; b && b->awoken_ && b->active_and_enabled()) b->on_application_pause(paused);
  // After the hooks, so that settings they change are in what is written out.
  if (paused && prefs_) prefs_->write_out_now();
}

void Engine::shutdown() {
  if (prefs_) prefs_->write_out_now();
}

// [FRAME] ----

void Engine::frame(float unscaled_dt) {
  if (unscaled_dt < 0) unscaled_dt = 0;
  if (paused_) {
    // As on a phone: the world outside goes on, the game does not.
    clock_.advance(unscaled_dt);
    return;
  }
  ++frame_count_;
  unscaled_dt_ = unscaled_dt;
  delta_time_ = unscaled_dt_ * time_scale_;
  smooth_dt_ += (delta_time_ - smooth_dt_) * 0.2f;
  game_time_ += delta_time_;
  real_time_ += unscaled_dt_;
  clock_.advance(unscaled_dt_);
  FrameSaves saves(prefs_.get());

  // 1. input
  input_.begin_frame();
  ui_input_.process(*this);
  // 2. physics (a behaviour enabled since the last frame starts before its first physics step)
  if (!start_queue_.empty() && game_time_ >= fixed_time_ + kFixedStep - kTimeEpsilon) run_starts();
  run_fixed_steps();
  // 3. queued actions, starts, frame steps
  actions_.drain();
  run_starts();
  walk_steps(&Behaviour::update);
  // 4. sequences and delayed calls
  run_scheduled();
  // 5. late steps
  walk_steps(&Behaviour::late_update);
  // 6. loads and destruction
  end_of_frame();
  saves.end();
}

void Engine::run_fixed_steps() {
  int steps = 0;
  // Game time not yet covered by a step carries over. A frame of 0.05 s from zero runs two steps
  // and leaves about 0.01 s, so a following frame of 0.01 s is enough for the third.
  while (fixed_time_ + kFixedStep <= game_time_ + kTimeEpsilon) {
    // Reached when a ninth step is due. A frame of 0.5 s owes about 25 steps; eight run and the
    // rest of that time is never simulated.
    if (steps == kMaxStepsPerFrame) {
      fixed_time_ = game_time_;  // drop what we could not catch up rather than spiral
      break;
    }
    fixed_time_ += kFixedStep;
    ++steps;
    // While this is set, delta_time() returns the step length to the hooks and to physics
    // callbacks. It is cleared before sequences resume, so those read the frame's time.
    in_fixed_step_ = true;
    walk_steps(&Behaviour::fixed_update);
    physics_->step(kFixedStep);
    in_fixed_step_ = false;
    // The count is taken first, so a sequence started by one resumed here is not visited until the
    // next step.
    for (size_t i = 0, n = scheduled_.size(); i < n; ++i) {
      Scheduled& s = *scheduled_[i];
      // The only place this kind of wait ends, as wait_over() answers false for it. resume()
      // clears the wait, so a sequence must ask again to run in the following step.
      if (!s.is_call() && !s.finished && !s.cancelled && s.state->wait.kind == Wait::Kind::next_physics_step)
        resume(s);
    }
  }
  steps_last_frame_ = steps;
}

// Relies on `steps_` being sorted by join order. It goes by index because a hook may insert into
// the list, and join_steps() moves `walk_at_` along when that happens.
void Engine::walk_steps(void (Behaviour::*hook)()) {
  // Behaviours that join during the walk wait for the next one, as they always have; one that
  // is started again ahead of the walk runs in it, in its place.
  struct Done {
    size_t& at;
    // Runs on an exception too. A stale position would make a later join_steps() believe a walk is
    // still in progress.
    ~Done() { at = SIZE_MAX; }
  } done{walk_at_};
  // Join orders only rise, so this number splits old from new: if it is 12 here, a behaviour
  // numbered 12 or above is passed over in this walk.
  const uint64_t joined_before = next_join_order_;
  for (walk_at_ = 0; walk_at_ < steps_.size(); ++walk_at_) {
    // A copy, since the hook can make the array reallocate and leave a reference dangling.
    const StepEntry e = steps_[walk_at_];
    if (!e.b || e.order >= joined_before) continue;
    if (!e.b->started_ || !e.b->active_and_enabled()) {
      // Blanked rather than erased, so the positions of the others hold during the walk. The flag
      // is cleared with it, otherwise join_steps() would return early and the behaviour could
      // never come back.
      steps_[walk_at_].b = nullptr;
      e.b->in_step_list_ = false;
      ++step_holes_;
      continue;
    }
    (e.b->*hook)();
  }
}

void Engine::join_steps(Behaviour& b) {
  if (b.in_step_list_ || tearing_down_ || !b.alive()) return;
  b.in_step_list_ = true;
  auto it = std::lower_bound(steps_.begin(), steps_.end(), b.join_order_,
                             [](const StepEntry& e, uint64_t order) { return e.order < order; });
  // Join orders are unique, so an equal one is this behaviour's own blanked entry, and filling it
  // turns a hole back into an entry.
  if (it != steps_.end() && it->order == b.join_order_) {
    it->b = &b;  // its old place
    --step_holes_;
    return;
  }
  const size_t at = static_cast<size_t>(it - steps_.begin());
  steps_.insert(it, {b.join_order_, &b});
  // An insertion at or before the cursor pushes the current entry one place right. With the walk
  // at 5 and an insertion at 3, the current entry is now at 6; without this its hook would run
  // twice.
  if (walk_at_ != SIZE_MAX && at <= walk_at_) ++walk_at_;
}

void Engine::run_starts() {
  // Repeats until the queue stays empty, so behaviours enabled by a start hook get their own start
  // in the same call. Each batch is moved out first because those hooks append to the queue.
  while (!start_queue_.empty()) {
    auto batch = std::exchange(start_queue_, {});
    for (auto& ref : batch) {
      Behaviour* b = ref.get();
      if (!b) continue;
      // Cleared before the checks, so a behaviour that was disabled while queued can be queued
      // again when it is next activated.
      b->start_queued_ = false;
      if (b->started_ || !b->active_and_enabled()) continue;
      b->started_ = true;
      join_steps(*b);
      b->start();
    }
  }
}

// [LIFECYCLE] ----

Scene* Engine::target_scene(GameObject* parent) const {
  // A child belongs to its parent's scene even during a build. Only roots go to the scene being
  // built, or to the active one when none is.
  if (parent) return parent->scene();
  return build_target_ ? build_target_ : active_.get();
}

GameObject& Engine::create_object(std::string name, GameObject* parent) {
  Scene* scene = target_scene(parent);
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.scene_ = scene;
  // Numbers rise in the order objects are appended to a scene's list, which lets the tag finds
  // restore scene order by sorting on them.
  ref.scene_order_ = next_object_order_++;
  scene->objects_.push_back(std::move(obj));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
  }
  std::vector<GameObject*> changed;
  // A scene under construction is not live, so its roots count as inactive here and switch_to()
  // activates them later.
  ref.refresh_active(parent ? parent->active_in_hierarchy() : scene->live_, changed);
  // Only for templates made in a live scene, where instantiate() wakes the objects afterwards.
  // Objects of a scene being built are woken by switch_to().
  if (building_ > 0 && scene->live_) awaiting_awake_.push_back(&ref);
  return ref;
}

void Engine::on_component_added(Component& c) {
  c.attached();
  if (!c.is_behaviour()) return;
  auto& b = static_cast<Behaviour&>(c);
  b.slot_ = behaviours_.size();
  b.join_order_ = next_join_order_++;
  behaviours_.push_back(&b);
  GameObject& o = c.object();
  // During a build the behaviour is recorded but not woken, because its object may still lack its
  // final pose and other components.
  if (building_ > 0 || !o.scene() || !o.scene()->live_) return;
  if (o.active_in_hierarchy()) activate_behaviour(b);
}

void Engine::forget_component(Component& c) {
  if (!tearing_down_) c.detaching();
  if (c.is_behaviour()) {
    auto& b = static_cast<Behaviour&>(c);
    if (b.slot_ < behaviours_.size() && behaviours_[b.slot_] == &b) {
      // The slot is blanked, not erased, which keeps every other behaviour's `slot_` right and a
      // running loop over the list valid. end_of_frame() closes the gaps.
      behaviours_[b.slot_] = nullptr;
      ++behaviour_holes_;
    }
    b.slot_ = SIZE_MAX;
    if (b.in_step_list_ && !tearing_down_) {
      auto it = std::lower_bound(steps_.begin(), steps_.end(), b.join_order_,
                                 [](const StepEntry& e, uint64_t order) { return e.order < order; });
      if (it != steps_.end() && it->b == &b) {
        it->b = nullptr;
        ++step_holes_;
      }
    }
    b.in_step_list_ = false;
    if (!tearing_down_) stop_sequences(b);
  }
}

void Engine::activate_behaviour(Behaviour& b) {
  // The flag is set before the hook, so awake() runs once even if it causes another activation. It
  // also runs for a disabled behaviour, provided its object is active.
  if (!b.awoken_) {
    b.awoken_ = true;
    b.awake();
  }
  // Tested after awake(), which may have disabled the behaviour or deactivated its object.
  if (!b.enabled_ || !b.active_and_enabled()) return;
  b.on_enable();
  // The start hook is queued, not called, and only for a behaviour that has never started.
  // on_enable() may have destroyed it, hence the last test.
  if (!b.started_ && !b.start_queued_ && b.alive()) {
    b.start_queued_ = true;
    start_queue_.push_back(&b);
  }
}

void Engine::deactivate_behaviour(Behaviour& b) {
  // A behaviour that was already disabled gets no second on_disable(), but its sequences stop all
  // the same, since disabling alone leaves them running.
  if (b.awoken_ && b.enabled_) b.on_disable();
  stop_sequences(b);
}

void Engine::on_active_changed(GameObject& obj, bool now_active) {
  // Before the early return, so colliders follow their object's state even during a build, when
  // behaviours are not told.
  tell_physics(obj);
  if (building_ > 0 || !obj.scene() || !obj.scene()->live_) return;
  // Copy: a hook may add components.
  std::vector<Behaviour*> bs;
  for (auto& c : obj.components())
    if (c->is_behaviour() && c->alive()) bs.push_back(static_cast<Behaviour*>(c.get()));
  for (Behaviour* b : bs) {
    if (!b->alive()) continue;
    if (now_active) {
      // Asked again for each behaviour, because an earlier one's hook may have switched the object
      // off.
      if (obj.active_in_hierarchy()) activate_behaviour(*b);
    } else {
      deactivate_behaviour(*b);
    }
  }
}

void Engine::tell_physics(GameObject& obj) {
  for (auto& c : obj.components())
    if (auto* col = dynamic_cast<Collider*>(c.get())) physics_->set_active(col, obj.active_in_hierarchy());
}

void Engine::on_behaviour_enabled(Behaviour& b, bool on) {
  GameObject& o = b.object();
  if (building_ > 0 || !o.scene() || !o.scene()->live_ || !o.active_in_hierarchy()) return;
  if (on) {
    activate_behaviour(b);
  } else if (b.awoken_) {
    b.on_disable();  // its sequences go on
  }
}

void Engine::awaken(const std::vector<GameObject*>& objs) {
  // Flags first, so that every awake sees the whole scene as it will be.
  std::vector<ObjRef> refs(objs.begin(), objs.end());
  for (auto& r : refs) {
    // The references go null when an earlier awake destroys an object further down the list.
    if (!r) continue;
    for (auto& c : r->components())
      if (c->is_behaviour()) {
        auto* b = static_cast<Behaviour*>(c.get());
        // Behaviours of inactive objects are left unwoken; on_active_changed() wakes them when the
        // object is first activated.
        if (!r->active_in_hierarchy()) continue;
        if (!b->alive()) continue;
        activate_behaviour(*b);
      }
  }
}

GameObject* Engine::instantiate(std::string_view template_name, Vec3 position, Quat rotation, GameObject* parent) {
  const TemplateFn* fn = SceneRegistry::instance().find_template(template_name);
  if (!fn) {
    log("no template named " + std::string(template_name));
    return nullptr;
  }
  return instantiate(*fn, position, rotation, parent);
}

GameObject* Engine::instantiate(const TemplateFn& fn, Vec3 position, Quat rotation, GameObject* parent) {
  // Counts nesting, as a template may instantiate others. Only the outermost call brings it back
  // to zero and wakes everything, so awake hooks see the whole tree with its final position and
  // rotation.
  ++building_;
  GameObject* root = nullptr;
  try {
    root = &fn(*this, parent);
  } catch (...) {
    --building_;
    throw;
  }
  --building_;
  root->transform().set_position(position);
  root->transform().set_rotation(rotation);
  if (building_ == 0) {
    // Taken out before waking, since an awake hook may instantiate again and fill the list anew.
    auto objs = std::exchange(awaiting_awake_, {});
    awaken(objs);
  }
  return root;
}

void Engine::destroy(GameObject* obj, float delay) {
  if (!obj || !obj->alive()) return;
  if (delay <= 0) obj->destroy_pending_ = true;
  // The deadline is in game time, so it does not come nearer at time scale 0. A negative delay
  // counts as none.
  pending_destroy_.push_back({obj, game_time_ + std::max(0.0f, delay)});
}

void Engine::destroy(Component* c) {
  if (c && c->alive()) pending_component_destroy_.push_back(c);
}

void Engine::destroy_immediate(GameObject* obj) {
  if (obj && obj->alive()) destroy_now(*obj);
}

void Engine::destroy_now(GameObject& obj, bool release) {
  // Unlinked first, so the parent's child list never points at an object that is about to be
  // freed.
  if (obj.parent_) std::erase(obj.parent_->children_, &obj);
  obj.parent_ = nullptr;
  std::vector<GameObject*> subtree;
  obj.collect_subtree(subtree);
  // Disable hooks while everything is still there, then destroy hooks.
  for (GameObject* o : subtree) {
    if (o->active_in_hierarchy_) {
      // Cleared for each object before its own disable hooks, so finds made from those hooks no
      // longer return it.
      o->active_in_hierarchy_ = false;
      on_active_changed(*o, false);
    }
  }
  for (GameObject* o : subtree)
    for (auto& c : o->components())
      if (c->is_behaviour()) {
        auto* b = static_cast<Behaviour*>(c.get());
        // Only behaviours that were woken get the destroy hook. Nothing is marked dead until all
        // these hooks have run, so they can still reach the rest of the subtree.
        if (b->awoken_ && b->alive()) b->on_destroy();
      }
  for (GameObject* o : subtree) {
    for (auto& c : o->components()) {
      if (c->is_behaviour()) stop_sequences(*static_cast<Behaviour*>(c.get()));
      c->mark_dead();
    }
    o->mark_dead();
  }
  if (!release) return;
  // One pass over the scene's list, however large the subtree.
  std::vector<std::unique_ptr<GameObject>>& list = obj.scene_->objects_;
  // Survivors slide down in their old order, which finds depend on. The dead move to the graveyard
  // and stay allocated until the end of the frame, as callers further up may still hold pointers
  // to them.
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->alive())
      list[kept++] = std::move(list[i]);
    else
      graveyard_.push_back(std::move(list[i]));
  }
  list.resize(kept);
}

void Engine::dont_destroy_on_load(GameObject* obj) {
  if (!obj || !obj->alive()) return;
  if (obj->parent_) obj->set_parent(nullptr, true);
  Scene* from = obj->scene_;
  if (from == persistent_.get()) return;
  std::vector<GameObject*> subtree;
  obj->collect_subtree(subtree);
  for (GameObject* o : subtree) {
    // From the back: what is kept is most often just made, and a race has tens of thousands.
    auto rit = std::find_if(from->objects_.rbegin(), from->objects_.rend(), [o](auto& p) { return p.get() == o; });
    if (rit == from->objects_.rend()) continue;
    // A reverse iterator's base() is one past its element, so it is advanced first. For the last
    // object, rit.base() would be end(), while this gives the object itself.
    auto it = std::next(rit).base();
    persistent_->objects_.push_back(std::move(*it));
    from->objects_.erase(it);
    o->scene_ = persistent_.get();
    // A fresh number, because the object now stands at the back of the kept list and the tag finds
    // compare these numbers.
    o->scene_order_ = next_object_order_++;
  }
}

// [FINDING] ----

// The kept objects first: they are the older ones, so a find prefers the surviving
// single instance over a copy that is about to destroy itself.
std::vector<Scene*> Engine::loaded_scenes() const { return {persistent_.get(), active_.get()}; }

GameObject* Engine::find(std::string_view name) const {
  for (Scene* s : loaded_scenes())
    for (auto& o : s->objects())
      if (o->active_in_hierarchy() && o->name() == name) return o.get();
  return nullptr;
}

void Engine::index_tag(GameObject& obj) {
  if (obj.tag_ == kDefaultTag || obj.tag_slot_ != SIZE_MAX) return;
  std::vector<GameObject*>& list = tagged_[obj.tag_];
  obj.tag_slot_ = list.size();
  list.push_back(&obj);
}

// Must be called while `tag_` still holds the old tag, since that is the key of the list to leave.
void Engine::untag(GameObject& obj) {
  if (obj.tag_slot_ == SIZE_MAX) return;
  auto it = tagged_.find(obj.tag_);
  if (it != tagged_.end()) {
    // Order in the list does not matter: a find orders by the scenes' own order.
    std::vector<GameObject*>& list = it->second;
    const size_t i = obj.tag_slot_;
    if (i < list.size() && list[i] == &obj) {
      // The last entry fills the gap: removing slot 1 of four moves slot 3 there and updates its
      // index. When the object is itself last this changes nothing before the pop.
      list[i] = list.back();
      list[i]->tag_slot_ = i;
      list.pop_back();
    }
  }
  obj.tag_slot_ = SIZE_MAX;
}

GameObject* Engine::find_with_tag(std::string_view tag) const {
  if (tag == kDefaultTag) {
    for (Scene* s : loaded_scenes())
      for (auto& o : s->objects())
        if (o->active_in_hierarchy() && o->tag() == tag) return o.get();
    return nullptr;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return nullptr;
  // The first in scene order: the kept objects', else the active scene's.
  GameObject* kept = nullptr;
  GameObject* in_active = nullptr;
  for (GameObject* o : it->second) {
    if (!o->active_in_hierarchy()) continue;
    GameObject** best = o->scene_ == persistent_.get() ? &kept : o->scene_ == active_.get() ? &in_active : nullptr;
    if (!best) continue;  // a scene still loading
    // The list has no order, so the lowest scene number wins within each of the two scenes.
    if (!*best || o->scene_order_ < (*best)->scene_order_) *best = o;
  }
  return kept ? kept : in_active;
}

std::vector<GameObject*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag == kDefaultTag) {
    for (Scene* s : loaded_scenes())
      for (auto& o : s->objects())
        if (o->active_in_hierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
  }
  auto it = tagged_.find(tag);
  if (it == tagged_.end()) return out;
  for (GameObject* o : it->second)
    if (o->active_in_hierarchy() && (o->scene_ == persistent_.get() || o->scene_ == active_.get())) out.push_back(o);
  const Scene* kept = persistent_.get();
  std::sort(out.begin(), out.end(), [kept](const GameObject* a, const GameObject* b) {
    const bool ak = a->scene_ == kept, bk = b->scene_ == kept;
    // Kept objects come first whatever their number: a kept one numbered 900 precedes an active
    // scene's number 3.
    if (ak != bk) return ak;
    return a->scene_order_ < b->scene_order_;
  });
  return out;
}

Component* Engine::find_instance(const ClassInfo& cls) const {
  for (Scene* s : loaded_scenes())
    for (auto& o : s->objects())
      for (auto& c : o->components())
        if (c->alive() && cls.is_instance(*c)) return c.get();
  return nullptr;
}

// [SEQUENCES] sequences and delayed calls ----

void Engine::suspend_current(std::coroutine_handle<> h, Wait::Kind kind, double seconds) {
  auto typed = std::coroutine_handle<Sequence::promise_type>::from_address(h.address());
  SequenceState* st = typed.promise().state;
  if (!st) return;
  // The coroutine that actually suspended, which can be one nested inside the root. resume()
  // continues this one.
  st->leaf = h;
  st->wait.kind = kind;
  st->wait.set_frame = frame_count_;
  // Read for timed waits only; the other kinds ignore it.
  st->wait.until = kind == Wait::Kind::real_time ? real_time_ + seconds : game_time_ + seconds;
}

void Engine::start_sequence(Behaviour& owner, Sequence seq) {
  // Takes over the coroutine handle, which the Scheduled entry then destroys. An empty sequence is
  // ignored.
  auto h = seq.release();
  if (!h) return;
  auto s = std::make_unique<Scheduled>();
  s->order = ++schedule_counter_;
  s->owner = &owner;
  s->owner_life = owner.life();
  s->root = h;
  s->state = std::make_unique<SequenceState>();
  s->state->engine = this;
  s->state->leaf = h;
  h.promise().state = s->state.get();
  Scheduled& ref = *s;
  scheduled_.push_back(std::move(s));
  // A sequence of an inactive object does not start, as it could never resume.
  if (!owner.object().active_in_hierarchy()) {
    ref.cancelled = true;
    return;
  }
  // Runs the body up to its first wait before start_sequence() returns.
  resume(ref);
}

void Engine::resume(Scheduled& s) {
  if (s.finished || s.cancelled || s.running) return;
  s.running = true;
  std::coroutine_handle<> leaf = s.state->leaf;
  // Cleared before resuming, because the body records its next wait through suspend_current()
  // while it runs. Clearing afterwards would wipe that out.
  s.state->wait = {};
  leaf.resume();
  s.running = false;
  if (s.state->done) {
    // Marked before the rethrow, so a failed sequence is still swept out although the exception
    // leaves through the caller.
    s.finished = true;
    if (s.state->error) {
      std::fprintf(stderr, "a timed sequence of %s failed\n", s.owner_alive() ? std::string(s.owner->type_name()).c_str() : "?");
      std::rethrow_exception(s.state->error);
    }
  }
}

void Engine::stop_sequences(const Behaviour& owner) {
  // Only flags, so a sequence may stop itself or others while the list is being walked. Delayed
  // calls are left alone and outlast a deactivated object.
  for (auto& s : scheduled_)
    if (s->owner == &owner && !s->is_call()) s->cancelled = true;
}

void Engine::invoke(Behaviour& owner, std::string_view op, float delay) {
  auto s = std::make_unique<Scheduled>();
  s->order = ++schedule_counter_;
  s->owner = &owner;
  s->owner_life = owner.life();
  s->op = std::string(op);
  s->due = game_time_ + std::max(0.0f, delay);
  s->set_frame = frame_count_;
  scheduled_.push_back(std::move(s));
}

void Engine::cancel_invoke(const Behaviour& owner, std::string_view op) {
  // An empty name cancels all of the owner's delayed calls.
  for (auto& s : scheduled_)
    if (s->owner == &owner && s->is_call() && (op.empty() || s->op == op)) s->cancelled = true;
}

bool Engine::is_invoking(const Behaviour& owner, std::string_view op) const {
  for (auto& s : scheduled_)
    if (s->owner == &owner && s->is_call() && !s->cancelled && !s->finished && s->op == op) return true;
  return false;
}

size_t Engine::running_sequences() const {
  size_t n = 0;
  for (auto& s : scheduled_)
    if (!s->is_call() && !s->cancelled && !s->finished) ++n;
  return n;
}

bool Engine::wait_over(const Scheduled& s) const {
  if (s.is_call()) return frame_count_ > s.set_frame && game_time_ + kTimeEpsilon >= s.due;
  const Wait& w = s.state->wait;
  // A wait never ends in the frame that set it: one of 0 seconds made in frame 10 resumes in frame
  // 11.
  if (frame_count_ <= w.set_frame) return false;
  switch (w.kind) {
    case Wait::Kind::none:
    case Wait::Kind::next_frame: return true;
    case Wait::Kind::game_time: return game_time_ + kTimeEpsilon >= w.until;
    case Wait::Kind::real_time: return real_time_ + kTimeEpsilon >= w.until;
    case Wait::Kind::next_physics_step: return false;
  }
  return false;
}

void Engine::run_scheduled() {
  // Entries added during the pass lie beyond `n` and wait for the next frame. Nothing is removed
  // until the loop is done, so the indices hold.
  for (size_t i = 0, n = scheduled_.size(); i < n; ++i) {
    Scheduled& s = *scheduled_[i];
    if (s.finished || s.cancelled) continue;
    // First of the owner tests, as the ones below dereference the owner.
    if (!s.owner_alive()) {
      s.cancelled = true;
      continue;
    }
    if (!s.is_call() && !s.owner->object().active_in_hierarchy()) {
      s.cancelled = true;
      continue;
    }
    if (!wait_over(s)) continue;
    if (s.is_call()) {
      // Set before the call, so is_invoking() is already false inside the operation, which can
      // schedule itself again as a new entry.
      s.finished = true;
      const ClassInfo* cls = s.owner->class_info();
      const OpInfo* op = cls ? cls->op(s.op) : nullptr;
      if (!op) {
        log("no operation " + s.op + " to call on " + std::string(s.owner->type_name()));
        continue;
      }
      op->call(*s.owner, 0);
    } else {
      resume(s);
    }
  }
  compact_schedule();
}

void Engine::compact_schedule() {
  std::erase_if(scheduled_, [](const std::unique_ptr<Scheduled>& s) {
    // A running coroutine's frame must not be destroyed, so a sequence that stopped itself stays
    // until it has suspended.
    return (s->finished || s->cancelled) && !s->running;
  });
}

// [SCENES] ----

void Engine::load_scene(std::string_view name) {
  // Only noted here and carried out by end_of_frame(), so the calling hook's scene is not torn
  // down under it. A second request in the same frame replaces the first.
  requested_scene_ = std::string(name);
  scene_requested_ = true;
}

std::shared_ptr<const SceneLoad> Engine::load_scene_async(std::string_view name) {
  auto state = std::make_shared<SceneLoad>();
  state->name = std::string(name);
  const SceneBuildFn* fn = SceneRegistry::instance().scene(name);
  if (!fn) {
    state->failed = true;
    log("Scene '" + state->name + "' couldn't be loaded: no scene of that name");
    return state;
  }
  // A load still being built is discarded, along with its partial scene.
  async_ = std::make_unique<AsyncLoad>();
  async_->state = state;
  async_->scene = std::make_unique<Scene>(*this, state->name);
  return state;
}

void Engine::start(std::string_view first_scene) {
  std::string name(first_scene.empty() ? SceneRegistry::instance().first_scene() : std::string(first_scene));
  auto scene = build_scene(name);
  if (!scene) throw std::runtime_error("no scene named " + name);
  switch_to(std::move(scene));
}

const std::string& Engine::active_scene_name() const { return active_->name(); }

std::unique_ptr<Scene> Engine::build_scene(const std::string& name) {
  const SceneBuildFn* fn = SceneRegistry::instance().scene(name);
  if (!fn) return nullptr;
  auto scene = std::make_unique<Scene>(*this, name);
  // Root objects made by the build function land in the new scene. The previous target is put back
  // afterwards, so builds can nest.
  Scene* prev = std::exchange(build_target_, scene.get());
  SceneBuilder b(*this, *scene);
  (*fn)(b);
  // By index with the size read each time, as a part may add further parts.
  for (size_t i = 0; i < b.parts_.size(); ++i) b.parts_[i](b);
  build_target_ = prev;
  return scene;
}

void Engine::advance_async_load() {
  if (!async_) return;
  AsyncLoad& a = *async_;
  Scene* prev = std::exchange(build_target_, a.scene.get());
  if (!a.builder) {
    // First frame of the load: the scene's own build function, which lists its parts.
    a.builder = std::make_unique<SceneBuilder>(*this, *a.scene);
    (*SceneRegistry::instance().scene(a.state->name))(*a.builder);
  } else {
    // On the simulated clock one part a frame, so scripts see the same steps every run; on
    // the real clock as many parts as fit in about a drawn frame's time, so drawing the
    // loading screen does not slow the load.
    constexpr auto kWorkPerFrame = std::chrono::milliseconds(16);
    const auto begun = std::chrono::steady_clock::now();
    while (a.next_part < a.builder->parts_.size()) {
      a.builder->parts_[a.next_part++](*a.builder);
      if (config_.simulated_clock || std::chrono::steady_clock::now() - begun >= kWorkPerFrame) break;
    }
  }
  build_target_ = prev;
  size_t total = a.builder->parts_.size();
  a.state->progress = total == 0 ? 1.0f : static_cast<float>(a.next_part) / static_cast<float>(total);
  if (a.next_part >= total && a.state->progress >= 1.0f) {
    auto done = std::move(async_);
    done->state->progress = 1;
    switch_to(std::move(done->scene));
    done->state->done = true;
  }
}

void Engine::switch_to(std::unique_ptr<Scene> next) {
  // The old scene goes with its hooks; the kept objects stay.
  std::vector<GameObject*> roots;
  // Roots are gathered before any is destroyed, because the hooks may add objects to the list
  // being walked.
  for (auto& o : active_->objects())
    if (!o->parent()) roots.push_back(o.get());
  for (GameObject* r : roots)
    if (r->alive()) destroy_now(*r, /*release=*/false);
  compact_schedule();  // ended sequences' frames go before the behaviours they belong to
  // The new scene is in place before the old one is freed, so code that runs during the freeing
  // finds a valid active scene.
  auto old = std::exchange(active_, std::move(next));
  old.reset();

  active_->live_ = true;
  std::vector<GameObject*> all;
  std::vector<GameObject*> changed;
  for (auto& o : active_->objects()) {
    all.push_back(o.get());
    if (!o->parent()) o->refresh_active(true, changed);
  }
  // Physics alone is told here. Behaviours wait for awaken(), which runs once every object has its
  // final active state.
  for (GameObject* o : changed) tell_physics(*o);
  events_.record("scene " + active_->name());
  awaken(all);
  // The scene's awake hooks have run by now, but its start hooks are only queued and come with the
  // next frame.
  for (auto& fn : scene_loaded_) fn(*active_);
}

void Engine::end_of_frame() {
  // Delayed and end-of-frame destruction.
  if (!pending_destroy_.empty()) {
    // Moved out first, since destroy hooks may ask for more destruction. Those requests join the
    // emptied list and are looked at next frame, together with the ones not yet due.
    auto due = std::move(pending_destroy_);
    pending_destroy_.clear();
    for (auto& p : due) {
      if (!p.obj) continue;
      if (p.at <= game_time_ + kTimeEpsilon)
        destroy_now(*p.obj);
      else
        pending_destroy_.push_back(std::move(p));
    }
  }
  if (!pending_component_destroy_.empty()) {
    auto cs = std::exchange(pending_component_destroy_, {});
    for (auto& ref : cs) {
      Component* c = ref.get();
      if (!c) continue;  // went with its object
      GameObject& o = c->object();
      if (c->is_behaviour()) {
        auto* b = static_cast<Behaviour*>(c);
        // The same order as for whole objects: disable hook, then destroy hook, then marked dead.
        if (o.active_in_hierarchy()) deactivate_behaviour(*b);
        if (b->awoken_) b->on_destroy();
      }
      c->mark_dead();
      auto it = std::find_if(o.components_.begin(), o.components_.end(), [c](auto& p) { return p.get() == c; });
      forget_component(**it);
      // Kept allocated until the sequences have been compacted, as their frames may point into it.
      component_graveyard_.push_back(std::move(*it));
      o.components_.erase(it);
    }
  }

  if (scene_requested_) {
    scene_requested_ = false;
    std::string name = std::exchange(requested_scene_, {});
    // A background load is dropped only once the requested scene has been built. An unknown name
    // leaves that load in place, though it does not advance this frame.
    if (auto scene = build_scene(name)) {
      async_.reset();
      switch_to(std::move(scene));
    } else {
      log("Scene '" + name + "' couldn't be loaded: no scene of that name");
    }
  } else {
    advance_async_load();
  }

  compact_schedule();  // frames of ended sequences go before their behaviours
  graveyard_.clear();
  component_graveyard_.clear();
  // Sweeping only past 64 holes and a quarter of the list keeps the cost rare: of 300 slots, 70
  // holes are left and 80 are swept. Every `slot_` must then be rewritten.
  if (behaviour_holes_ > 64 && behaviour_holes_ * 4 > behaviours_.size()) {
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    behaviour_holes_ = 0;
  }
  // No walk is in progress here, so entries can shift without upsetting `walk_at_`.
  if (step_holes_ > 0) {
    std::erase_if(steps_, [](const StepEntry& e) { return e.b == nullptr; });
    step_holes_ = 0;
  }
}

}  // namespace pf
