// `brindle play` in a real window under a virtual X server: what it draws, where the
// letterbox bars go, that a scripted touch presses a level card, and the one-line
// failures when it cannot start. Skips only when xvfb-run is not installed.
#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "tests/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string read_file(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool have_xvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

struct PlayRun {
  int status = -1;
  std::string out, err;
};

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3]; }
  bool black(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] < 3 && p[1] < 3 && p[2] < 3;
  }
  bool near_white(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] > 220 && p[1] > 220 && p[2] > 220;
  }
  // The front end's gold (255, 197, 61), as the highlighted level's ring has it.
  bool gold(int x, int y) const {
    const unsigned char* p = at(x, y);
    return p[0] > 220 && p[1] > 150 && p[1] < 230 && p[2] < 120;
  }
  // Pixels in a box (x0..x1, y0..y1 inclusive, rows from the top) that pass `test`.
  template <class Test>
  int count_in(int x0, int y0, int x1, int y1, Test test) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += test(x, y);
    return n;
  }
  int white_in(int x0, int y0, int x1, int y1) const {
    return count_in(x0, y0, x1, y1, [this](int x, int y) { return near_white(x, y); });
  }
  int gold_in(int x0, int y0, int x1, int y1) const {
    return count_in(x0, y0, x1, y1, [this](int x, int y) { return gold(x, y); });
  }
};

Picture load_png(const fs::path& p) {
  Picture pic;
  int channels = 0;
  unsigned char* data = stbi_load(p.c_str(), &pic.w, &pic.h, &channels, 3);
  if (!data) return pic;
  pic.rgb.assign(data, data + static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h) * 3);
  stbi_image_free(data);
  return pic;
}

class PlayWindow : public testing::Test {
 protected:
  // Runs `brindle play` with a script; `env` goes in front (variables to set or unset).
  PlayRun play(const std::string& script, const std::string& args, const std::string& env = "",
           bool virtual_display = true) {
    fs::path script_path = dir_ / "script.txt";
    std::ofstream(script_path) << script;
    std::string cmd = "cd " + quoted(dir_.string()) + " && env " + env + " SDL_AUDIODRIVER=dummy ";
    if (virtual_display) cmd += "xvfb-run -a -s '-screen 0 1920x1080x24' ";
    cmd += quoted(BRINDLE_EXE) + " play --data-dir " + quoted((dir_ / "data").string()) + " --script " +
           quoted(script_path.string()) + " " + args + " > out.txt 2> err.txt";
    PlayRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir_ / "out.txt");
    r.err = read_file(dir_ / "err.txt");
    return r;
  }

  testkit::TempDir tmp_{"brindle-play"};
  const fs::path& dir_ = tmp_.path;
};

#define NEED_XVFB() \
  if (!have_xvfb()) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)"

TEST_F(PlayWindow, DrawsTheLevelSelectWithItsTextWhereTheCanvasPutsIt) {
  NEED_XVFB();
  PlayRun r = play("load CrazyLevelScene\nframes 3\n", "--screenshot out.png");
  ASSERT_EQ(r.status, 0) << r.err;
  Picture pic = load_png(dir_ / "out.png");
  ASSERT_EQ(pic.w, 1280);
  ASSERT_EQ(pic.h, 720);
  // The title "SELECT LEVEL" is white text centred at (640, 660) of the reference screen,
  // origin bottom left: rows 35..85 from the top. Beside it, between the home button and the
  // title, there is only the backdrop.
  EXPECT_GT(pic.white_in(520, 35, 760, 85), 400);
  EXPECT_EQ(pic.white_in(220, 35, 480, 85), 0);
  // A fresh player's first level is the highlighted one: a gold ring round the first card,
  // none round the second.
  EXPECT_GT(pic.gold_in(80, 140, 312, 300), 500);
  EXPECT_EQ(pic.gold_in(318, 150, 518, 285), 0);
  // The backdrop is a gradient, from night blue at the top to a warmer dusk at the bottom.
  EXPECT_GT(pic.at(640, 712)[0], pic.at(640, 5)[0]);
}

TEST_F(PlayWindow, AScriptedTouchPressesALevelCardAndFramesAreSaved) {
  NEED_XVFB();
  PlayRun r = play(
      "load CrazyLevelScene\n"
      "frames 2\n"
      "touch down 418 500\n"  // the second card, locked
      "frames 1\n"
      "touch up 418 500\n"
      "frames 2\n"
      "scene\n"
      "prefs get Quest\n"
      "touch down 196 500\n"  // the first card
      "frames 1\n"
      "touch up 196 500\n"
      "frames 2\n"
      "prefs get Quest\n"
      "scene\n",
      "--screenshot-every 4 shots");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "scene = CrazyLevelScene\nprefs Quest = absent\nprefs Quest = 0\nscene = Loading\n");
  // 9 frames drawn: pictures at the 4th and the 8th.
  EXPECT_TRUE(fs::exists(dir_ / "shots" / "frame-000004.png"));
  EXPECT_TRUE(fs::exists(dir_ / "shots" / "frame-000008.png"));
  EXPECT_FALSE(fs::exists(dir_ / "shots" / "frame-000012.png"));
  Picture shot = load_png(dir_ / "shots" / "frame-000008.png");
  EXPECT_EQ(shot.w, 1280);
  EXPECT_EQ(shot.h, 720);
}

