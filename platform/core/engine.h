// The engine: owns the loaded scenes and runs the frame.
//
// One frame, in this order:
//   1. input is settled (what the back ends fed becomes this frame's touches and presses);
//   2. physics steps of 0.02 s of game time (none at time scale 0, at most 8 a frame): every
//      physics-step hook, then free bodies move, then trigger and contact callbacks;
//   3. the main-thread action queue is drained, start hooks of newly enabled behaviours run,
//      then every frame step, in scene order;
//   4. timed sequences and delayed calls whose time has come resume, in the order started;
//   5. late steps;
//   6. requested scene loads and end-of-frame destruction are carried out.
// Drawing is the window's business and happens after frame() returns.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/action_queue.h"
#include "platform/system/application.h"
#include "platform/core/events.h"
#include "platform/ui/input.h"
#include "platform/core/object.h"
#include "platform/core/outside_work.h"
#include "platform/core/registry.h"
#include "platform/core/scene.h"
#include "platform/core/sequence.h"
#include "platform/media/render.h"
#include "platform/standins/packages.h"
#include "platform/ui/ui_input.h"

namespace pf {

class Physics;
class SettingsStore;
class AudioSource;
class Camera;
class MeshRenderer;
class Button;
class Canvas;
class Light;
class ParticleEmitter;

struct EngineConfig {
  std::string data_dir;  // the settings database lives here; empty: no store
  uint64_t seed = 1;
  bool simulated_clock = true;  // the driver's clock; the window uses the real one
};

// A sound played once, for the audio back end.
struct SoundCue {
  std::string clip;
  float volume = 1;
};

// A scene loading in the background.
struct SceneLoad {
  std::string name;
  float progress = 0;  // 0..1, rises as the scene's parts are built
  bool done = false;
  bool failed = false;  // no scene of that name
};

// Components the engine keeps lists of, for the window and the physics. Read-only to everyone
// but the component type itself, which joins and leaves as it is attached and freed.
template <class T>
class ComponentList {
 public:
  // In the order they joined. Removals only blank their slot and are swept out at the next
  // look, so tearing down a scene of tens of thousands of renderers is one pass, not one each.
  // Each component keeps its own index, so joining costs no more than the push: a race scene
  // builds some 45,000 renderers, and a keyed map of them was a third of its loading.
  const std::vector<T*>& items() const {
    if (removed_ > 0) sweep();
    return items_;
  }

 private:
  friend T;
  void add(T* c) {
    c->list_slot_ = items_.size();
    items_.push_back(c);
  }
  void remove(T* c) {
    const size_t i = c->list_slot_;
    if (i >= items_.size() || items_[i] != c) return;
    items_[i] = nullptr;
    c->list_slot_ = SIZE_MAX;
    ++removed_;
  }
  void sweep() const {
    std::erase(items_, nullptr);
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->list_slot_ = i;
    removed_ = 0;
  }
  mutable std::vector<T*> items_;
  mutable size_t removed_ = 0;
};

// Components of one kind on objects active in the scene, in the order they were attached, for
// the window to walk without passing over the rest (a race scene holds tens of thousands of
// renderers and shows a level's worth). A component joins as it is attached to an active
// object or as its object becomes active; one whose object is no longer active is dropped at
// the next look, and joins again in its old place when the object comes back.
template <class T>
class ActiveList {
 public:
  const std::vector<T*>& items() {
    std::erase_if(items_, [](T* c) {
      if (c->object().active_in_hierarchy()) return false;
      c->in_active_list_ = false;
      return true;
    });
    return items_;
  }

