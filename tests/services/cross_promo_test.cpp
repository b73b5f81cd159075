// Cross-promotion over a loopback server: the list once per run, buttons that never promote
// this game, stay invisible without a picture, open the store with the referral; the rotation;
// and the list reader against a corpus of hostile documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/standins/http_client.h"
#include "scenes/scene_kit.h"
#include "scenes/services_panels.h"
#include "services/cross_promo.h"
#include "tests/services/game_fixture.h"
#include "services/links.h"
#include "tests/services/loopback_server.h"

namespace {

using services_test::only;
using services_test::Reply;

// ---- the reader ----

std::string read_file(const std::filesystem::path& p) {
  // Binary mode hands the reader the bytes exactly as stored, without newline conversion. A file
  // that cannot be opened reads as an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of the corpus: ok_N_* reads as N games, bad_* as no list.
TEST(CrossPromoJson, CorpusOfHostileDocuments) {
  std::filesystem::path dir = std::filesystem::path(BRINDLE_SOURCE_DIR) / "tests/services/promo_corpus";
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++files;
    auto games = JsonHelper::FromJson(read_file(entry.path()));
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    if (name.rfind("bad_", 0) == 0) {
      EXPECT_FALSE(games.has_value());
    } else {
      // A file with neither prefix stops here, before stoi is given a name it might not be able to
      // parse.
      ASSERT_EQ(name.rfind("ok_", 0), 0u);
      ASSERT_TRUE(games.has_value());
      // Dropping "ok_" leaves the number in front, and stoi stops at the first character that is
      // not a digit: "ok_12_x" expects 12 games.
      EXPECT_EQ(games->size(), static_cast<size_t>(std::stoi(name.substr(3))));
    }
  }
  // An empty folder would otherwise pass without a single document having been read.
  EXPECT_GE(files, 10);
}

// Field names are matched with their case, so the later "gamelink" must not replace GameLink. A
// value of the wrong type, here the number 42, leaves its field empty but keeps the game and the
// rest of its fields.
TEST(CrossPromoJson, TakesExactlyTheNamedTextFields) {
  auto games = JsonHelper::FromJson(
      R"({"Items":[{"GameId":"7","GameLink":"https://x.test/g","Interstitial":"https://x.test/i",)"
      R"("Banner":"https://x.test/b","Native":"https://x.test/n","gamelink":"https://evil.test"},)"
      R"({"GameLink":42,"Banner":"https://x.test/b2"}]})");
  ASSERT_TRUE(games);
  ASSERT_EQ(games->size(), 2u);
  const Game& a = (*games)[0];
  EXPECT_EQ(a.GameId, "7");
  EXPECT_EQ(a.GameLink, "https://x.test/g");
  EXPECT_EQ(a.Interstitial, "https://x.test/i");
  EXPECT_EQ(a.Banner, "https://x.test/b");
  EXPECT_EQ(a.Native, "https://x.test/n");
  EXPECT_EQ((*games)[1].GameLink, "");
  EXPECT_EQ((*games)[1].Banner, "https://x.test/b2");
}

TEST(CrossPromoJson, CapsOnDepthValuesGamesAndFieldLength) {
  // Puts depth arrays inside the Items array. The outer object and Items already take two levels,
  // so kMaxDepth - 2 lands exactly on the limit and one more goes past it.
  auto nested = [](int depth) {
    return R"({"Items":[)" + std::string(depth, '[') + std::string(depth, ']') + "]}";
  };
  EXPECT_TRUE(JsonHelper::FromJson(nested(JsonHelper::kMaxDepth - 2)));
  EXPECT_FALSE(JsonHelper::FromJson(nested(JsonHelper::kMaxDepth - 1)));
  EXPECT_FALSE(JsonHelper::FromJson(nested(100000)));  // no stack overflow either
  auto many = [](size_t n, const std::string& element) {
    std::string s = R"({"Items":[)";
    for (size_t k = 0; k < n; ++k) s += (k ? "," : "") + element;
    return s + "]}";
  };
  EXPECT_TRUE(JsonHelper::FromJson(many(JsonHelper::kMaxGames, "{}")));
  EXPECT_FALSE(JsonHelper::FromJson(many(JsonHelper::kMaxGames + 1, "{}")));
  EXPECT_FALSE(JsonHelper::FromJson(many(JsonHelper::kMaxValues, "1")));
  // One byte over the field limit only empties that field. The caps on depth, values and games
  // refuse the whole list instead.
  auto games = JsonHelper::FromJson(R"({"Items":[{"GameLink":")" + std::string(JsonHelper::kMaxFieldBytes + 1, 'a') +
                                    R"("}]})");
  ASSERT_TRUE(games);
  EXPECT_EQ((*games)[0].GameLink, "");
}