// The largest difference of any channel of any pixel between two pictures of one size.
int largest_difference(const Picture& a, const Picture& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) most = std::max(most, std::abs(a.rgb[i] - b.rgb[i]));
  return most;
}

TEST_F(PlayWindow, ACanvasThatHoldsStillIsDrawnFromItsTextureAsItWasDrawnAndAgainWhenItsTextChanges) {
  NEED_XVFB();
  // The highlighted card's pulse stopped, the level select holds still: the 2nd frame is drawn
  // shape by shape, the 3rd and 4th from the texture composed of it. The 6th is the first
  // with the new title; the 7th and 8th show it from the texture again.
  PlayRun r = play(
      "load CrazyLevelScene\n"
      "set LevelHighlight.pulsesPerSecond 0\n"
      "frames 4\n"
      "set Text.text \"ZZZ\"\n"
      "frames 3\n",
      "--screenshot-every 1 shots");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<Picture> f(9);
  for (int i = 2; i <= 8; ++i) {
    f[static_cast<size_t>(i)] = load_png(dir_ / "shots" / ("frame-00000" + std::to_string(i) + ".png"));
    ASSERT_EQ(f[static_cast<size_t>(i)].w, 1280) << i;
  }
  // Layers blended into the texture first and onto the scene after round once more than
  // layers blended straight onto it: a step of 255 at most, nowhere more.
  for (int i : {3, 4}) EXPECT_LE(largest_difference(f[2], f[static_cast<size_t>(i)]), 1) << i;
  for (int i : {7, 8}) EXPECT_LE(largest_difference(f[6], f[static_cast<size_t>(i)]), 1) << i;
  // "SELECT LEVEL" (rows 35..85, centred) became the shorter "ZZZ", and stays so.
  EXPECT_GT(f[5].white_in(520, 35, 580, 85), 100);
  for (int i : {6, 8}) {
    EXPECT_EQ(f[static_cast<size_t>(i)].white_in(520, 35, 580, 85), 0) << i;
    EXPECT_GT(f[static_cast<size_t>(i)].white_in(600, 35, 680, 85), 100) << i;
  }
}

TEST_F(PlayWindow, RelaunchStartsTheGameAgainInTheSameWindow) {
  NEED_XVFB();
  PlayRun r = play(
      "load CrazyLevelScene\n"
      "prefs set Bike 3\n"
      "prefs set Quest 3\n"
      "relaunch\n"
      "load CrazyLevelScene\n"
      "frames 2\n"
      "get CLManager.container[0].child[3].interactable\n",
      "--screenshot out.png");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "CLManager.container[0].child[3].interactable = true\n");
  // The new engine's scene is what the window shows: the saved level, the fourth, wears the
  // ring now.
  Picture pic = load_png(dir_ / "out.png");
  ASSERT_EQ(pic.w, 1280);
  EXPECT_GT(pic.gold_in(746, 140, 978, 300), 500);
  EXPECT_EQ(pic.gold_in(96, 150, 296, 285), 0);
}

TEST_F(PlayWindow, AFullScreenAdIsATestAdvertOnScreenThatItsCloseControlCloses) {
  NEED_XVFB();
  // The first scene's ad manager has its interstitial a second after the start.
  PlayRun r = play(
      "frames 60\n"
      "call AdsSDKManager.ShowInterstitial\n"
      "frames 2\n"
      "standins\n"
      "events clear\n"
      "touch down 1150 650\n"
      "frames 1\n"
      "touch up 1150 650\n"
      "frames 2\n"
      "standins\n"
      "events\n",
      "--screenshot-every 62 shots");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "standins = TestAdvert: Test advert \u00b7 interstitial | A stand-in for the advertising network: nothing "
            "is sold here. | ENDS IN 5 S | You may close it now. | CLOSE\n"
            "standins = Frame banner: Test banner \u00b7 320 \u00d7 50\n"
            "standins = Frame banner: Test banner \u00b7 320 \u00d7 50\n"
            "ad interstitial close\n"
            "ad interstitial load\n");
  // Drawn over the whole screen, the banner's frame too: the gold-edged card in the middle.
  Picture pic = load_png(dir_ / "shots" / "frame-000062.png");
  ASSERT_EQ(pic.w, 1280);
  EXPECT_GT(pic.gold_in(230, 146, 1050, 156), 500) << "the card's top edge";
  EXPECT_GT(pic.white_in(400, 330, 880, 390), 100) << "the countdown";
  EXPECT_EQ(pic.gold_in(480, 0, 800, 6), 0) << "the banner frame's top edge shows through";
}

