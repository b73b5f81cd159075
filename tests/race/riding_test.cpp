// The player on the real levels: the bike wedged in the pocket between a hurdle's end and the
// kerb wall is put back on the route within 3 s and rides on; the YOU and RIVAL bars rise
// steadily along a winding route; the race camera sees the rider, with nothing between, all
// through every level's finish, its flash and the cut to the replay.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/physics.h"
#include "platform/standins/motorbike.h"
#include "platform/ui/ui.h"
#include "race/quest_manager.h"
#include "race/race_cameras.h"
#include "riders/horse_control.h"
#include "riders/bike_rescue.h"
#include "riders/waypoint_chain.h"
#include "scenes/race/levels.h"
#include "scenes/race/route.h"
#include "tools/level_run.h"

namespace {

using levelrun::LevelRun;
using pf::Vec3;

float yaw_of(Vec3 v) { return std::atan2(v.x, v.z) * pf::kRad2Deg; }

// A level's race up to the moment its bike controls come on (the start sequence over).
struct BikeRace {
  LevelRun run;
  pf::GameObject* bike = nullptr;
  pf::MotorbikeController* controller = nullptr;

  explicit BikeRace(int level) : run(level) {
    if (!run.reach_info_box() || !run.confirm_info_box()) return;
    for (int f = 0; f < 12 * 60; ++f) {
      pf::GameObject* p = run.engine().find_with_tag("Player");
      auto* c = p ? p->get<pf::MotorbikeController>() : nullptr;
      if (c && c->controls && c->controls->active_and_enabled()) {
        bike = p;
        controller = c;
        return;
      }
      run.engine().frame(levelrun::kFrame);
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) run.engine().frame(levelrun::kFrame);
  }
  Vec3 at() const { return bike->transform().position(); }
};

// The first hurdle of a level that stands out to a kerb, leaving a gap narrower than the bike.
const race::Hurdle* kerbside_hurdle(const race::LevelData& lv) {
  for (const race::Hurdle& h : lv.hurdles)
    if (std::fabs(h.side) >= 0.5f) return &h;
  return nullptr;
}

TEST(BikeRiding, WedgedBesideAHurdleEndItIsBackOnTheRouteWithinThreeSeconds) {
  for (int level : {0, 4}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const race::LevelData& lv = race::levels()[static_cast<size_t>(level)];
    const race::Hurdle* h = kerbside_hurdle(lv);
    ASSERT_NE(h, nullptr);
    BikeRace race(level);
    ASSERT_NE(race.controller, nullptr) << "the race started";
    auto* rescue = race.bike->get<BikeRescue>();
    ASSERT_NE(rescue, nullptr);

    // Along the kerb, a few units short of the hurdle, aimed a little into the pocket between
    // its end and the wall.
    const race::Route route(lv.route);
    const float side = h->side < 0 ? -1.03f : 1.03f;
    const Vec3 from = route.across(h->at - 6, side, lv.width);
    const Vec3 pocket = route.across(h->at, side * 1.02f, lv.width);
    race.controller->place(from, yaw_of(pocket - from));
    ASSERT_TRUE(race.run.command("key Up down"));

    // Into the pocket and stopped there: from then on it is stuck, throttle open.
    int f = 0;
    while (f < 4 * 60 && (f < 30 || race.controller->forward_speed > 1)) {
      race.frames(1);
      ++f;
    }
    ASSERT_LT(race.controller->forward_speed, 1) << "it rode into the pocket and stopped";
    EXPECT_LT(pf::distance(race.at(), pocket), 3) << "stopped at the hurdle's end";
    int waited = 0;
    while (rescue->rescues == 0 && waited < 3 * 60) {
      race.frames(1);
      ++waited;
    }
    ASSERT_EQ(rescue->rescues, 1) << "rescued within 3 s of being stuck";

    // Back on the route at the last waypoint short of the hurdle, facing on along the route.
    const riders::WaypointChain chain = riders::WaypointChain::nearest(race.run.engine(), race.at());
    ASSERT_FALSE(chain.empty());
    size_t k = 0;
    auto across_ground = [&](size_t i) {
      const Vec3 d = chain.position(i) - race.at();
      return Vec3{d.x, 0, d.z}.length();
    };
    for (size_t i = 1; i < chain.size(); ++i)
      if (across_ground(i) < across_ground(k)) k = i;
    EXPECT_LT(across_ground(k), lv.width / 2) << "beside a waypoint";
    const float back = chain.locate(race.at()).along;
    EXPECT_LT(back, chain.locate(pocket).along);
    EXPECT_GT(back, chain.locate(pocket).along - 25) << "the last one short of the hurdle";
    EXPECT_NEAR(std::remainder(race.controller->yaw - yaw_of(chain.direction(k)), 360.0f), 0, 1);

    // And it rides on past the hurdle.
    race.frames(4 * 60);
    EXPECT_GT(chain.locate(race.at()).along, chain.locate(pocket).along + 10);
    EXPECT_EQ(rescue->rescues, 1);
  }
}

// Level 25 winds away from its finish at first: the straight line to the finish grows while
// the riders go on along the route. The bars rise all the same, the player's (the bike moved
// along the route's line) and the rival's (the first opponent, riding by itself).
TEST(BikeRiding, TheProgressBarsRiseSteadilyOnAWindingRoute) {
  const int level = 25;
  const race::LevelData& lv = race::levels()[static_cast<size_t>(level)];
  const race::Route route(lv.route);
  BikeRace race(level);
  ASSERT_NE(race.controller, nullptr);
  QuestManager* qm = race.run.manager();
  ASSERT_NE(qm, nullptr);
  pf::Slider* you = qm->display.playermap.get();
  pf::Slider* rival = qm->display.enemymap.get();
  ASSERT_TRUE(you && rival);
  const Vec3 finish = route.point(route.length());
  // Moved along the line as a ghost would be: through whatever stands on it.
  race.bike->get<pf::CharacterController>()->enabled = false;

  float last_you = you->value(), last_rival = rival->value();
  float straight_rose = 0;
  float last_straight = pf::distance(race.at(), finish);
  for (int f = 0; f < 20 * 60; ++f) {
    const float s = 2 + 20.0f * static_cast<float>(f) / 60;  // 20 units a second along the route
    race.controller->place(route.point(s), yaw_of(route.forward(s)));
    race.frames(1);
    ASSERT_GE(you->value(), last_you - 1e-3f) << "the player's bar at " << s;
    ASSERT_GE(rival->value(), last_rival - 0.05f) << "the rival's bar after " << f << " frames";
    last_you = you->value();
    last_rival = rival->value();
    const float straight = pf::distance(race.at(), finish);
    straight_rose = std::max(straight_rose, straight - last_straight);
    if (straight < last_straight) last_straight = straight;
  }
  EXPECT_GT(straight_rose, 50) << "the route winds away from its finish on the way";
  EXPECT_NEAR(you->value(), 20 * 20, 25) << "the player's bar shows the way come along the route";
  EXPECT_GT(rival->value(), 150);
}

// What the race camera looks at: the rider figure on a bike (else the bike or the ghost),
// the horse; and whether the line from the camera to it is clear of every solid collider,
// buildings included, with the camera itself inside none.
struct CameraView {
  Vec3 eye, focus;
  const pf::GameObject* followed = nullptr;
  // The followed rider's own colliders stand round what the camera looks at, not between.
  bool own(const pf::Collider& c) const {
    for (const pf::GameObject* o = &c.object(); o; o = o->parent())
      if (o == followed) return true;
    return false;
  }
};

CameraView race_camera(pf::GameObject& main_cam) {
  CameraView v{main_cam.transform().position(), {}};
  if (auto* bike_cam = main_cam.get<pf::MotorbikeFollowCamera>(); bike_cam && bike_cam->active_and_enabled()) {
    const pf::ObjRef& f = bike_cam->rider ? bike_cam->rider : bike_cam->target;
    v.focus = f->transform().position() + Vec3{0, bike_cam->look_height, 0};
    v.followed = bike_cam->target.get();
  } else if (auto* horse_cam = main_cam.get<pf::VehicleFollowCamera>()) {
    v.focus = horse_cam->target->transform().position() + Vec3{0, horse_cam->look_height, 0};
    v.followed = horse_cam->target.get();
  }
  return v;
}

TEST(Riding, TheRaceCameraSeesTheRiderThroughEveryLevelsFinish) {
  for (int level = 0; level < levelrun::kLevels; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const race::LevelData& lv = race::levels()[static_cast<size_t>(level)];
    const race::Route route(lv.route);
    LevelRun run(level);
    ASSERT_TRUE(run.reach_info_box());
    ASSERT_TRUE(run.confirm_info_box());
    pf::Engine& e = run.engine();
    QuestManager* qm = run.manager();
    ASSERT_NE(qm, nullptr);
    pf::GameObject* cam = qm->cameras.MainCam.get();
    ASSERT_NE(cam, nullptr);
    // Racing: the player's controls on.
    pf::GameObject* rider = nullptr;
    for (int f = 0; f < 12 * 60 && !rider; ++f) {
      e.frame(levelrun::kFrame);
      pf::GameObject* p = e.find_with_tag("Player");
      auto* bike = p ? p->get<pf::MotorbikeController>() : nullptr;
      auto* horse = p ? p->get<HorseControll>() : nullptr;
      if ((bike && bike->controls && bike->controls->active_and_enabled()) || (horse && horse->Starting)) rider = p;
    }
    ASSERT_NE(rider, nullptr) << "the race started";

    // A little short of the line, heading for it; over it, through the flash and the cut, and
    // round all of the celebration's views.
    const float L = route.length();
    const Vec3 from = route.across(L - 14, 0.3f, lv.width);
    if (auto* bike = rider->get<pf::MotorbikeController>()) {
      bike->place(from, yaw_of(route.forward(L - 14)));
      ASSERT_TRUE(run.command("key Up down"));
    } else {
      rider->transform().set_position(from);
      rider->transform().set_rotation(pf::Quat::look_rotation(route.forward(L - 14)));
    }
    // Past the cut and every switch of the celebration's views.
    constexpr int kWatch = static_cast<int>(RaceCameras::kCutAtWhite + RaceCameras::kViewSwitchEvery * RaceCameras::kViewSwitches) + 2;
    int after = -1;
    int seen = 0;
    for (int f = 0; f < 40 * 60 && after < kWatch * 60; ++f) {
      e.frame(levelrun::kFrame);
      if (after < 0 && !qm->rules.Positions.empty()) after = 0;
      if (after < 0) continue;
      ++after;
      const CameraView v = race_camera(*cam);
      const Vec3 d = v.focus - v.eye;
      pf::RaycastHit hit;
      bool blocked = e.physics().raycast(v.eye, d, std::max(d.length() - 0.05f, 0.01f), &hit) && !v.own(*hit.collider);
      // A collider round the point looked at (the player's own horse where its ghost stands)
      // is not between either.
      if (blocked)
        for (const pf::Collider* c : e.physics().overlap_sphere(v.focus, 0.01f, false)) blocked = blocked && c != hit.collider;
      ASSERT_FALSE(blocked) << after << " frames past the line: " << hit.collider->object().name() << " stands between";
      for (const pf::Collider* c : e.physics().overlap_sphere(v.eye, 0.1f, false))
        ASSERT_TRUE(v.own(*c)) << after << " frames past the line: inside " << c->object().name();
      ++seen;
    }
    EXPECT_GE(seen, kWatch * 60) << "watched all the way";
  }
}

}  // namespace
