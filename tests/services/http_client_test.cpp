// Downloads against a server on the loopback interface: good answers, errors of every kind,
// caps on bodies and pictures, frames that keep running while an answer is slow in the window,
// and each answer in its own frame on the simulated clock; hostile answers named for what is
// wrong with them, the links allowed, and a machine without libcurl.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/standins/http_client.h"
#include "tests/services/game_fixture.h"
#include "tests/services/loopback_server.h"


namespace {

using services_test::Reply;

struct HttpGame : services_test::Game {
  pf::HttpClient& http() { return eng.package<pf::HttpClient>(); }
  // Runs frames until the answer has come (at most ten seconds of frames).
  pf::HttpResponse fetch(pf::HttpRequest req) {
    bool done = false;
    pf::HttpResponse got;
    http().get(std::move(req), [&](pf::HttpResponse r) {
      got = std::move(r);
      done = true;
    });
    for (int k = 0; k < 600 && !done; ++k) {
      frames(1);
      if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(done);
    return got;
  }
};

TEST(HttpClientLoopback, AnswersAndErrors) {
  services_test::LoopbackServer server({
      {"/text", {200, "hello"}},
      {"/missing", {404, "gone"}},
      {"/drop", {0, "", Reply::Kind::drop}},
      {"/long", {200, std::string(300 * 1024, 'x')}},
      {"/longer", {200, std::string(1024 * 1024, 'y'), Reply::Kind::no_length}},
      {"/slow", {200, "late", Reply::Kind::slow}},
      {"/redirect", {302, ""}},
  });
  struct Case {
    std::string url;
    double timeout;
    bool ok, network_error, http_error;
    std::string body;
  };
  const Case cases[] = {
      {server.url("/text"), 15, true, false, false, "hello"},
      {server.url("/missing"), 15, false, false, true, ""},
      {server.url("/drop"), 15, false, true, false, ""},
      {server.url("/long"), 15, false, true, false, ""},
      {server.url("/longer"), 15, false, true, false, ""},
      {server.url("/redirect"), 15, false, false, true, ""},
      {"http://example.com/list.json", 15, false, true, false, ""},  // plain http off the loopback
      {"ftp://127.0.0.1/list.json", 15, false, true, false, ""},
      {"file:///etc/passwd", 15, false, true, false, ""},
      {"not a link", 15, false, true, false, ""},
      {"", 15, false, true, false, ""},
      // Last: the server answers nothing else while it holds this one back.
      {server.url("/slow"), 0.3, false, true, false, ""},
  };
  HttpGame g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    pf::HttpRequest req;
    req.url = c.url;
    req.timeout_seconds = c.timeout;
    pf::HttpResponse r = g.fetch(req);
    EXPECT_EQ(r.ok(), c.ok) << r.error;
    EXPECT_EQ(r.network_error, c.network_error) << r.error;
    EXPECT_EQ(r.http_error, c.http_error) << r.error;
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.ok(), r.error.empty());
  }
  server.release();
}

// A run on the simulated clock never waits on the internet: anything off the loopback
// interface fails in the next frame, the same frame on every run.
TEST(HttpClientLoopback, ASimulatedRunStaysOnTheLoopback) {
  HttpGame g;
  ASSERT_TRUE(g.eng.clock().simulated());
  bool done = false;
  pf::HttpResponse got;
  pf::HttpRequest req;
  req.url = "https://www.example.com/list.json";
  g.http().get(req, [&](pf::HttpResponse r) {
    got = std::move(r);
    done = true;
  });
  EXPECT_EQ(g.http().in_flight(), 0u);
  g.frames(1);
  ASSERT_TRUE(done);
  EXPECT_TRUE(got.network_error);
  EXPECT_NE(got.error.find("loopback"), std::string::npos) << got.error;
}