// ---- the list, the buttons ----

const std::string kOwn = "https://play.google.com/store/apps/details?id=com.quarnel.brindlecourse";

// Writes a list body with the link's index as GameId. Links and picture_base are pasted in without
// escaping, so a quote or backslash in them would break the document. All games share the same
// three picture addresses.
std::string list_of(const std::vector<std::string>& links, const std::string& picture_base) {
  std::string s = R"({"Items":[)";
  for (size_t k = 0; k < links.size(); ++k) {
    if (k) s += ",";
    s += R"({"GameId":")" + std::to_string(k) + R"(","GameLink":")" + links[k] + R"(","Interstitial":")" +
         picture_base + "/i.png" + R"(","Banner":")" + picture_base + "/b.png" + R"(","Native":")" + picture_base +
         "/n.png" + R"("})";
  }
  return s + "]}";
}

// One builder under two names, so a test can move to a second scene and trigger another scene load
// without any content of its own getting in the way.
void build_empty(pf::SceneBuilder& b) { b.object("Ground"); }
PF_SCENE("PromoTestA", build_empty);
PF_SCENE("PromoTestB", build_empty);

// Joins a game to its own local server. Tests call start_promo first, then load a scene to fetch
// the list, and only then add buttons, because a button that starts without a list stays
// invisible.
struct PromoGame : services_test::Game {
  services_test::LoopbackServer server;
  CrossPromo* promo = nullptr;
  explicit PromoGame(std::map<std::string, Reply> routes) : server(std::move(routes)) {}
  // The downloader as the first scene holds it; it stays for the run.
  void start_promo(const std::string& path) {
    promo = &eng.create_object("CrossPromo").add<CrossPromo>();
    // The address is used at a scene load, not here, so a test can point the same downloader at
    // another path between two loads.
    promo->url = server.url(path);
  }
  // A scene load, then frames until no download runs and its answer has been handled.
  void load(const char* scene) {
    eng.load_scene(scene);
    settle();
  }
  // Waits for two things: no request in flight, and no queued action, since an answer can have
  // arrived without having been handled yet. One more frame then lets objects react to it. It
  // gives up with a test failure after 500 rounds, at least 2.5 s of real time.
  void settle() {
    for (int k = 0; k < 500; ++k) {
      frames(1);
      if (eng.package<pf::HttpClient>().in_flight() == 0 && eng.actions().pending() == 0) {
        frames(1);
        return;
      }
      // Frames advance only the game, while the server needs real time to answer.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "downloads never settled";
  }
  // A promotion button as a scene lays it out: an image, a button, then the behaviour.
  CrossPromotionAd& button(int ad_type) {
    pf::GameObject& o = eng.create_object("Promo");
    // Stays inactive while it is put together, so the behaviour first becomes active with its
    // image, button and adType in place.
    o.set_active(false);
    o.add<pf::Image>().size = {200, 100};
    o.add<pf::Button>();
    auto& ad = o.add<CrossPromotionAd>();
    ad.adType = ad_type;
    o.set_active(true);
    return ad;
  }
  // An icon that was never made counts as invisible, and so does one that is drawn but cannot be
  // tapped. The null checks must come first.
  static bool visible(const CrossPromotionAd& ad) {
    return ad.Icon && ad.Icon->color.a > 0.5f && ad.button && ad.button->interactable;
  }
};

// The pictures differ in size, so a test can tell which one arrived. The broken one answers with
// status 200, which makes the failure one of decoding and not of the download. A path left out of
// the table, such as /missing.json, gives a 404.
std::map<std::string, Reply> promo_routes(const std::string& list_body) {
  return {{"/list.json", {200, list_body}},
          {"/empty.json", {200, R"({"Items":[]})"}},
          {"/garbage.json", {200, "<html>not a list</html>"}},
          {"/pics/b.png", {200, services_test::png(64, 32)}},
          {"/pics/i.png", {200, services_test::png(32, 64)}},
          {"/pics/n.png", {200, services_test::png(16, 16)}},
          {"/broken/b.png", {200, "not a picture"}}};
}

const std::string kOther = "https://play.google.com/store/apps/details?id=com.quarnel.a";

TEST(CrossPromoLoopback, AListWithThisGameNeverPromotesIt) {
  // No routes are needed, because the lists go straight to ProcessJson without a download.
  PromoGame g({});
  g.start_promo("/list.json");
  g.promo->ProcessJson(list_of({kOwn, kOther, "market://details?id=com.quarnel.b"}, "https://pics.test"));
  ASSERT_TRUE(g.promo->isloaded);
  EXPECT_EQ(g.promo->own_store_link(), kOwn);
  std::set<std::string> seen;
  // Collecting many picks in a set makes the checks independent of the order in which LoadGame
  // chooses. Both other games must turn up, which also shows that a market link is accepted.
  for (int k = 0; k < 200; ++k) {
    auto game = g.promo->LoadGame();
    ASSERT_TRUE(game);
    seen.insert(game->GameLink);
  }
  EXPECT_EQ(seen.count(kOwn), 0u);
  EXPECT_EQ(seen.size(), 2u);
  // Only this game, or nothing: no game to promote, and no endless search for one.
  g.promo->ProcessJson(list_of({kOwn, kOwn}, "https://pics.test"));
  // This also proves that ProcessJson replaces the earlier list: had kOther been kept, there would
  // still be a game to promote.
  EXPECT_FALSE(g.promo->LoadGame());
  g.promo->ProcessJson(list_of({}, "https://pics.test"));
  EXPECT_FALSE(g.promo->LoadGame());
  // Links the game would not open are no candidates either.
  g.promo->ProcessJson(list_of({"javascript:alert(1)", "mailto:x@y.test", ""}, "https://pics.test"));
  EXPECT_FALSE(g.promo->LoadGame());
}

TEST(CrossPromoLoopback, AdTypePicksThePicture) {
  PromoGame g({});
  struct Case {
    int type;
    const char* picture;
  };
  // 0 takes the banner and 1 the interstitial; every other number here, negative ones included,
  // falls to the native picture.
  for (Case c : {Case{0, "b"}, Case{1, "i"}, Case{2, "n"}, Case{5, "n"}, Case{-1, "n"}}) {
    CrossPromotionAd& ad = g.button(c.type);
    // The values follow the order of the fields in Game, where Interstitial comes before Banner.
    ad.currentGame = {"1", "https://x.test/g", "i", "b", "n"};
    EXPECT_EQ(ad.CurrentGameAdType(), c.picture) << c.type;
  }
}

// The first scene's button starts before the list is there and stays invisible; a button of a
// later scene shows its picture at its own size and opens the store with the referral.
TEST(CrossPromoLoopback, ListOncePerRunThenPicturesOnLaterButtons) {
  PromoGame g(promo_routes(list_of({kOwn, kOther}, "$BASE/pics")));
  g.start_promo("/list.json");
  CrossPromotionAd& early = g.button(0);
  g.eng.dont_destroy_on_load(&early.object());  // so it can be looked at after the loads
  g.load("PromoTestA");
  EXPECT_TRUE(g.promo->isloaded);
  ASSERT_EQ(g.promo->loadedGames.size(), 2u);
  EXPECT_FALSE(PromoGame::visible(early));
  int requests = g.server.requests();
  // The one request is the list itself, so the early button asked for no picture.
  EXPECT_EQ(requests, 1);

  g.load("PromoTestB");
  EXPECT_EQ(g.server.requests(), requests);  // a list already loaded is not fetched again
  // Type 1 takes i.png, which is 32 by 64, so the size checks below fail if the icon keeps the 200
  // by 100 the button was laid out with.
  CrossPromotionAd& later = g.button(1);
  g.settle();
  ASSERT_TRUE(PromoGame::visible(later));
  EXPECT_EQ(later.Icon->size.x, 32);
  EXPECT_EQ(later.Icon->size.y, 64);
  auto tex = g.eng.textures().find(later.Icon->texture);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 32);
  g.events();
  later.button->click();
  // The result is fixed although the list has two games, because this game's own entry is passed
  // over and only kOther is left.
  EXPECT_EQ(only(g.events(), "url "), std::vector<std::string>{"url " + kOther + "&referrer=utm_source=Brindlecourse"});
}

