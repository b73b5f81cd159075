#include "riders/horse_control.h"

#include <cmath>

#include "frame/run_state.h"
#include "riders/race_level.h"

PF_REGISTER(HorseControll) {
  c.field("particle", &HorseControll::particle)
      .field("Horse", &HorseControll::Horse)
      .field("Speed", &HorseControll::Speed)
      .field("Starting", &HorseControll::Starting)
      .field("Anim", &HorseControll::Anim)
      .field("Controller", &HorseControll::Controller)
      .field("LeftMove", &HorseControll::LeftMove)
      .field("RightMove", &HorseControll::RightMove)
      .field("Rot_Y", &HorseControll::Rot_Y)
      .field("StaminaFillerImage", &HorseControll::StaminaFillerImage)
      .field("SpeedFillerImage", &HorseControll::SpeedFillerImage)
      .field("MaxStamina", &HorseControll::MaxStamina)
      .field("Stamina", &HorseControll::Stamina)
      .field("SpeedPressed", &HorseControll::SpeedPressed)
      .field("jumpState", &HorseControll::jumpState)
      .field("playerVelocity", &HorseControll::playerVelocity)
      .field("JumpAnimation", &HorseControll::JumpAnimation)
      .field("HorseSoundWalk", &HorseControll::HorseSoundWalk)
      .op("speedup", &HorseControll::speedup)
      .op("speedstop", &HorseControll::speedstop)
      .op("SetSpeed", &HorseControll::SetSpeed)
      .op("LeftTurnTrue", &HorseControll::LeftTurnTrue)
      .op("LeftTurnFalse", &HorseControll::LeftTurnFalse)
      .op("RightTurnTrue", &HorseControll::RightTurnTrue)
      .op("RightTurnFalse", &HorseControll::RightTurnFalse)
      .op("Jump", &HorseControll::Jump);
}

PF_REGISTER(SwipeManager) {
  c.field("QM", &SwipeManager::QM)
      .field("firstPressPos", &SwipeManager::firstPressPos)
      .field("secondPressPos", &SwipeManager::secondPressPos)
      .field("currentSwipe", &SwipeManager::currentSwipe)
      .field("mobileControls", &SwipeManager::mobileControls)
      .field("allowSwipe", &SwipeManager::allowSwipe)
      .field("Area", &SwipeManager::Area)
      .op("MovementLeft", &SwipeManager::MovementLeft)
      .op("MovementRight", &SwipeManager::MovementRight)
      .op("MovementUp", &SwipeManager::MovementUp)
      .op("MovementDown", &SwipeManager::MovementDown);
}

PF_REGISTER(PlayerInputControllerC) {
  c.field("mainModel", &PlayerInputControllerC::mainModel)
      .field("alwJump", &PlayerInputControllerC::alwJump)
      .field("motor", &PlayerInputControllerC::motor)
      .field("questM", &PlayerInputControllerC::questM);
}

namespace {

// Null for an unset model; the caller tests the result before playing anything.
pf::Animator* animator_of(const pf::ObjRef& model) { return model ? model->get_in_children<pf::Animator>() : nullptr; }

}  // namespace

// ---- HorseControll ----

void HorseControll::hoof_sound(bool on) {
  if (HorseSoundWalk) HorseSoundWalk->set_active(on);
}

void HorseControll::start() {
  Controller = object().get<pf::CharacterController>();
  if (Anim) Anim->set_bool("walk", true);
  if (SpeedFillerImage) SpeedFillerImage->set_fill_amount(SpeedFillerImage->fill_amount() - kGaugeStep);
}