TEST(HttpClientLoopback, PicturesDecodeWithinTheirCaps) {
  services_test::LoopbackServer server({
      {"/icon.png", {200, services_test::png(8, 4)}},
      {"/broken.png", {200, "\x89PNG\r\n\x1a\n this is not really a picture"}},
      {"/wide.png", {200, services_test::png(3000, 1)}},
      {"/heavy.png", {200, std::string(3 * 1024 * 1024, 'z')}},
  });
  HttpGame g;
  auto get = [&](const std::string& path) {
    pf::HttpRequest req;
    req.url = server.url(path);
    req.as_picture = true;
    req.max_bytes = pf::HttpRequest::kPictureCap;
    return g.fetch(req);
  };
  pf::HttpResponse ok = get("/icon.png");
  ASSERT_TRUE(ok.ok()) << ok.error;
  ASSERT_TRUE(ok.picture);
  EXPECT_EQ(ok.picture->width, 8);
  EXPECT_EQ(ok.picture->height, 4);
  EXPECT_EQ(ok.picture->rgba.size(), 8u * 4 * 4);
  for (const char* bad : {"/broken.png", "/wide.png", "/heavy.png"}) {
    SCOPED_TRACE(bad);
    pf::HttpResponse r = get(bad);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.picture);
    EXPECT_FALSE(r.error.empty());
  }
}

// A hostile answer fails with words that name what is wrong with it, not what libcurl or the
// picture decoder ran into on the way.
TEST(HttpClientLoopback, HostileAnswersSayWhatIsWrong) {
  std::string many_fields;
  for (int k = 0; many_fields.size() < 2 * 1024 * 1024; ++k)
    many_fields += "X-Filler-" + std::to_string(k) + ": " + std::string(1000, 'h') + "\r\n";
  const std::string one_field = "X-Filler: " + std::string(2 * 1024 * 1024, 'h') + "\r\n";
  // Sides in the header only, no pixels: the decoder must turn them down on the header.
  auto jpeg = [](int w, int h) {
    // Start of image, then a frame header: length 17, 8 bits, height, width, three parts.
    std::string s = "\xff\xd8\xff\xc0";
    for (int v : {0, 17, 8, h >> 8, h & 0xff, w >> 8, w & 0xff, 3}) s += static_cast<char>(v);
    return s + std::string(9, '\x11');
  };
  auto bmp = [](int w, int h) {
    std::string s = "BM" + std::string(12, '\0');
    for (int v : {40, w, h})
      for (int b = 0; b < 4; ++b) s += static_cast<char>(v >> (8 * b) & 0xff);
    return s + std::string(24, '\0');
  };
  services_test::LoopbackServer server({
      {"/many-fields", {200, "hello", Reply::Kind::normal, many_fields}},
      {"/one-field", {200, "hello", Reply::Kind::normal, one_field}},
      {"/huge.png", {200, services_test::png_header(100000, 100000)}},
      {"/tall.png", {200, services_test::png_header(1, 100000)}},
      {"/huge.jpg", {200, jpeg(60000, 50000)}},
      {"/huge.bmp", {200, bmp(100000, -100000)}},
  });
  struct Case {
    const char* path;
    bool picture;
    std::string error;
  };
  const std::string header = "answer's header longer than " + std::to_string(pf::HttpRequest::kHeaderCap) + " bytes";
  const Case cases[] = {
      {"/many-fields", false, header},
      {"/one-field", false, header},
      {"/many-fields", true, header},
      {"/huge.png", true, "picture of 100000 x 100000 is larger than 2048 x 2048"},
      {"/tall.png", true, "picture of 1 x 100000 is larger than 2048 x 2048"},
      {"/huge.jpg", true, "picture of 60000 x 50000 is larger than 2048 x 2048"},
      {"/huge.bmp", true, "picture of 100000 x 100000 is larger than 2048 x 2048"},
  };
  HttpGame g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    pf::HttpRequest req;
    req.url = server.url(c.path);
    req.as_picture = c.picture;
    req.max_bytes = c.picture ? pf::HttpRequest::kPictureCap : pf::HttpRequest::kTextCap;
    pf::HttpResponse r = g.fetch(req);
    EXPECT_EQ(r.error, c.error);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.picture);
    EXPECT_EQ(r.body, "");
  }
}