TEST(CrossPromoLoopback, NoNetworkMeansNoDownloadAndInvisibleButtons) {
  PromoGame g(promo_routes(list_of({kOther}, "$BASE/pics")));
  g.eng.app().set_reachability(0);
  g.start_promo("/list.json");
  g.load("PromoTestA");
  EXPECT_EQ(g.server.requests(), 0);
  EXPECT_EQ(only(g.events(), "log "), std::vector<std::string>{"log No Internet Connection"});
  CrossPromotionAd& ad = g.button(0);
  g.settle();
  EXPECT_FALSE(PromoGame::visible(ad));
  // The network comes back: the next scene load fetches the list.
  g.eng.app().set_reachability(1);
  // The offline attempt left nothing loaded, so this load tries again with the same downloader.
  g.load("PromoTestB");
  EXPECT_TRUE(g.promo->isloaded);
}

TEST(CrossPromoLoopback, FailedOrEmptyListsAreFetchedAgainOnTheNextLoad) {
  struct Case {
    const char* path;
    bool loaded;
    const char* log_start;
  };
  // Three different outcomes: an HTTP error, an answer that is no list, and a valid list without
  // games. The last counts as loaded and has no message to check, hence the null.
  for (Case c : {Case{"/missing.json", false, "log : Error: HTTP status 404"},
                 Case{"/garbage.json", false, "log : Error: the promotion list"},
                 Case{"/empty.json", true, nullptr}}) {
    SCOPED_TRACE(c.path);
    PromoGame g(promo_routes(list_of({kOther}, "$BASE/pics")));
    g.start_promo(c.path);
    g.load("PromoTestA");
    EXPECT_EQ(g.promo->isloaded, c.loaded);
    EXPECT_TRUE(g.promo->loadedGames.empty());
    auto logs = only(g.events(), "log ");
    if (c.log_start) {
      ASSERT_EQ(logs.size(), 1u);
      EXPECT_EQ(logs[0].rfind(c.log_start, 0), 0u) << logs[0];
    }
    CrossPromotionAd& ad = g.button(0);
    g.settle();
    EXPECT_FALSE(PromoGame::visible(ad));
    g.promo->url = g.server.url("/list.json");
    g.load("PromoTestB");
    // One request per scene load, and none from the button in between, which had no game to show.
    // The empty list is fetched again even though isloaded was true, so that flag alone does not
    // stop a download.
    EXPECT_EQ(g.server.requests(), 2);
    EXPECT_EQ(g.promo->loadedGames.size(), 1u);
  }
}

