#include "race/roster.h"

#include "frontend/gameplay.h"
#include "frontend/mainmenu.h"
#include "platform/store/settings_store.h"
#include "race/peers.h"
#include "race/quest_manager.h"
#include "race/race_keys.h"

namespace {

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
  bool horse = mainmenu::choice != 0;
  numbers = engine().prefs().get_int(horse ? race_keys::Quest1 : race_keys::Quest);

  // The level manager has written QuestManager.TTT in its own start step, which runs first.
  pf::GameObject* destination = QuestManager::TTT ? engine().find_with_tag("Dpoint") : at(finishpoint, numbers);
  if (destination) {
    point_meter<FindDistance>(at(BikeModels, gameplay::count), destination);
    point_meter<FindDistance>(germanshepherds.get(), destination);
  }

  for (auto& m : models)
    if (m) m->set_active(false);
  for (auto& b : BikeModels)
    if (b) b->set_active(false);

  // The follow cameras on `cams` and the bike's controller are the riders' part of the scene.
  if (mainmenu::choice == 0) {
    if (pf::GameObject* bike = at(BikeModels, gameplay::count)) bike->set_active(true);
  } else if (mainmenu::choice == 1) {
    if (pf::GameObject* horse_model = at(models, gameplay::count)) horse_model->set_active(true);
    int i = gameplay::count;
    if (i >= 0 && i <= 2 && germanshepherds) {
      pf::GameObject* model = at(models, i);
      peers::set(peers::on(germanshepherds.get(), "AttackTriggerC"), "mainModel", pf::ObjRef(model));
      peers::set(peers::on(germanshepherds.get(), "PlayerInputControllerC"), "mainModel", pf::ObjRef(model));
      if (static_cast<size_t>(i) < Anims.size() && Anims[static_cast<size_t>(i)])
        peers::set(peers::on(germanshepherds.get(), "HorseControll"), "Anim",
                  pf::Ref<pf::Component>(Anims[static_cast<size_t>(i)].get()));
    }
  }
}

void dogsactive::disableComponents() { start_sequence(joysticks_off_later()); }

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

namespace {

template <class Meter>
void meter_start(Meter& m) {
  if (m.handler) {
    size_t icon = mainmenu::choice == 0 ? 0 : 1;
    if ((mainmenu::choice == 0 || mainmenu::choice == 1) && icon < m.icons.size() && !m.icons[icon].empty())
      m.handler->sprite = m.icons[icon];
  }
  m.Example();
}

template <class Meter>
void meter_example(Meter& m) {
  if (!m.Destinationpoint || !m.path) return;
  m.path->set_max(pf::distance(m.Destinationpoint->transform().position(), m.object().transform().position()));
}

template <class Meter>
void meter_calculate(Meter& m) {
  if (!m.Destinationpoint) return;
  m.counting = pf::distance(m.Destinationpoint->transform().position(), m.object().transform().position());
  if (m.path) m.path->set_value(m.path->max_value() - m.counting);
}

}  // namespace

void FindDistance::start() { meter_start(*this); }
void FindDistance::Example() { meter_example(*this); }
void FindDistance::calculate() { meter_calculate(*this); }
void FindDistancePlayer::start() { meter_start(*this); }
void FindDistancePlayer::Example() { meter_example(*this); }
void FindDistancePlayer::calculate() { meter_calculate(*this); }

PF_REGISTER(FindDistance) {
  c.field("Destinationpoint", &FindDistance::Destinationpoint)
      .field("path", &FindDistance::path)
      .field("counting", &FindDistance::counting)
      .field("icons", &FindDistance::icons)
      .field("handler", &FindDistance::handler);
  c.op("Example", &FindDistance::Example).op("calculate", &FindDistance::calculate);
}

PF_REGISTER(FindDistancePlayer) {
  c.field("Destinationpoint", &FindDistancePlayer::Destinationpoint)
      .field("path", &FindDistancePlayer::path)
      .field("counting", &FindDistancePlayer::counting)
      .field("icons", &FindDistancePlayer::icons)
      .field("handler", &FindDistancePlayer::handler);
  c.op("Example", &FindDistancePlayer::Example).op("calculate", &FindDistancePlayer::calculate);
}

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
