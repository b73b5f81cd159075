#include "platform/standins/http_client.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/media/image_decode.h"

namespace pf {

namespace {

// What a curl URL handle says of a link; empty on a link it cannot read.
std::string url_part(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text) return {};
  std::string s(text);
  curl_free(text);
  return s;
}

struct Sink {
  std::string body;
  size_t cap = 0;
  bool too_long = false;
  const std::atomic<bool>* abort = nullptr;
};

size_t on_data(char* data, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  size_t bytes = size * n;
  if (sink->body.size() + bytes > sink->cap) {
    sink->too_long = true;
    return 0;  // ends the transfer with a write error
  }
  sink->body.append(data, bytes);
  return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* sink = static_cast<Sink*>(user);
  return sink->abort->load(std::memory_order_relaxed) ? 1 : 0;
}

// The whole request's timeout as libcurl is given it; the simulated clock waits as long.
double total_timeout(const HttpRequest& req) { return std::clamp(req.timeout_seconds, 0.05, 600.0); }

// Runs on the worker: the request, start to end.
HttpResponse fetch(const HttpRequest& req, const std::atomic<bool>& abort) {
  HttpResponse r;
  std::string why;
  if (!download_allowed(req.url, why)) {
    r.network_error = true;
    r.error = why;
    return r;
  }
  CURL* c = curl_easy_init();
  if (!c) {
    r.network_error = true;
    r.error = "no HTTP handle";
    return r;
  }
  Sink sink;
  sink.cap = req.max_bytes;
  sink.abort = &abort;
  char error_text[CURL_ERROR_SIZE] = {};
  long total_ms = static_cast<long>(total_timeout(req) * 1000);
  curl_easy_setopt(c, CURLOPT_URL, req.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, total_ms);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(total_ms, 10000L));
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.max_bytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Brindlecourse");
  CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(c);

  if (sink.too_long || rc == CURLE_FILESIZE_EXCEEDED) {
    r.network_error = true;
    r.error = "answer longer than " + std::to_string(req.max_bytes) + " bytes";
    return r;
  }
  if (rc != CURLE_OK) {
    r.network_error = true;
    r.error = error_text[0] ? error_text : curl_easy_strerror(rc);
    return r;
  }
  if (r.status < 200 || r.status > 299) {
    r.http_error = true;
    r.error = "HTTP status " + std::to_string(r.status);
    return r;
  }
  if (req.as_picture) {
    std::string bad;
    if (auto tex = decode_image(sink.body, bad)) r.picture = std::make_shared<Texture>(std::move(*tex));
    else r.error = bad;
    return r;
  }
  r.body = std::move(sink.body);
  return r;
}

bool loopback_url(const std::string& url);

class CurlHttp final : public HttpClient {
 public:
  explicit CurlHttp(Engine& engine) : engine_(engine) {}
  ~CurlHttp() override {
    abort_ = true;
    for (auto& w : workers_) w.thread.join();
  }

  void get(HttpRequest request, std::function<void(HttpResponse)> done, const Object* owner) override {
    reap();
    // A run on the simulated clock (the headless driver, the tests) gives the same output for
    // the same script, so it never waits on the internet: only the loopback interface answers,
    // and anything else fails at once.
    if (engine_.clock().simulated() && !loopback_url(request.url)) {
      fail_at_once(std::move(done), owner, "a simulated run reaches only the loopback interface: " + request.url);
      return;
    }
    if (workers_.size() >= kMaxInFlight) {
      fail_at_once(std::move(done), owner, "too many downloads at once");
      return;
    }
    // libcurl's own timeout ends the transfer no sooner than this one, so on the simulated
    // clock a request that runs out of time always fails with these words.
    HttpResponse timed_out;
    timed_out.network_error = true;
    timed_out.error = "no answer within " + format_number(total_timeout(request)) + " s";
    auto answer = engine_.outside_work().expect<HttpResponse>(kSimulatedLatency, total_timeout(request),
                                                              std::move(timed_out), std::move(done), owner);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // The worker gets its own copies of everything and touches nothing of the engine's: its
    // answer goes to the engine's outside work, which hands it to the game.
    std::thread t([this, request = std::move(request), answer = std::move(answer), finished]() mutable {
      answer.give(fetch(request, abort_));
      finished->store(true, std::memory_order_release);
    });
    workers_.push_back({std::move(t), std::move(finished)});
  }

  size_t in_flight() const override {
    size_t n = 0;
    for (auto& w : workers_) n += !w.finished->load(std::memory_order_acquire);
    return n;
  }

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  // Refused before any worker starts: the answer still comes in the next pass, never inside
  // the call.
  void fail_at_once(std::function<void(HttpResponse)> done, const Object* owner, std::string why) {
    HttpResponse r;
    r.network_error = true;
    r.error = std::move(why);
    engine_.outside_work().answer_after(0, [done = std::move(done), r = std::move(r)]() mutable {
      if (done) done(std::move(r));
    }, owner);
  }

  // Joins the workers that are done (main thread, so the list needs no lock).
  void reap() {
    for (auto it = workers_.begin(); it != workers_.end();) {
      if (it->finished->load(std::memory_order_acquire)) {
        it->thread.join();
        it = workers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  Engine& engine_;
  std::atomic<bool> abort_{false};
  std::vector<Worker> workers_;
};

bool loopback_host(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

bool loopback_url(const std::string& url) {
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK && loopback_host(url_part(u, CURLUPART_HOST));
  curl_url_cleanup(u);
  return ok;
}

}  // namespace

bool download_allowed(std::string_view url, std::string& why) {
  CURLU* u = curl_url();
  if (!u) {
    why = "no URL handle";
    return false;
  }
  std::string text(url);
  bool ok = false;
  if (curl_url_set(u, CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    why = "not a link: " + text;
  } else {
    std::string scheme = url_part(u, CURLUPART_SCHEME);
    std::string host = url_part(u, CURLUPART_HOST);
    if (scheme == "https") {
      ok = !host.empty();
      if (!ok) why = "no host in " + text;
    } else if (scheme == "http") {
      ok = loopback_host(host);
      if (!ok) why = "plain http is only for the loopback interface: " + text;
    } else {
      why = "not an https link: " + text;
    }
  }
  curl_url_cleanup(u);
  return ok;
}

std::unique_ptr<HttpClient> HttpClient::make(Engine& engine) {
  // Once per process, before the first handle and on the main thread, as libcurl asks.
  static std::once_flag global;
  std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  return std::make_unique<CurlHttp>(engine);
}

}  // namespace pf
