#include "riders/follow_cameras.h"

#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"

PF_REGISTER(smothcameramove) {
  c.field("target", &smothcameramove::target)
      .field("smothspeed", &smothcameramove::smothspeed)
      .field("offsett", &smothcameramove::offsett);
}

PF_REGISTER(CameraMove) {
  c.field("Speed", &CameraMove::Speed)
      .field("forward", &CameraMove::forward)
      .field("Back", &CameraMove::Back)
      .field("Right", &CameraMove::Right)
      .field("Left", &CameraMove::Left)
      .op("Pressforward", &CameraMove::Pressforward)
      .op("Releaseforward", &CameraMove::Releaseforward)
      .op("PressBack", &CameraMove::PressBack)
      .op("ReleaseBack", &CameraMove::ReleaseBack)
      .op("PressRight", &CameraMove::PressRight)
      .op("ReleaseRight", &CameraMove::ReleaseRight)
      .op("PressLeft", &CameraMove::PressLeft)
      .op("ReleaseLeft", &CameraMove::ReleaseLeft);
}

PF_REGISTER(CameraLookAt) { c.field("Player", &CameraLookAt::Player); }

PF_REGISTER(lookAt) { c.field("enemy", &lookAt::enemy); }

PF_REGISTER(Target) { c.field("player", &Target::player); }

PF_REGISTER(arrow) { c.field("destination", &arrow::destination).field("target", &arrow::target); }

PF_REGISTER(StartGateView) {
  c.field("raise", &StartGateView::raise)
      .field("look_raise", &StartGateView::look_raise)
      .field("blend_distance", &StartGateView::blend_distance);
}

PF_REGISTER(MoveForwardPlayer) {
  c.field("Speed", &MoveForwardPlayer::Speed)
      .field("forward", &MoveForwardPlayer::forward)
      .field("Right", &MoveForwardPlayer::Right)
      .field("Left", &MoveForwardPlayer::Left)
      .field("Back", &MoveForwardPlayer::Back)
      .op("Pressforward", &MoveForwardPlayer::Pressforward)
      .op("Releaseforward", &MoveForwardPlayer::Releaseforward)
      .op("PressRight", &MoveForwardPlayer::PressRight)
      .op("ReleaseRight", &MoveForwardPlayer::ReleaseRight)
      .op("PressLeft", &MoveForwardPlayer::PressLeft)
      .op("ReleaseLeft", &MoveForwardPlayer::ReleaseLeft)
      .op("PressBack", &MoveForwardPlayer::PressBack)
      .op("ReleaseBack", &MoveForwardPlayer::ReleaseBack);
}

void smothcameramove::late_update() {
  if (!target) return;
  pf::Transform& t = object().transform();
  pf::Vec3 aim = target->transform().position();
  // The offset is added along the world axes, so the camera doesn't swing round when the target
  // turns.
  pf::Vec3 desired = aim + offsett;
  // With the default 0.125, a camera 8 units from its place moves 1 unit this frame and 0.875 the
  // next. Clamping the share to 1 keeps it from overshooting.
  t.set_position(t.position() + (desired - t.position()) * pf::clamp01(smothspeed));
  // Turned after the move, so the view is aimed from the new position, and at the target itself
  // rather than the offset point.
  t.look_at(aim);
}

void CameraMove::fixed_update() {
  // The frame time of a physics step is the step's length.
  float d = Speed * engine().fixed_delta_time();
  pf::Transform& t = object().transform();
  // The moves add up: opposite directions cancel, while two at right angles give a diagonal about
  // 1.4 times as long as `d`.
  if (forward) t.translate({0, 0, d});
  if (Back) t.translate({0, 0, -d});
  if (Right) t.translate({d, 0, 0});
  if (Left) t.translate({-d, 0, 0});
}

void CameraLookAt::update() {
  if (Player) object().transform().look_at(Player->transform().position());
}

void lookAt::update() {
  if (enemy) object().transform().look_at(enemy->transform().position());
}

void Target::start() {
  // Finds see active objects only; of several riders the last one counts. With none the
  // field keeps what the scene gave it.
  auto riders = engine().find_all_with_tag("Player");
  if (!riders.empty()) player = riders.back();
}

void Target::update() {
  if (player) object().transform().look_at(player->transform().position());
}

void arrow::start() {
  // A destination set in the scene replaces `target` here, so a setTarget() call lasts only if it
  // comes after start(); with no destination, `target` stays as it was.
  if (destination) target = destination;
}

void arrow::update() {
  if (target) object().transform().look_at(target->transform().position());
}

void MoveForwardPlayer::update() {
  auto* mover = object().get<pf::CharacterController>();
  if (!mover) return;
  // Scaled by the frame time: Speed 3 over a 0.02 s frame asks for 0.06 units in each held
  // direction.
  float d = Speed * engine().delta_time();
  if (forward) mover->move({0, 0, d});
  if (Right) mover->move({d, 0, 0});
  if (Left) mover->move({-d, 0, 0});
  if (Back) mover->move({0, 0, -d});
}

float StartGateView::lift(float travelled, float blend_distance) {
  if (blend_distance <= 0) return 0;
  const float t = pf::clamp01(travelled / blend_distance);
  return 1 - t * t * (3 - 2 * t);
}

void StartGateView::start() {
  if (auto* cam = object().get<pf::VehicleFollowCamera>()) {
    usual_height_ = cam->height;
    usual_look_height_ = cam->look_height;
  }
}

void StartGateView::update() {
  auto* cam = object().get<pf::VehicleFollowCamera>();
  if (!cam) return;
  // Taken up anew (switched on, or a new target such as the replay): from where it stands now.
  // Put somewhere (a start line) counts the same: a jump no run makes in a frame.
  const bool following = cam->active_and_enabled() && cam->target;
  if (!following) {
    following_ = false;
    return;
  }
  const pf::Vec3 here = cam->target->transform().position();
  if (!following_ || followed_ != cam->target || pf::distance(here, last_) > 4) {
    followed_ = cam->target;
    from_ = here;
  }
  following_ = true;
  last_ = here;
  pf::Vec3 gone = here - from_;
  gone.y = 0;
  const float k = lift(gone.length(), blend_distance);
  cam->height = usual_height_ + raise * k;
  cam->look_height = usual_look_height_ + look_raise * k;
}