// A hostile list or picture, and a machine without libcurl: one log line each, naming the
// cause, and the game goes on to its next load.
TEST(CrossPromoLoopback, FailedDownloadsLogOneLineNamingTheCause) {
  auto routes = promo_routes(list_of({kOther}, "$BASE/huge"));
  routes["/long-header.json"] = {200, "{}", Reply::Kind::normal, "X-Filler: " + std::string(2 << 20, 'h') + "\r\n"};
  routes["/huge/b.png"] = {200, services_test::png_header(100000, 100000)};
  struct Case {
    const char* list;
    const char* library;
    bool button;  // the list loads, and a button fetches its picture
    std::string line;
  };
  const Case cases[] = {
      {"/long-header.json", pf::HttpClient::kCurlLibrary, false,
       "log : Error: answer's header longer than " + std::to_string(pf::HttpRequest::kHeaderCap) + " bytes"},
      {"/list.json", pf::HttpClient::kCurlLibrary, true, "log picture of 100000 x 100000 is larger than 2048 x 2048"},
      {"/list.json", "libbrindle-no-such-curl.so.4", false,
       "log : Error: downloads are off: cannot load libbrindle-no-such-curl.so.4: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list + std::string(" ") + c.library);
    PromoGame g(routes);
    g.eng.packages().install(pf::HttpClient::make(g.eng, c.library));
    g.start_promo(c.list);
    g.load("PromoTestA");
    EXPECT_EQ(g.promo->isloaded, c.button);
    if (c.button) {
      g.events();
      CrossPromotionAd& ad = g.button(0);
      g.settle();
      EXPECT_FALSE(PromoGame::visible(ad));
    }
    auto logs = only(g.events(), "log ");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].rfind(c.line, 0), 0u) << logs[0];
    g.load("PromoTestB");
    EXPECT_EQ(g.eng.active_scene_name(), "PromoTestB");
  }
}

TEST(CrossPromoLoopback, BrokenPictureLeavesTheButtonInvisible) {
  PromoGame g(promo_routes(list_of({kOther}, "$BASE/broken")));
  g.start_promo("/list.json");
  g.load("PromoTestA");
  // Empties the log, so the single line counted below comes from the picture and not from the
  // list.
  g.events();
  CrossPromotionAd& ad = g.button(0);
  g.settle();
  EXPECT_FALSE(PromoGame::visible(ad));
  EXPECT_EQ(only(g.events(), "log ").size(), 1u);
  ad.GameLink();  // a tap that somehow lands does nothing but open the game's page
}