void HorseControll::update() {
  // The gauges step per frame, whatever the time scale.
  float gauge = SpeedPressed ? kGaugeStep : -kGaugeStep;
  // The gauges move in opposite directions: sprinting fills speed by 0.0005 a frame and drains
  // stamina by as much. A full sweep takes 2000 frames, about 33 seconds at 60 frames a second.
  // Only the images change; Speed does not depend on them.
  if (SpeedFillerImage) SpeedFillerImage->set_fill_amount(SpeedFillerImage->fill_amount() + gauge);
  if (StaminaFillerImage) StaminaFillerImage->set_fill_amount(StaminaFillerImage->fill_amount() - gauge);

  pf::Transform& t = object().transform();
  if (Starting) {
    // Follows the jump flag every frame, so the gallop stops during a jump and resumes by itself
    // once the flag clears.
    if (Anim) Anim->set_bool("walk", !jumpState);
    // At speed 10 a frame of 0.02 seconds moves 0.2 units. Without a character controller the
    // transform is moved directly.
    pf::Vec3 step = t.forward() * (engine().delta_time() * Speed);
    if (Controller) Controller->move(step);
    else t.set_position(t.position() + step);
  }
  // Rot_Y is a step per frame at 60 frames a second; scaled by the real frame time so the turn
  // rate does not depend on the frame rate (and, as a per-frame step, not on the time scale).
  float turn = Rot_Y * engine().unscaled_delta_time() * 60;
  // The default 1.5 turns 1.5 degrees in a 1/60 second frame and 3 in a 1/30 second frame, 90
  // degrees a second either way. Pitch and roll are set to zero, which keeps the horse upright.
  // With both flags set the two turns cancel.
  if (LeftMove) t.set_euler_angles({0, t.euler_angles().y - turn, 0});
  if (RightMove) t.set_euler_angles({0, t.euler_angles().y + turn, 0});
}

void HorseControll::speedup() {
  if (particle) particle->set_active(true);
  SpeedPressed = true;
  Speed = kSprintSpeed;
  hoof_sound(true);
}

// Returns to the normal run, not to a halt, so the hoof sound stays on.
void HorseControll::speedstop() {
  SpeedPressed = false;
  if (particle) particle->set_active(false);
  Speed = kRunSpeed;
  hoof_sound(true);
}

// Turns the gauges to sprinting but leaves Speed and the particles alone. It does not bring the
// hoof sound back in the middle of a jump.
void HorseControll::SetSpeed() {
  SpeedPressed = true;
  if (!jumpState) hoof_sound(true);
}

void HorseControll::Jump() {
  // The scale belongs to the engine, not to this horse, so other motion timed by game time slows
  // as well.
  engine().set_time_scale(0.5f);
  start_sequence(slow_motion_jump());
}

pf::Sequence HorseControll::slow_motion_jump() {
  jumpState = true;
  hoof_sound(false);
  if (Anim) Anim->play(JumpAnimation);
  co_await pf::wait_seconds(1);
  // Nothing else in these classes restores the scale, so the sequence has to reach this point for
  // the game to leave slow motion.
  engine().set_time_scale(1);
  jumpState = false;
}

// ---- SwipeManager ----

void SwipeManager::start() { QM = riders::find_race_level(engine()); }

void SwipeManager::late_update() {
  // Off by default: no swipe is read until something sets allowSwipe.
  if (!allowSwipe) return;
  if (mobileControls) read_touch();
  else read_mouse();
}

void SwipeManager::read_touch() {
  const pf::Input& in = engine().input();
  if (in.touch_count() == 0) return;
  // Only the first touch in the list is followed; other fingers are ignored.
  const pf::Touch& t = in.touches().front();
  if (t.phase == pf::TouchPhase::began) firstPressPos = t.position;
  if (t.phase != pf::TouchPhase::ended) return;
  secondPressPos = t.position;
  currentSwipe = secondPressPos - firstPressPos;
  float len = std::sqrt(currentSwipe.x * currentSwipe.x + currentSwipe.y * currentSwipe.y);
  // Exactly 20 pixels is still too short. The negated test also rejects a length that is not a
  // number.
  if (!(len > kMinSwipePixels)) return;
  // classify() expects a vector of length one.
  currentSwipe = currentSwipe * (1 / len);
  classify();
}

