// Links out: how each is built and encoded, the rating panel's stars and buttons and its
// opening animation, the share sheet.
#include <gtest/gtest.h>

#include <string>

#include "scenes/scene_kit.h"
#include "scenes/services_panels.h"
#include "tests/services/game_fixture.h"
#include "services/links.h"


using services_test::only;

namespace {

// Each case pairs what a link builder returned with the exact text that must go out, so a change
// in escaping or parameter order shows up as a mismatch.
TEST(Links, BuiltAndEncodedAsTheyGoOut) {
  struct Case {
    std::string got, want;
  };
  for (Case c : {
           // Escaping works on bytes: é is two bytes in UTF-8 and becomes %C3%A9. The slash is
           // escaped too, and ~ stays as it is.
           Case{links::percent_encode("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~"},
           Case{links::store_app_page(ids::PACKAGE_NAME), "market://details?id=com.quarnel.brindlecourse"},
           Case{links::store_web_page("com.quarnel.wreckfield", {{"pli", "1"}}),
                "https://play.google.com/store/apps/details?id=com.quarnel.wreckfield&pli=1"},
           Case{links::more_games_link(), "market://search?q=pub%3A%20Quarnel"},
           Case{links::mail_link("help desk@quarnel.com", "Hi & bye?", "Line one\nline=two"),
                "mailto:help%20desk@quarnel.com?subject=Hi%20%26%20bye%3F&body=Line%20one%0Aline%3Dtwo"},
           Case{links::encode_query_values("https://x.test/p?a=1 2&b&c=%"), "https://x.test/p?a=1%202&b&c=%25"},
           Case{links::encode_query_values("https://x.test/plain"), "https://x.test/plain"},
       })
    EXPECT_EQ(c.got, c.want);
}

void build_rating_scene(pf::SceneBuilder& b) {
  pf::GameObject& canvas = kit::canvas(b, "Canvas");
  scenes::build_rate_us_panel(b, canvas);
  scenes::build_share_button(b, canvas, {200, 80});
}
PF_SCENE("ServicesTestRating", build_rating_scene);

struct RatingGame : services_test::Game {
  pf::GameObject* panel = nullptr;
  RateUsStarManager* rating = nullptr;
  RatingGame() {
    eng.load_scene("ServicesTestRating");
    frames(1);
    for (pf::Scene* s : eng.loaded_scenes())
      for (auto& o : s->objects())
        if (o->name() == "rateuscanvas") panel = o.get();
    rating = panel->get_in_children<RateUsStarManager>();
  }
  // One character for each star in order, lit when its image is more than half opaque: "**..." is
  // the first two lit.
  std::string lit() {
    std::string s;
    for (auto& star : rating->stars) s += star->get<pf::Image>()->alpha() > 0.5f ? '*' : '.';
    return s;
  }
  bool rate_shown() { return rating->buttonRateUs->active_self(); }
  bool write_shown() { return rating->buttonWriteUs->active_self(); }
};

TEST(RateUs, StarsOfferTheStoreOrTheMailByTheThreshold) {
  RatingGame g;
  ASSERT_NE(g.rating, nullptr);
  EXPECT_EQ(g.eng.kept<RateUsStarManager>().get(), nullptr);  // made when the panel first opens
  g.panel->set_active(true);
  EXPECT_EQ(g.eng.kept<RateUsStarManager>().get(), g.rating);
  g.run(4);  // the opening animation is over
  struct Case {
    float threshold;
    int star;
    const char* lit;
    bool rate, write;
  };
  for (Case c : {Case{2.5f, 2, "***..", true, false}, Case{2.5f, 1, "**...", false, true},
                 Case{2.5f, 0, "*....", false, true}, Case{2.5f, 4, "*****", true, false},
                 Case{6, 4, "*****", false, true}, Case{0, 0, "*....", true, false}}) {
    SCOPED_TRACE(std::to_string(c.threshold) + " " + std::to_string(c.star));
    g.rating->numberOfStarsToAcceptReview = c.threshold;
    g.rating->OnClicked(c.star);
    EXPECT_EQ(g.lit(), c.lit);
    EXPECT_EQ(g.rate_shown(), c.rate);
    EXPECT_EQ(g.write_shown(), c.write);
  }
}

// Opening fills the stars 0.3 s apart, then after a second hides the fifth; a tap during it is
// overwritten by its next step; reopening replays it from the first star.
TEST(RateUs, OpeningAnimationFillsThenDropsTheFifthStar) {
  RatingGame g;
  g.panel->set_active(true);
  EXPECT_EQ(g.lit(), "*....");
  // 0.31 s rounds to 19 frames, one past the 18 that make 0.3 s, so the check does not sit right
  // on the step.
  g.run(0.31);
  EXPECT_EQ(g.lit(), "**...");
  g.rating->OnClicked(4);
  g.run(0.3);
  EXPECT_EQ(g.lit(), "***..");
  // This brings the total to 19 + 18 + 96 = 133 frames, about 2.2 s: all five are lit and the drop
  // is still to come, within the next 18 frames.
  g.run(0.6 + 1.0);
  EXPECT_EQ(g.lit(), "*****");
  g.run(0.3);
  EXPECT_EQ(g.lit(), "****.");
  EXPECT_TRUE(g.rate_shown());
  EXPECT_FALSE(g.write_shown());
  g.panel->set_active(false);
  g.panel->set_active(true);
  EXPECT_EQ(g.lit(), "*....");
  // Back at one star the panel offers the mail, where four stars offered the store: the buttons
  // follow the animation as well as taps.
  EXPECT_FALSE(g.rate_shown());
  EXPECT_TRUE(g.write_shown());
}

TEST(RateUs, StoreMailAndShareGoOutThroughThePlatform) {
  RatingGame g;
  g.panel->set_active(true);
  // Takes the events logged so far, so that the lists below hold what the three calls send.
  g.events();
  g.rating->Rateus();
  g.rating->SendEmail();
  g.eng.find_of_type<sharetext>()->shareText();
  auto ev = g.events();
  EXPECT_EQ(only(ev, "url "),
            (std::vector<std::string>{"url market://details?id=com.quarnel.brindlecourse",
                                      "url mailto:support@quarnel.com?subject=Brindlecourse%20feedback"
                                      "&body=Tell%20us%20what%20would%20make%20the%20game%20better%3A"}));
  EXPECT_EQ(only(ev, "share "), std::vector<std::string>{
                                    "share Brindlecourse: PLAY THIS AWESOME GAME. GET IT ON THE PLAYSTORE AT LINK "
                                    "https://play.google.com/store/apps/details?id=com.quarnel.brindlecourse"});
}

}  // namespace