 private:
  friend T;
  static bool before(const T* c, uint64_t order) { return c->active_order_ < order; }
  void attached(T* c) {
    c->active_order_ = next_order_++;
    if (c->object().active_in_hierarchy()) join(c);
  }
  void join(T* c) {
    if (c->in_active_list_) return;
    c->in_active_list_ = true;
    if (items_.empty() || items_.back()->active_order_ < c->active_order_)
      items_.push_back(c);
    else
      items_.insert(std::lower_bound(items_.begin(), items_.end(), c->active_order_, before), c);
  }
  void remove(T* c) {
    if (!c->in_active_list_) return;
    c->in_active_list_ = false;
    auto it = std::lower_bound(items_.begin(), items_.end(), c->active_order_, before);
    if (it != items_.end() && *it == c) items_.erase(it);
  }
  std::vector<T*> items_;
  uint64_t next_order_ = 0;
};

class Engine {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxStepsPerFrame = 8;

  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the frame ---
  void frame(float unscaled_dt);
  uint64_t frame_count() const { return frame_count_; }
  int steps_last_frame() const { return steps_last_frame_; }

  // --- time ---
  // Frame time; inside a physics step, the step (as code written for either expects).
  float delta_time() const { return in_fixed_step_ ? kFixedStep : delta_time_; }
  float unscaled_delta_time() const { return unscaled_dt_; }
  float smooth_delta_time() const { return smooth_dt_; }
  float fixed_delta_time() const { return kFixedStep; }
  double time() const { return game_time_; }
  double real_time() const { return real_time_; }
  float time_scale() const { return time_scale_; }
  void set_time_scale(float s) { time_scale_ = s < 0 ? 0 : s; }
  bool in_fixed_step() const { return in_fixed_step_; }

  // --- scenes ---
  // Replaces the active scene at the end of this frame.
  void load_scene(std::string_view name);
  // Builds the scene over the next frames; it replaces the active scene when done.
  std::shared_ptr<const SceneLoad> load_scene_async(std::string_view name);
  // Loads the registry's first scene at once (the launch).
  void start(std::string_view first_scene = {});
  const std::string& active_scene_name() const;
  Scene* active_scene() const { return active_.get(); }
  Scene& persistent_scene() { return *persistent_; }
  // The objects kept across loads first, then the active scene.
  std::vector<Scene*> loaded_scenes() const;
  void on_scene_loaded(std::function<void(Scene&)> fn) { scene_loaded_.push_back(std::move(fn)); }

  // --- objects ---
  GameObject& create_object(std::string name, GameObject* parent = nullptr);
  // A copy of a named template ("resource") at a position and rotation; null when unknown.
  GameObject* instantiate(std::string_view template_name, Vec3 position, Quat rotation = {},
                          GameObject* parent = nullptr);
  GameObject* instantiate(const TemplateFn& fn, Vec3 position, Quat rotation = {}, GameObject* parent = nullptr);
  // At the end of this frame (after `delay` game seconds when given).
  void destroy(GameObject* obj, float delay = 0);
  void destroy(Component* c);
  // At once: hooks stop and finds miss it now; memory goes at the end of the frame.
  void destroy_immediate(GameObject* obj);
  // Keeps a root object (its parent is dropped) across every later scene load.
  void dont_destroy_on_load(GameObject* obj);

  // Finding, active objects only, in scene order.
  GameObject* find(std::string_view name) const;
  GameObject* find_with_tag(std::string_view tag) const;
  std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
  template <class T>
  T* find_of_type() const {
    for (Scene* s : loaded_scenes())
      for (auto& o : s->objects())
        if (o->active_in_hierarchy())
          if (T* t = o->template get<T>()) return t;
    return nullptr;
  }
  // The driver's and inspector's look-up: first instance, active or not.
  Component* find_instance(const ClassInfo& cls) const;

  // --- sequences and delayed calls ---
  void start_sequence(Behaviour& owner, Sequence seq);
  void stop_sequences(const Behaviour& owner);
  void invoke(Behaviour& owner, std::string_view op, float delay);
  void cancel_invoke(const Behaviour& owner, std::string_view op);
  bool is_invoking(const Behaviour& owner, std::string_view op) const;
  size_t running_sequences() const;