// Which links may be fetched, read without libcurl: a link that could name one host to the
// check and another to libcurl is no link at all.
TEST(HttpClientLinks, OnlyHttpsOrPlainHttpToTheLoopback) {
  struct Case {
    const char* url;
    bool allowed;
    const char* why_start;
  };
  const Case cases[] = {
      {"https://www.example.com/list.json", true, ""},
      {"HTTPS://Example.COM:443/a?b#c", true, ""},
      {"http://127.0.0.1:8080/x", true, ""},
      {"http://LOCALHOST/x", true, ""},
      {"http://[::1]:99/x", true, ""},
      {"http://localhost?q=1", true, ""},
      {"http://example.com/list.json", false, "plain http is only for the loopback"},
      {"http://127.0.0.1.example.com/", false, "plain http is only for the loopback"},
      {"http://[::1].example.com/", false, "not a link"},
      {"http://127.0.0.1@example.com/", false, "not a link"},
      {"http://example.com\\@127.0.0.1/", false, "not a link"},
      {"http://127.0.0.1%2f@example.com/", false, "not a link"},
      {"http://127.0.0.1 /x", false, "not a link"},
      {"http://localhost:99999999/", false, "not a link"},
      {"http://localhost:8o/", false, "not a link"},
      {"https:///list.json", false, "no host in"},
      {"ftp://127.0.0.1/list.json", false, "not an https link"},
      {"file:///etc/passwd", false, "not an https link"},
      {"//example.com/list.json", false, "not a link"},
      {"not a link", false, "not a link"},
      {"", false, "not a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    std::string why;
    EXPECT_EQ(pf::download_allowed(c.url, why), c.allowed);
    EXPECT_EQ(why.rfind(c.why_start, 0), 0u) << why;
  }
}

// Without libcurl every download fails, saying so, and the game goes on; the library is
// looked for once, not again for each download.
TEST(HttpClientLoopback, WithoutTheLibraryDownloadsFailAndFramesGoOn) {
  services_test::LoopbackServer server({{"/text", {200, "hello"}}});
  HttpGame g;
  g.eng.packages().install(pf::HttpClient::make(g.eng, "libbrindle-no-such-curl.so.4"));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pf::HttpRequest req;
    req.url = server.url("/text");
    pf::HttpResponse r = g.fetch(req);
    EXPECT_TRUE(r.network_error);
    EXPECT_EQ(r.error.rfind("downloads are off: cannot load libbrindle-no-such-curl.so.4: ", 0), 0u) << r.error;
  }
  EXPECT_EQ(server.requests(), 0);
  const uint64_t before = g.eng.frame_count();
  g.frames(10);
  EXPECT_EQ(g.eng.frame_count() - before, 10u);
}

