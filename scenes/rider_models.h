// The one builder of each rider model, for every place a rider shows: the race's player and
// opponents, the ghost templates and the garage's turntable. A model is built into an object
// the caller made, forward +z, wheels or hooves on the ground at its origin, in the
// proportions of a small table (three bikes: sport, trail, cruiser; three horses:
// thoroughbred, draught, pony). The caller picks the materials, so the ghost's see-through
// paint and the skins' materials go on the same shapes.
//
// Round parts are generated meshes (lofts: rings along a curve), shared by name in the scene's
// mesh library, so riders of one shape draw together.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/render.h"

namespace rider_models {

using Mat = std::shared_ptr<pf::Material>;

constexpr int kShapes = 3;

struct BikeShape {
  float wheelbase, wheel, seat_height, bar_height;
  float fairing;  // 0 naked, 1 full fairing
  float lean;     // the rider's forward lean, degrees
};
const BikeShape& bike_shape(int shape);

struct HorseShape {
  float height;  // withers above the ground: where the saddle sits
  float length;  // of the body
  float girth;   // depth of the body
  float neck;
};
const HorseShape& horse_shape(int shape);

struct BikePaint {
  Mat paint, tyre, rim, chrome, engine, seat, lamp, tail_light;
};
struct RiderPaint {
  Mat suit, helmet, visor, glove;  // suit and helmet go in the group a skin dresses
};
struct HorsePaint {
  Mat coat, mane, hoof, tack, cloth, eye;  // the coat goes in the group a skin dresses
};
struct JockeyPaint {
  Mat silks, cap, breeches, boot, face;
};

// The race's own tyres, steel, lamps and tack, by name from `scene`'s materials.
BikePaint bike_paint(pf::Scene& scene, Mat paint);
RiderPaint rider_paint(pf::Scene& scene, Mat suit, Mat helmet);
HorsePaint horse_paint(pf::Scene& scene, Mat coat, Mat mane, Mat cloth);
JockeyPaint jockey_paint(pf::Scene& scene, Mat silks, Mat cap);

struct Bike {
  pf::GameObject* front = nullptr;  // wheel pivots on the axles: children 0 and 1 of the body
  pf::GameObject* rear = nullptr;
  pf::GameObject* smoke = nullptr;  // child 2, at the exhaust's end, when asked for
  pf::GameObject* rider = nullptr;  // the figure ("Rider"), when there is one
  pf::GameObject* suit = nullptr;   // what a skin dresses: the figure's suit and helmet, which
                                    // are the figure itself (its visor, gloves and boots beside it)
};
// Fills `body`, the bike's leaning pivot. No rider when `rider` is null.
Bike bike(pf::Engine& e, pf::GameObject& body, int shape, const BikePaint& paint, const RiderPaint* rider,
          bool smoke);

struct Horse {
  pf::GameObject* body = nullptr;  // "Body", child 0 of what it was built into: bobs and pitches
  pf::GameObject* coat = nullptr;  // "Coat": every coat-coloured part, what a skin dresses
  std::array<pf::GameObject*, 4> legs{};   // hip pivots: front left, front right, hind left, hind right
  std::array<pf::GameObject*, 4> knees{};  // the joint pivots of the lower legs
  pf::GameObject* jockey = nullptr;
};
// Fills `root` with the horse and its jockey.
Horse horse(pf::Engine& e, pf::GameObject& root, int shape, const HorsePaint& paint, const JockeyPaint& jockey);

// A soft round shadow on the ground under a bike or a horse of that shape, added as root's
// last child; `alpha` is how dark its middle is.
pf::GameObject& bike_shadow(pf::Engine& e, pf::GameObject& root, int shape, float alpha = 0.45f);
pf::GameObject& horse_shadow(pf::Engine& e, pf::GameObject& root, int shape, float alpha = 0.45f);

}  // namespace rider_models