TEST(CrossPromoLoopback, OnlyOneDownloaderForTheRun) {
  PromoGame g({});
  g.start_promo("/list.json");
  pf::GameObject& copy = g.eng.create_object("Copy");
  copy.add<CrossPromo>();
  EXPECT_EQ(g.eng.kept<CrossPromo>().get(), g.promo);
  EXPECT_EQ(g.eng.find("Copy"), nullptr);
}

TEST(CrossPromoRotation, ThreeButtonsShowZeroOneTwoZeroZero) {
  services_test::Game g;
  pf::GameObject& host = g.eng.create_object("Rotation");
  // The manager must not become active before its list of buttons is filled.
  host.set_active(false);
  auto& rot = host.add<crosspromomanager>();
  for (int k = 0; k < 3; ++k) rot.crosspromobtns.push_back(&g.eng.create_object("B" + std::to_string(k)));
  host.set_active(true);
  // Draws the state as text, one mark per button: "#.." means that only the first is shown.
  auto shown = [&] {
    std::string s;
    for (auto& b : rot.crosspromobtns) s += b->active_self() ? '#' : '.';
    return s;
  };
  std::vector<std::string> seen;
  g.frames(1);
  seen.push_back(shown());
  for (int k = 0; k < 8; ++k) {
    // Three seconds is one turn of the rotation, so each pass records the next state.
    g.run(3);
    seen.push_back(shown());
  }
  // The cycle has four turns, not three: after the last button the first is shown for two turns
  // running, and then the second follows.
  EXPECT_EQ(seen, (std::vector<std::string>{"#..", ".#.", "..#", "#..", "#..", ".#.", "..#", "#..", "#.."}));
}

TEST(CrossPromoRotation, FixedLinkButtonOpensTheSiblingGame) {
  services_test::Game g;
  pf::GameObject& o = g.eng.create_object("Link");
  o.set_active(false);
  o.add<pf::Button>();
  auto& link = o.add<CrossPromoLinks>();
  o.set_active(true);
  o.set_active(false);
  o.set_active(true);  // enabled twice: still one listener
  g.events();
  o.get<pf::Button>()->click();
  const std::string sibling = "url https://play.google.com/store/apps/details?id=com.quarnel.wreckfield&pli=1";
  EXPECT_EQ(only(g.events(), "url "), std::vector<std::string>{sibling});
  // With gamename 3 the button opens the address in url in place of the built-in sibling link.
  link.gamename = 3;
  link.url = "https://example.test/page";
  o.set_active(false);
  o.set_active(true);
  o.get<pf::Button>()->click();
  // A single line shows that the listener from the earlier enabling is not still attached beside
  // the new one.
  EXPECT_EQ(only(g.events(), "url "), std::vector<std::string>{"url https://example.test/page"});
}

// The scene pieces as a menu would place them: with no list, three invisible buttons taking
// turns, and the sibling game's link.
void build_promo_scene(pf::SceneBuilder& b) {
  pf::GameObject& canvas = kit::canvas(b, "Canvas");
  scenes::build_promo_corner(b, canvas, {200, 120});
}
PF_SCENE("PromoTestCorner", build_promo_scene);

TEST(CrossPromoRotation, TheCornerWithoutAListShowsNoPromotion) {
  services_test::Game g;
  // Set before the scene loads, so nothing in it can fetch a list or a picture.
  g.eng.app().set_reachability(0);
  g.eng.load_scene("PromoTestCorner");
  g.frames(2);
  auto* rotation = g.eng.find_of_type<crosspromomanager>();
  ASSERT_NE(rotation, nullptr);
  ASSERT_EQ(rotation->crosspromobtns.size(), 3u);
  for (auto& o : rotation->crosspromobtns) {
    auto* ad = o->get<CrossPromotionAd>();
    ASSERT_NE(ad, nullptr);
    // An absent icon and a transparent one are both accepted as invisible.
    EXPECT_FALSE(ad->Icon && ad->Icon->color.a > 0.5f);
    EXPECT_FALSE(ad->button->interactable);
    EXPECT_EQ(o->get<pf::Image>(), nullptr);  // the plain image made way for the picture's
  }
  g.events();
  // Calls the method directly, so this checks the link the scene piece was given and not the
  // button's wiring.
  g.eng.find_of_type<CrossPromoLinks>()->OpenGame();
  const std::string sibling = "url https://play.google.com/store/apps/details?id=com.quarnel.wreckfield&pli=1";
  EXPECT_EQ(only(g.events(), "url "), std::vector<std::string>{sibling});
}

}  // namespace