// In the window (the real clock) the answer is held back until the frames have run: a frame
// that waited on the network would never get there.
TEST(HttpClientLoopback, FramesKeepRunningWhileAnAnswerIsSlow) {
  services_test::LoopbackServer server({{"/slow", {200, "at last", Reply::Kind::slow}}});
  pf::Engine eng{pf::EngineConfig{.data_dir = {}, .seed = 1, .simulated_clock = false}};
  auto& http = eng.package<pf::HttpClient>();
  bool done = false;
  std::string body;
  pf::HttpRequest req;
  req.url = server.url("/slow");
  http.get(req, [&](pf::HttpResponse r) {
    body = r.body;
    done = true;
  });
  uint64_t before = eng.frame_count();
  for (int k = 0; k < 120; ++k) eng.frame(services_test::kFrame);
  EXPECT_EQ(eng.frame_count() - before, 120u);
  EXPECT_FALSE(done);
  EXPECT_EQ(http.in_flight(), 1u);
  server.release();
  for (int k = 0; k < 600 && !done; ++k) {
    eng.frame(services_test::kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(body, "at last");
}

// On the simulated clock a download's answer comes kSimulatedLatency after the request, however
// fast or slow the worker: not before, even when it is long there; the due frame waits for a
// slow one; one slower than its timeout fails in that same frame, with the same words each run.
TEST(HttpClientLoopback, ASimulatedRunGetsEachAnswerInItsDueFrame) {
  services_test::LoopbackServer server({{"/text", {200, "hello"}}, {"/slow", {200, "at last", Reply::Kind::slow}}});
  services_test::LoopbackServer held({{"/slow", {200, "never", Reply::Kind::slow}}});
  const int due = static_cast<int>(std::ceil(pf::HttpClient::kSimulatedLatency * 60 - 1e-6));
  struct Case {
    std::string url;
    double timeout;
    bool released_later;  // the server lets the answer go a moment after the request
    std::string body, error;
  };
  // The slow answer that is let go comes before the held one: the server answers one at a time.
  const Case cases[] = {
      {server.url("/text"), 15, false, "hello", ""},
      {server.url("/slow"), 15, true, "at last", ""},
      {held.url("/slow"), 0.3, false, "", "no answer within 0.3 s"},
  };
  HttpGame g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    bool done = false;
    uint64_t at = 0;
    pf::HttpResponse got;
    pf::HttpRequest req;
    req.url = c.url;
    req.timeout_seconds = c.timeout;
    const uint64_t asked = g.eng.frame_count();
    g.http().get(req, [&](pf::HttpResponse r) {
      got = std::move(r);
      done = true;
      at = g.eng.frame_count();
    });
    std::thread releaser;
    if (c.released_later) {
      releaser = std::thread([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.release();
      });
    } else if (c.error.empty()) {
      // Long there before it is due.
      for (int k = 0; k < 1000 && g.http().in_flight() > 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    g.frames(due - 1);
    EXPECT_FALSE(done);
    g.frames(1);
    if (releaser.joinable()) releaser.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(at, asked + static_cast<uint64_t>(due));
    EXPECT_EQ(got.body, c.body);
    EXPECT_EQ(got.error, c.error);
    EXPECT_EQ(got.network_error, !c.error.empty());
  }
}

TEST(HttpClientLoopback, AnAnswerForAGoneOwnerIsDropped) {
  services_test::LoopbackServer server({{"/text", {200, "hello"}}});
  HttpGame g;
  pf::GameObject& owner = g.eng.create_object("Owner");
  bool called = false;
  pf::HttpRequest req;
  req.url = server.url("/text");
  g.http().get(req, [&](pf::HttpResponse) { called = true; }, &owner);
  g.eng.destroy_immediate(&owner);
  for (int k = 0; k < 100 && g.http().in_flight() > 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  g.frames(3);
  EXPECT_FALSE(called);
}

// An engine that goes while a download still runs aborts it and waits for its worker.
TEST(HttpClientLoopback, EngineShutdownAbortsARunningDownload) {
  services_test::LoopbackServer server({{"/slow", {200, "late", Reply::Kind::slow}}});
  auto start = std::chrono::steady_clock::now();
  {
    HttpGame g;
    pf::HttpRequest req;
    req.url = server.url("/slow");
    req.timeout_seconds = 60;
    g.http().get(req, [](pf::HttpResponse) {});
    g.frames(2);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  server.release();
}

TEST(HttpClientLoopback, TooManyAtOnceFailAtOnce) {
  services_test::LoopbackServer server({{"/slow", {200, "late", Reply::Kind::slow}}});
  HttpGame g;
  int failed = 0;
  pf::HttpRequest req;
  req.url = server.url("/slow");
  for (size_t k = 0; k < pf::HttpClient::kMaxInFlight + 2; ++k)
    g.http().get(req, [&](pf::HttpResponse r) {
      failed += r.network_error && r.error == "too many downloads at once";
    });
  g.frames(2);
  EXPECT_EQ(failed, 2);
  server.release();
}

}  // namespace
