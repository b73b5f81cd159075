// "Demo": a practice course. A rider runs along world z through a gate once the Start
// button's countdown is over; the gate counts passes and the best count is saved.
#include <memory>

#include "frame/demo_course.h"
#include "platform/media/audio.h"
#include "platform/physics/physics.h"
#include "platform/media/render.h"
#include "platform/ui/ui.h"
#include "scenes/scene_kit.h"

namespace {

// Builds the course, the rider, the interface and last the DemoCourse that links them. The gate
// and the trees are handed over as separate parts; the rest is built directly.
void build_demo(pf::SceneBuilder& b) {
  using namespace pf;
  auto& rs = b.render_settings();
  rs.sky.top = Color::rgb(70, 130, 200);
  rs.sky.bottom = Color::rgb(200, 225, 240);
  // The fog takes the colour of the sky's lower edge, so distant ground fades into the horizon.
  rs.fog = {true, Color::rgb(200, 225, 240), 30, 120};

  GameObject& cam = b.object("Main Camera");
  cam.add<Camera>();
  cam.transform().set_position({6, 4, -16});
  cam.transform().look_at({0, 0.5f, 2});

  GameObject& sun = b.object("Sun");
  sun.add<Light>();
  sun.transform().set_euler_angles({50, -30, 0});

  auto grass = kit::material(b, "Grass", Color::rgb(90, 160, 80));
  auto track = kit::material(b, "Track", Color::rgb(170, 130, 90));
  auto white = kit::material(b, "Post", Color::rgb(240, 240, 240));
  auto red = kit::material(b, "Rider", Color::rgb(200, 50, 40));

  kit::prop(b, "Ground", PrimitiveMesh::plane, grass, {0, 0, 0}, {6, 1, 6});
  // The strip is 0.02 high and centred at 0.01, so its top lies just above the ground plane and
  // the two surfaces do not flicker through each other.
  kit::prop(b, "Track", PrimitiveMesh::box, track, {0, 0.01f, 0}, {3, 0.02f, 40});

  // The gate: two posts, a bar and the trigger between them.
  b.part([white](SceneBuilder& sb) {
    GameObject& gate = sb.object("Gate");
    gate.transform().set_position({0, 0, 5});
    gate.add<DemoGate>();
    auto& trigger = gate.add<BoxCollider>();
    trigger.is_trigger = true;
    // The trigger is 3 wide between posts at -1.8 and 1.8, and its centre at 1.5 puts its foot on
    // the ground. The props below are placed relative to the gate, which stands at z 5.
    trigger.size = {3, 3, 0.5f};
    trigger.center = {0, 1.5f, 0};
    kit::prop(sb, "PostL", PrimitiveMesh::cylinder, white, {-1.8f, 1.25f, 0}, {0.2f, 1.25f, 0.2f}, &gate);
    kit::prop(sb, "PostR", PrimitiveMesh::cylinder, white, {1.8f, 1.25f, 0}, {0.2f, 1.25f, 0.2f}, &gate);
    kit::prop(sb, "Bar", PrimitiveMesh::box, white, {0, 2.5f, 0}, {3.8f, 0.2f, 0.2f}, &gate);
  });

  // Trees along the track, in a part of their own so a background load shows progress.
  b.part([](SceneBuilder& sb) {
    auto leaves = kit::material(sb, "Leaves", Color::rgb(40, 110, 50));
    auto bark = kit::material(sb, "Bark", Color::rgb(110, 80, 50));
    for (int i = 0; i < 12; ++i) {
      // Twelve rows, 4 apart, from z -20 to 24, with a tree on each side: 24 trees.
      float z = -20.0f + static_cast<float>(i) * 4;
      for (float x : {-6.0f, 6.0f}) {
        GameObject& tree = sb.object("Tree");
        tree.transform().set_position({x, 0, z});
        kit::prop(sb, "Trunk", PrimitiveMesh::cylinder, bark, {0, 1, 0}, {0.3f, 1, 0.3f}, &tree);
        kit::prop(sb, "Crown", PrimitiveMesh::sphere, leaves, {0, 2.6f, 0}, {1.6f, 1.6f, 1.6f}, &tree);
      }
    }
  });

  GameObject& rider = kit::prop(b, "Rider", PrimitiveMesh::capsule, red, {0, 1, -10}, {0.8f, 1, 0.8f});
  rider.set_tag("Player");
  rider.add<DemoRider>();
  rider.add<CapsuleCollider>();
  auto& body = rider.add<Rigidbody>();
  // Kinematic, so gravity and collisions do not move the rider; its position is left to code.
  body.is_kinematic = true;

  // The interface.
  GameObject& canvas = kit::canvas(b, "Canvas");
  kit::text(b, canvas, "Title", "Brindlecourse", {640, 650}, 56);
  // Status and Best start empty; the course receives both below and can fill them in.
  Text& status = kit::text(b, canvas, "Status", "", {640, 560}, 40);
  Text& best = kit::text(b, canvas, "Best", "", {1140, 680}, 28);
  GameObject& banner = kit::panel(b, canvas, "Banner", {640, 400}, {420, 90}, Color::rgb(250, 200, 40, 0.9f));
  kit::text(b, banner, "BannerText", "GO!", {640, 400}, 60, Color::rgb(60, 30, 0));
  Button& start = kit::button(b, canvas, "StartButton", "Start", {640, 120}, {260, 80});

  GameObject& manager = b.object("Course");
  auto& course = manager.add<DemoCourse>();
  // The course is given its objects here by reference rather than looking them up by name, so
  // renaming one in the scene does not break these links.
  course.rider = &rider;
  course.banner = &banner;
  course.status = &status;
  course.best = &best;
  course.startButton = &start;
  // The button is tied to the method by its name as text, so renaming StartRun means changing this
  // string too.
  start.bind(course, "StartRun");
  auto& click = manager.add<AudioSource>();
  click.clip = "click";
}

}  // namespace

PF_SCENE("Demo", build_demo);
