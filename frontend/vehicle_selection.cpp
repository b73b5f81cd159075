#include "frontend/vehicle_selection.h"

#include "frame/run_state.h"
#include "frame/saved_keys.h"

PF_REGISTER(VehicleSelection) {
  c.field("bikes", &VehicleSelection::bikes)
      .field("cam", &VehicleSelection::cam)
      .field("pos1", &VehicleSelection::pos1)
      .field("pos2", &VehicleSelection::pos2)
      .field("pos3", &VehicleSelection::pos3)
      .field("pos4", &VehicleSelection::pos4)
      .field("pos5", &VehicleSelection::pos5)
      .field("speed", &VehicleSelection::speed)
      .field("SpeedFiller", &VehicleSelection::SpeedFiller)
      .field("BreakFiller", &VehicleSelection::BreakFiller)
      .field("HandlingFiller", &VehicleSelection::HandlingFiller)
      .field("sound_touch", &VehicleSelection::sound_touch)
      .field("Pvalue", &VehicleSelection::Pvalue)
      .field("journeyLength", &VehicleSelection::journeyLength)
      .field("startTime", &VehicleSelection::startTime)
      .field("p", &VehicleSelection::p)
      .field("q", &VehicleSelection::q)
      .shared_field("count", &RunState::showroomCount)
      .op("nextteam", &VehicleSelection::nextteam)
      .op("backteam", &VehicleSelection::backteam)
      .op("BikeValues", &VehicleSelection::BikeValues)
      .op("playlevel", &VehicleSelection::playlevel)
      .op("Play_ButtonClickSound", &VehicleSelection::Play_ButtonClickSound);
}

namespace {

// Fill amounts of the three bars, where 1 is a full bar.
struct BikeStats {
  float brake, speed, handling;
};

// One row per bike, fastest last.
constexpr BikeStats kStats[VehicleSelection::kBikeCount] = {
    {0.5f, 0.6f, 0.5f}, {0.6f, 0.7f, 0.6f}, {0.6f, 0.8f, 0.7f},
    {0.7f, 0.9f, 0.7f}, {0.8f, 1.0f, 0.8f}, {1.0f, 1.0f, 1.0f},
};

}  // namespace

void VehicleSelection::start() {
  auto& prefs = engine().prefs();
  // The key is made on the first visit, then always holds the last index.
  if (!keys::Vehicle.has(prefs)) keys::Vehicle.set(prefs, 0);
  keys::Vehicle.set(prefs, kBikeCount - 1);
  Pvalue = keys::Vehicle.get(prefs);

  if (cam && pos2) journeyLength = pf::distance(cam->transform().position(), pos2->transform().position());
  startTime = static_cast<float>(engine().time());

  engine().set_time_scale(1);
  RunState::of(engine()).showroomCount = 0;
  if (auto* src = object().get<pf::AudioSource>()) src->set_volume(1);

  show_bike(0, true);
  BikeValues(0);
}

void VehicleSelection::update() {
  if (!cam) return;
  pf::GameObject* target = target_of(RunState::of(engine()).showroomCount);
  if (!target) return;
  // The fraction grows with the time since the showroom opened, not since the last step: the
  // first glide starts gently, and once it reaches 1 every later step lands in one frame.
  float elapsed = static_cast<float>(engine().time()) - startTime;
  float t = journeyLength > 0 ? pf::clamp01(elapsed * speed / journeyLength) : 1.0f;
  pf::Transform& ct = cam->transform();
  ct.set_position(pf::lerp(ct.position(), target->transform().position(), t));
}

void VehicleSelection::nextteam() {
  if (p == Pvalue) return;
  q = p;
  p = pf::add_saturated(p, 1);  // p and count may hold anything the driver set
  RunState::of(engine()).showroomCount = pf::add_saturated(RunState::of(engine()).showroomCount, 1);
  BikeValues(RunState::of(engine()).showroomCount);
  show_bike(p, true);
  show_bike(q, false);
}

void VehicleSelection::backteam() {
  if (p == 0) return;
  q = p;
  p = pf::add_saturated(p, -1);
  RunState::of(engine()).showroomCount = pf::add_saturated(RunState::of(engine()).showroomCount, -1);
  BikeValues(RunState::of(engine()).showroomCount);
  show_bike(p, true);
  show_bike(q, false);
}

void VehicleSelection::BikeValues(int value) {
  // An index outside the table leaves the bars as they were.
  if (value < 0 || value >= kBikeCount) return;
  const BikeStats& s = kStats[value];
  if (BreakFiller) BreakFiller->set_fill_amount(s.brake);
  if (SpeedFiller) SpeedFiller->set_fill_amount(s.speed);
  if (HandlingFiller) HandlingFiller->set_fill_amount(s.handling);
}

// Returns at once; the scene loads half a second later, from the sequence.
void VehicleSelection::playlevel() { start_sequence(play_after_delay()); }

pf::Sequence VehicleSelection::play_after_delay() {
  co_await pf::wait_seconds(0.5);
  engine().load_scene("CrazyLevelScene");
  engine().set_time_scale(1);
}

void VehicleSelection::Play_ButtonClickSound() {
  if (sound_touch) sound_touch->play_one_shot(sound_touch->clip, 0.7f);
}

pf::GameObject* VehicleSelection::target_of(int index) const {
  switch (index) {
    case 0: return pos1.get();
    case 1: return pos2.get();
    case 2: return pos3.get();
    case 3: return pos4.get();
    case 4: return pos5.get();
    default: return nullptr;
  }
}

void VehicleSelection::show_bike(int index, bool on) {
  // A list shorter than six bikes, or an unset entry, is skipped without effect.
  if (index < 0 || static_cast<size_t>(index) >= bikes.size()) return;
  if (pf::GameObject* bike = bikes[static_cast<size_t>(index)].get()) bike->set_active(on);
}