// The fade over a screen change is drawn only: the same script prints the same frames and
// times with it as without, and the screen it covers at first is the same once it has gone.
TEST_F(PlayWindow, AScreenChangeFadesInTheWindowOnlyAndChangesNoFrameOrTime) {
  NEED_XVFB();
  const std::string script =
      "load CrazyLevelScene\n"
      "frames 2\n"
      "print \"{scene} {time.real} {time.game}\"\n"
      "frames 20\n"
      "print \"{scene} {time.real} {time.game}\"\n";
  PlayRun cut = play(script, "--screenshot-every 1 cut");
  PlayRun faded = play(script, "--fade --screenshot-every 1 faded");
  ASSERT_EQ(cut.status, 0) << cut.err;
  ASSERT_EQ(faded.status, 0) << faded.err;
  EXPECT_EQ(faded.out, cut.out);
  EXPECT_EQ(faded.out, "CrazyLevelScene 0.05 0.05\nCrazyLevelScene 0.383 0.383\n");
  auto shot = [&](const char* dir, int frame) {
    std::string name = std::to_string(frame);
    return load_png(dir_ / dir / ("frame-" + std::string(6 - name.size(), '0') + name + ".png"));
  };
  // Two frames into the new screen: cut, its title shows; faded, the night blue covers it.
  Picture cut3 = shot("cut", 3), faded3 = shot("faded", 3);
  ASSERT_EQ(faded3.w, 1280);
  EXPECT_GT(cut3.white_in(520, 35, 760, 85), 400);
  EXPECT_EQ(faded3.white_in(520, 35, 760, 85), 0);
  for (int c = 0; c < 3; ++c) EXPECT_LT(faded3.at(640, 360)[c], 60) << c;
  // A third of a second in, the fade is over: the same picture.
  Picture cut22 = shot("cut", 22), faded22 = shot("faded", 22);
  ASSERT_EQ(faded22.w, 1280);
  EXPECT_LE(largest_difference(cut22, faded22), 1);
}

TEST_F(PlayWindow, FourByThreeWindowGetsBarsAboveAndBelow) {
  NEED_XVFB();
  PlayRun r = play("load CrazyLevelScene\nframes 3\n", "--size 960x720 --screenshot out.png");
  ASSERT_EQ(r.status, 0) << r.err;
  Picture pic = load_png(dir_ / "out.png");
  ASSERT_EQ(pic.w, 960);
  ASSERT_EQ(pic.h, 720);
  // The picture is 960 x 540 from row 90 to row 629.
  for (int x = 0; x < pic.w; x += 7) {
    for (int y : {0, 45, 88, 631, 680, 719}) EXPECT_TRUE(pic.black(x, y)) << x << "," << y;
    for (int y : {92, 360, 627}) EXPECT_FALSE(pic.black(x, y)) << x << "," << y;
  }
  // The title, scaled by 0.75, is centred at column 480 and row 90 + 540 * (1 - 660 / 720).
  EXPECT_GT(pic.white_in(390, 116, 570, 154), 200);
}

TEST_F(PlayWindow, WideWindowGetsBarsLeftAndRight) {
  NEED_XVFB();
  PlayRun r = play("load CrazyLevelScene\nframes 3\n", "--size 1680x720 --screenshot out.png");
  ASSERT_EQ(r.status, 0) << r.err;
  Picture pic = load_png(dir_ / "out.png");
  ASSERT_EQ(pic.w, 1680);
  ASSERT_EQ(pic.h, 720);
  // The picture is 1280 x 720 from column 200 to column 1479.
  for (int y = 0; y < pic.h; y += 7) {
    for (int x : {0, 100, 198, 1481, 1600, 1679}) EXPECT_TRUE(pic.black(x, y)) << x << "," << y;
    for (int x : {202, 840, 1477}) EXPECT_FALSE(pic.black(x, y)) << x << "," << y;
  }
  EXPECT_GT(pic.white_in(200 + 520, 35, 200 + 760, 85), 400);
}

TEST_F(PlayWindow, NoDisplayIsOneLineAndStatusTwo) {
  PlayRun r = play("frames 1\n", "", "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", /*virtual_display=*/false);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "brindle play: no display available (set DISPLAY, or use brindle sim)\n");
  EXPECT_EQ(r.out, "");
}

TEST_F(PlayWindow, MissingFontNamesThePackage) {
  PlayRun r = play("frames 1\n", "", "BRINDLE_UI_FONT=" + quoted((dir_ / "none.ttf").string()), false);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("fonts-dejavu-core"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(PlayWindow, BadOptionsStopBeforeAnythingOpens) {
  for (const char* args : {"--size banana", "--frames 5", "--wobble"}) {
    PlayRun r = play("frames 1\n", args, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", false);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.err.rfind("brindle play: ", 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

}  // namespace