  // --- services ---
  ActionQueue& actions() { return actions_; }
  // Answers of work done outside the main thread, handed back through the action queue at
  // their due time (on the simulated clock a fixed time after the request).
  OutsideWork& outside_work() { return outside_; }
  EventLog& events() { return events_; }
  Input& input() { return input_; }
  Application& app() { return app_; }
  WallClock& clock() { return clock_; }
  Random& random() { return random_; }
  Physics& physics() { return *physics_; }
  // The settings store; throws when the engine was made without a data folder.
  SettingsStore& prefs();
  bool has_prefs() const { return prefs_ != nullptr; }
  // The application's pause notification: hooks run and the store is written out. While
  // paused a frame only moves the wall clock on: no game time passes and nothing runs.
  void set_paused(bool paused);
  bool paused() const { return paused_; }
  // Quit: the store is written out first.
  void shutdown();

  // A log line: written to standard error and recorded as `log TEXT`.
  void log(std::string_view text);

  // One-shot sounds since the audio back end last took them (the oldest go when nobody takes
  // them, as in the headless driver).
  static constexpr size_t kMaxSoundCues = 256;
  void cue_sound(std::string clip, float volume);
  std::vector<SoundCue> take_sound_cues() { return std::exchange(sound_cues_, {}); }

  // Pictures the scenes made in code, by name; they go with the engine.
  TextureLibrary& textures() { return textures_; }
  const TextureLibrary& textures() const { return textures_; }

  // The outside packages' stand-ins, one of each type, made on first use:
  // `engine.package<PlatformIntents>().share_text(...)`.
  template <class T>
  T& package() {
    return packages_.get<T>(*this);
  }
  Packages& packages() { return packages_; }
  // The one instance of T kept across scene loads in this engine (`Kept<T>`), null until set.
  template <class T>
  Ref<T>& kept() {
    return package<Kept<T>>().instance;
  }

  // What the window and the physics draw from; each type joins and leaves its list itself.
  ComponentList<AudioSource>& audio_sources() { return audio_sources_; }
  ComponentList<Camera>& cameras() { return cameras_; }
  ComponentList<MeshRenderer>& renderers() { return renderers_; }
  // The renderers on active objects: what the window culls from (each still has its own
  // enabled flag to check).
  ActiveList<MeshRenderer>& active_renderers() { return active_renderers_; }
  ComponentList<Canvas>& canvases() { return canvases_; }
  // Buttons that keys hold (Button::held_by), so the UI pass need not walk every widget.
  ComponentList<Button>& key_held_buttons() { return key_held_buttons_; }
  ComponentList<Light>& lights() { return lights_; }
  ComponentList<ParticleEmitter>& particles() { return particles_; }

 private:
  // Lifecycle hooks: objects, behaviours and the waits call these.
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend struct WaitAwaiter;

  // A transform's pose or parent changed: its new stamp, above every earlier one.
  uint64_t next_move_stamp() { return ++move_stamps_; }

  void on_component_added(Component& c);
  void on_active_changed(GameObject& obj, bool now_active);
  // Colliders on an object that became active or inactive join or leave the physics' step.
  void tell_physics(GameObject& obj);
  void on_behaviour_enabled(Behaviour& b, bool on);
  // Objects with a tag other than the default one are kept in a list per tag, so a find by tag
  // looks at those alone rather than at every object of a race (tens of thousands).
  void index_tag(GameObject& obj);
  void untag(GameObject& obj);
  // A started behaviour that may now be enabled and active joins the list the steps walk.
  void join_steps(Behaviour& b);
  // A component is being freed: it leaves every list.
  void forget_component(Component& c);
  // Fills in when the current sequence resumes.
  void suspend_current(std::coroutine_handle<> h, Wait::Kind kind, double seconds);

  struct Scheduled;
  struct PendingDestroy {
    ObjRef obj;
    double at;
  };

