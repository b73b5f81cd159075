// The front end in a real window under a virtual X server: the highlighted level card wears
// its gold ring, a locked one does not, and cards have rounded corners. (The suite's name
// starts with PlayWindow so the sanitizer run treats it as a window test.) Skips only when
// xvfb-run is not installed.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
  }
  bool green(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] < 110 && p[1] > 160 && p[2] > 80 && p[2] < 170;
  }
  bool gold(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] > 200 && p[1] > 140 && p[2] < 110;
  }
  int distance(int x0, int y0, int x1, int y1) const {
    const unsigned char *a = at(x0, y0), *b = at(x1, y1);
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  }
};

class PlayWindowFront : public testing::Test {
 protected:
  // Runs the script in a 1280 x 720 window and reads the last picture back.
  Shot play(const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    std::string cmd = "cd '" + dir_.string() + "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1920x1080x24' '" +
                      std::string(BRINDLE_EXE) + "' play --size 1280x720 --data-dir data --script script.txt" +
                      " --screenshot out.png > out.txt 2> err.txt";
    int raw = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << cmd;
    Shot s;
    int channels = 0;
    unsigned char* data = stbi_load((dir_ / "out.png").c_str(), &s.w, &s.h, &channels, 3);
    if (!data) return s;
    s.rgb.assign(data, data + static_cast<size_t>(s.w) * static_cast<size_t>(s.h) * 3);
    stbi_image_free(data);
    return s;
  }
  testkit::TempDir tmp_{"brindle-front-play"};
  const fs::path& dir_ = tmp_.path;
};

TEST_F(PlayWindowFront, TheHighlightedLevelWearsAGoldRingAndCardsHaveRoundCorners) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Shot s = play("prefs set Bike 3\nprefs set Quest 3\nset mainmenu.choice 0\nload CrazyLevelScene\nframes 20\n");
  ASSERT_EQ(s.w, 1280);
  ASSERT_EQ(s.h, 720);
  // Card 4 (button 3) is centred at (862, 500) of the reference screen, row 220 from the top;
  // its ring runs about 8 pixels outside the card's 196-pixel width.
  int gold_right = 0, gold_locked = 0;
  for (int x = 962; x <= 975; ++x) gold_right += s.gold(x, 220);
  for (int x = 1184; x <= 1197; ++x) gold_locked += s.gold(x, 220);  // card 5, locked
  EXPECT_GT(gold_right, 2) << "the highlighted card's ring";
  EXPECT_EQ(gold_locked, 0) << "no ring on the next card";
  // Card 1's top-left corner (98, 160 from the top) is cut round: the backdrop shows there as
  // it does just above the card, while a little way in the picture begins.
  EXPECT_LT(s.distance(99, 161, 99, 150), 30);
  EXPECT_GT(s.distance(120, 180, 99, 150), 60);
}

// The calendar on a first start: day 1 can be claimed, and its card says so with a gold halo
// round it and a green "CLAIM" tag on its foot; day 2's card has neither.
TEST_F(PlayWindowFront, TheClaimableDayWearsAHaloAndAClaimTag) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  Shot s = play("prefs set PrivacyPolicy 1\nframes 301\nwait 13.1\nmouse down 80 420\nframes 1\n"
                "mouse up 80 420\nframes 20\n");
  ASSERT_EQ(s.w, 1280);
  ASSERT_EQ(s.h, 720);
  // Day cards stand 142 apart from x 214, their tops 247 from the top of the screen; the
  // halo's top edge runs about 8 pixels above a card's, its tag 428 from the top.
  struct Day {
    int centre;
    bool claimable;
  } days[] = {{214, true}, {356, false}, {498, false}};
  for (const Day& d : days) {
    int halo = 0, tag = 0;
    for (int y = 234; y <= 244; ++y) halo += s.gold(d.centre, y);
    for (int x = d.centre - 48; x <= d.centre - 36; ++x) tag += s.green(x, 428);
    EXPECT_EQ(halo > 2, d.claimable) << "halo of the card at " << d.centre;
    EXPECT_EQ(tag > 6, d.claimable) << "tag of the card at " << d.centre;
  }
}

}  // namespace