void SwipeManager::read_mouse() {
  const pf::Input& in = engine().input();
  if (in.mouse_button_down(0)) firstPressPos = in.mouse_position();
  if (!in.mouse_button_up(0)) return;
  secondPressPos = in.mouse_position();
  currentSwipe = secondPressPos - firstPressPos;
  float len = std::sqrt(currentSwipe.x * currentSwipe.x + currentSwipe.y * currentSwipe.y);
  // No minimum length here, but a click without travel has no direction to normalise.
  if (len > 0) currentSwipe = currentSwipe * (1 / len);
  // A click without travel leaves both components zero, which matches none of the four directions.
  classify();
}

void SwipeManager::classify() {
  // Only the height where the swipe began counts; it may end anywhere.
  if (!(firstPressPos.y > kButtonStripPixels)) return;
  float x = currentSwipe.x, y = currentSwipe.y;
  // On a unit vector a component within 0.5 of zero means at most 30 degrees off the other axis,
  // so diagonals match nothing. A drag of (30, 40) becomes (0.6, 0.8) and is dropped; (10, 40)
  // becomes about (0.24, 0.97) and is "Up". No swipe can match two directions.
  bool upright = -0.5f < x && x < 0.5f;
  bool level = -0.5f < y && y < 0.5f;
  if (y > 0 && upright) Movement("Up");
  if (y < 0 && upright) Movement("Down");
  if (x < 0 && level) Movement("Left");
  if (x > 0 && level) Movement("Right");
}

// "Up" and "Down" set no flag here but still start the timer, so they also end a turn in progress.
void SwipeManager::Movement(const std::string& NameMove) {
  if (auto* horse = object().get<HorseControll>()) {
    if (NameMove == "Left") horse->LeftMove = true;
    if (NameMove == "Right") horse->RightMove = true;
  }
  start_sequence(stop_turn());
}

pf::Sequence SwipeManager::stop_turn() {
  co_await pf::wait_seconds(1);
  // Looked up again after the wait instead of being held across it.
  if (auto* horse = object().get<HorseControll>()) {
    horse->LeftMove = false;
    horse->RightMove = false;
  }
}

// ---- PlayerInputControllerC ----

void PlayerInputControllerC::start() {
  if (!mainModel)
    if (auto* status = object().get<pf::CharacterStatus>()) mainModel = status->main_model;
  motor = object().get<pf::CharacterMotor>();
  questM = riders::find_race_level(engine());
}

void PlayerInputControllerC::update() {
  auto* status = object().get<pf::CharacterStatus>();
  // A frozen character has its movement input cleared, and the jump button is not looked at.
  if (status && status->freeze) {
    if (motor) motor->input_move_direction = {};
    return;
  }
  // A time scale of zero is a pause: no jump starts.
  if (engine().time_scale() == 0) return;
  bool held = engine().package<pf::TouchControls>().button("Jump");
  // The button is read as held, not as newly pressed, so alwJump is what stops a jump from
  // starting every frame. Holding it for 2.5 seconds starts jumps at about 0, 1 and 2 seconds.
  if (held && !alwJump) {
    if (auto* horse = object().get<HorseControll>()) {
      horse->jumpState = true;
      horse->hoof_sound(false);
    }
    if (pf::Animator* a = animator_of(mainModel)) a->play("Jump");
    start_sequence(jump_window());
  }
  // The motor gets the button as it is each frame, regardless of the window.
  if (motor) motor->input_jump = held;
}

pf::Sequence PlayerInputControllerC::jump_window() {
  alwJump = true;
  co_await pf::wait_seconds(1);
  alwJump = false;
  auto* horse = object().get<HorseControll>();
  if (horse) horse->jumpState = false;
  // The first jump of a run of the app leaves the hoofs silent; later ones bring them back.
  bool& hoofs_back = RunState::of(engine()).horsesoundtuto;
  if (hoofs_back) {
    if (horse) horse->hoof_sound(true);
  } else {
    if (horse) horse->hoof_sound(false);
    hoofs_back = true;
  }
}

void PlayerInputControllerC::on_trigger_enter(pf::Collider& other) {
  pf::GameObject& o = other.object();
  if (o.name() == "Trigger2") {
    riders::disable_arrow(questM);
  } else if (o.name() == "Destination") {
    o.set_active(false);
    riders::disable_arrow(questM);
  }
}