  void run_fixed_steps();
  // Calls one step hook on every started, enabled and active behaviour, in joining order.
  void walk_steps(void (Behaviour::*hook)());
  void run_starts();
  void run_scheduled();
  void end_of_frame();
  void switch_to(std::unique_ptr<Scene> next);
  void awaken(const std::vector<GameObject*>& objs);
  void activate_behaviour(Behaviour& b);
  void deactivate_behaviour(Behaviour& b);
  // Hooks, then the subtree is dead; `release` hands its memory to the end of the frame (a
  // scene being replaced frees all of its objects at once instead).
  void destroy_now(GameObject& obj, bool release = true);
  void free_dead_objects();
  std::unique_ptr<Scene> build_scene(const std::string& name);
  void advance_async_load();
  void resume(Scheduled& s);
  bool wait_over(const Scheduled& s) const;
  void compact_schedule();
  Scene* target_scene(GameObject* parent) const;

  EngineConfig config_;
  EventLog events_;
  ActionQueue actions_;
  OutsideWork outside_{*this};
  Input input_;
  UiInput ui_input_;
  Application app_{events_};
  WallClock clock_;
  Random random_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<SettingsStore> prefs_;

  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::function<void(Scene&)>> scene_loaded_;
  std::vector<SoundCue> sound_cues_;
  std::string requested_scene_;
  bool scene_requested_ = false;

  struct AsyncLoad {
    std::shared_ptr<SceneLoad> state;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuilder> builder;
    size_t next_part = 0;
  };
  std::unique_ptr<AsyncLoad> async_;

  // Every behaviour in creation order (scene order); null where one was destroyed.
  std::vector<Behaviour*> behaviours_;
  std::vector<Ref<Behaviour>> start_queue_;
  std::vector<std::unique_ptr<Scheduled>> scheduled_;
  Scheduled* running_ = nullptr;
  std::vector<PendingDestroy> pending_destroy_;
  std::vector<Ref<Component>> pending_component_destroy_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;  // destroyed, freed at the end of the frame
  std::vector<std::unique_ptr<Component>> component_graveyard_;
  std::vector<GameObject*> awaiting_awake_;
  Scene* build_target_ = nullptr;
  size_t behaviour_holes_ = 0;
  // The behaviours whose steps may run, in joining order: every started one that is enabled and
  // active is here (a race scene holds forty levels, one of them active). A walk drops those it
  // finds stopped; they join again as they are enabled or activated. Gaps keep their order, so
  // a rejoining behaviour takes its old place.
  struct StepEntry {
    uint64_t order;
    Behaviour* b;
  };
  std::vector<StepEntry> steps_;
  size_t step_holes_ = 0;
  size_t walk_at_ = SIZE_MAX;  // the walk in progress, if any
  uint64_t next_join_order_ = 0;
  // The objects with a tag other than the default one, by tag, in no order.
  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tagged_;
  uint64_t next_object_order_ = 0;
  bool tearing_down_ = false;
  int building_ = 0;
  bool paused_ = false;

  uint64_t frame_count_ = 0;
  uint64_t move_stamps_ = 0;
  int steps_last_frame_ = 0;
  float delta_time_ = 0, unscaled_dt_ = 0, smooth_dt_ = 1.0f / 60;
  double game_time_ = 0, real_time_ = 0, fixed_time_ = 0;
  float time_scale_ = 1;
  bool in_fixed_step_ = false;
  uint64_t schedule_counter_ = 0;

  TextureLibrary textures_;
  ComponentList<AudioSource> audio_sources_;
  ComponentList<Camera> cameras_;
  ComponentList<MeshRenderer> renderers_;
  ActiveList<MeshRenderer> active_renderers_;
  ComponentList<Canvas> canvases_;
  ComponentList<Button> key_held_buttons_;
  ComponentList<Light> lights_;
  ComponentList<ParticleEmitter> particles_;
  // Declared last, so the stand-ins go before the services they use.
  Packages packages_;
};

}  // namespace pf
