#include "race/roster.h"

#include "frame/run_state.h"
#include "frame/saved_keys.h"
#include "platform/store/settings_store.h"
#include "combat/attack.h"
#include "platform/standins/action_kit.h"
#include "platform/standins/motorbike.h"
#include "riders/horse_control.h"
#include "race/quest_manager.h"

namespace {

// An index outside the list gives null just as an empty slot does, so callers test the result and
// not the index.
pf::GameObject* at(const std::vector<pf::ObjRef>& list, int i) {
  if (i < 0 || static_cast<size_t>(i) >= list.size()) return nullptr;
  return list[static_cast<size_t>(i)].get();
}

template <class Meter>
void point_meter(pf::GameObject* rider, pf::GameObject* destination) {
  if (!rider) return;
  if (auto* meter = rider->get<Meter>()) meter->Destinationpoint = destination;
}

}  // namespace

// ---------------------------------------------------------------- dogsactive

void dogsactive::start() {
  engine().set_time_scale(1);
  // An engine without a store (a bare test engine) reads the absent value.
  const keys::IntKey& key = RunState::of(engine()).choice != 0 ? keys::Quest1 : keys::Quest;
  numbers = engine().has_prefs() ? key.get(engine().prefs()) : 0;

  // The level manager has written QuestManager.TTT in its own start step, which runs first.
  pf::GameObject* destination = RunState::of(engine()).TTT ? engine().find_with_tag("Dpoint") : at(finishpoint, numbers);
  if (destination) {
    point_meter<FindDistance>(at(BikeModels, RunState::of(engine()).count), destination);
    point_meter<FindDistance>(germanshepherds.get(), destination);
  }

  for (auto& m : models)
    if (m) m->set_active(false);
  for (auto& b : BikeModels)
    if (b) b->set_active(false);

  auto* bike_cam = cams ? cams->get<pf::MotorbikeFollowCamera>() : nullptr;
  auto* horse_cam = cams ? cams->get<pf::VehicleFollowCamera>() : nullptr;
  if (RunState::of(engine()).choice == 0) {
    pf::GameObject* bike = at(BikeModels, RunState::of(engine()).count);
    if (bike) {
      bike->set_active(true);
      if (auto* controller = bike->get<pf::MotorbikeController>()) controller->set_enabled(true);
    }
    if (horse_cam) horse_cam->set_enabled(false);
    if (bike_cam) {
      bike_cam->set_enabled(true);
      bike_cam->target = bike;
      bike_cam->rider = at(BikerModels, RunState::of(engine()).count);
    }
  } else if (RunState::of(engine()).choice == 1) {
    if (pf::GameObject* horse_model = at(models, RunState::of(engine()).count)) horse_model->set_active(true);
    if (bike_cam) bike_cam->set_enabled(false);
    if (horse_cam) horse_cam->set_enabled(true);
    int i = RunState::of(engine()).count;
    if (i >= 0 && i <= 2 && germanshepherds) {
      pf::GameObject* model = at(models, i);
      pf::Animator* anim = static_cast<size_t>(i) < Anims.size() ? Anims[static_cast<size_t>(i)].get() : nullptr;
      if (auto* attack = germanshepherds->get<AttackTriggerC>()) attack->mainModel = model;
      if (auto* input = germanshepherds->get<PlayerInputControllerC>()) input->mainModel = model;
      if (auto* driver = germanshepherds->get<pf::RiderAnimation>()) driver->animator = anim;
      if (auto* horse = germanshepherds->get<HorseControll>()) horse->Anim = anim;
    }
  }
}

void dogsactive::disableComponents() { start_sequence(joysticks_off_later()); }

// The caller continues at once; the joysticks are tested after the wait because the reference may
// have changed by then.
pf::Sequence dogsactive::joysticks_off_later() {
  co_await pf::wait_seconds(kJoystickOffDelay);
  if (joysticks) joysticks->set_active(false);
}

void dogsactive::enableComponents() {
  if (joysticks) joysticks->set_active(false);
}

PF_REGISTER(dogsactive) {
  c.field("finishpoint", &dogsactive::finishpoint)
      .field("germanshepherds", &dogsactive::germanshepherds)
      .field("BikeModels", &dogsactive::BikeModels)
      .field("BikerModels", &dogsactive::BikerModels)
      .field("models", &dogsactive::models)
      .field("Anims", &dogsactive::Anims)
      .field("joysticks", &dogsactive::joysticks)
      .field("cams", &dogsactive::cams)
      .field("numbers", &dogsactive::numbers)
      .field("completed", &dogsactive::completed);
  c.op("disableComponents", &dogsactive::disableComponents).op("enableComponents", &dogsactive::enableComponents);
}

// ---------------------------------------------------------------- the distance meters

void DistanceMeter::start() {
  if (handler) {
    const int choice = RunState::of(engine()).choice;
    size_t icon = choice == 0 ? 0 : 1;
    if ((choice == 0 || choice == 1) && icon < icons.size() && !icons[icon].empty())
      handler->sprite = icons[icon];
  }
  Example();
}

float DistanceMeter::distance_left() {
  const pf::Vec3 to = Destinationpoint->transform().position(), from = object().transform().position();
  if (!route_.live()) {
    route_ = riders::WaypointChain::nearest(engine(), to);
    destination_at_.reset();
  }
  if (route_.empty()) return pf::distance(to, from);
  if (destination_at_ != to) {
    destination_at_ = to;
    destination_along_ = route_.locate(to).along;
  }
  return std::max(0.0f, destination_along_ - route_.locate(from).along);
}

void DistanceMeter::Example() {
  if (!Destinationpoint || !path) return;
  path->set_max(distance_left());
  range_on_route_ = route_.live();
}

void DistanceMeter::calculate() {
  if (!Destinationpoint) return;
  counting = distance_left();
  if (path && route_.live() && !range_on_route_) {
    Example();  // the route has come on since: the range by the same measure as the distance
    counting = distance_left();
  }
  if (path) path->set_value(path->max_value() - counting);
}

namespace {
template <class T>
void register_meter(pf::ClassBuilder<T>& c) {
  c.field("Destinationpoint", &T::Destinationpoint)
      .field("path", &T::path)
      .field("counting", &T::counting)
      .field("icons", &T::icons)
      .field("handler", &T::handler);
  c.op("Example", &T::Example).op("calculate", &T::calculate);
}
}  // namespace

PF_REGISTER(FindDistance) { register_meter(c); }
PF_REGISTER(FindDistancePlayer) { register_meter(c); }

// ---------------------------------------------------------------- SliderValue

void SliderValue::ChangemaxValue() {
  auto* slider = object().get<pf::Slider>();
  if (!slider) return;
  for (const pf::ObjRef* p : {&P1, &P2, &P3, &P4}) {
    if (!*p || !(*p)->active_in_hierarchy()) continue;
    if (auto* meter = (*p)->get<FindDistance>()) slider->set_max(meter->counting);
  }
}

PF_REGISTER(SliderValue) {
  c.field("P1", &SliderValue::P1)
      .field("P2", &SliderValue::P2)
      .field("P3", &SliderValue::P3)
      .field("P4", &SliderValue::P4)
      .field("P5", &SliderValue::P5);
  c.op("ChangemaxValue", &SliderValue::ChangemaxValue);
}
