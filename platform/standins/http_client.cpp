#include "platform/standins/http_client.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/worker.h"
#include "platform/media/image_decode.h"
#include "platform/standins/http_transfer.h"

namespace pf {

namespace {

// A link's scheme and host, read strictly enough that libcurl cannot see another host in it:
// no user part, no escapes, backslashes or spaces before the path. Null when it is no such link.
struct Link {
  std::string scheme;  // lower case
  std::string host;    // lower case; an IPv6 address keeps its brackets
};

std::optional<Link> parse_link(std::string_view url) {
  size_t colon = url.find("://");
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  Link link;
  for (char ch : url.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '-' && ch != '.') return std::nullopt;
    link.scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  std::string_view rest = url.substr(colon + 3);
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  for (char ch : authority) {
    const auto u = static_cast<unsigned char>(ch);
    if (ch == '@' || ch == '\\' || ch == '%' || u <= ' ' || u == 0x7f) return std::nullopt;
  }
  std::string_view host = authority, port;
  if (authority.starts_with('[')) {
    size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty() && !after.starts_with(':')) return std::nullopt;
    port = after.empty() ? after : after.substr(1);
  } else if (size_t c = authority.find(':'); c != std::string_view::npos) {
    host = authority.substr(0, c);
    port = authority.substr(c + 1);
  }
  if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return std::nullopt;
  for (char ch : host) link.host += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return link;
}

bool loopback_url(const std::string& url);

class HttpDownloads final : public HttpClient {
 public:
  HttpDownloads(Engine& engine, std::string library) : engine_(engine), library_(std::move(library)) {}
  ~HttpDownloads() override {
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
    // Allowed or not, the answer comes from the transfer's side, as a worker would give it.
    auto give = [answer = std::make_shared<OutsideWork::Answer<HttpResponse>>(std::move(answer)),
                 finished](HttpResponse r) {
      answer->give(std::move(r));
      finished->store(true, std::memory_order_release);
    };
    workers_.push_back({{}, finished});
    std::string why;
    if (download_allowed(request.url, why)) {
      start_transfer(std::move(request), library_, abort_, workers_.back().thread, std::move(give));
    } else {
      HttpResponse r;
      r.network_error = true;
      r.error = why;
      give(std::move(r));
    }
  }

  size_t in_flight() const override {
    size_t n = 0;
    for (auto& w : workers_) n += !w.finished->load(std::memory_order_acquire);
    return n;
  }

 private:
  struct Download {
    pf::Worker thread;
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
  const std::string library_;
  std::atomic<bool> abort_{false};
  std::vector<Download> workers_;
};

bool loopback_host(const std::string& host) {
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1";
}

bool loopback_url(const std::string& url) {
  std::optional<Link> link = parse_link(url);
  return link && loopback_host(link->host);
}

}  // namespace

HttpResponse answer_of(const HttpRequest& req, long status, std::string body) {
  HttpResponse r;
  r.status = status;
  if (r.status < 200 || r.status > 299) {
    r.http_error = true;
    r.error = "HTTP status " + std::to_string(r.status);
    return r;
  }
  if (req.as_picture) {
    std::string bad;
    if (auto tex = decode_image(body, bad)) r.picture = std::make_shared<Texture>(std::move(*tex));
    else r.error = bad;
    return r;
  }
  r.body = std::move(body);
  return r;
}

bool download_allowed(std::string_view url, std::string& why) {
  std::optional<Link> link = parse_link(url);
  if (!link) {
    why = "not a link: " + std::string(url);
    return false;
  }
  if (link->scheme == "https") {
    if (!link->host.empty()) return true;
    why = "no host in " + std::string(url);
  } else if (link->scheme == "http") {
    if (loopback_host(link->host)) return true;
    why = "plain http is only for the loopback interface: " + std::string(url);
  } else {
    why = "not an https link: " + std::string(url);
  }
  return false;
}

std::unique_ptr<HttpClient> HttpClient::make(Engine& engine, std::string curl_library) {
  return std::make_unique<HttpDownloads>(engine, std::move(curl_library));
}

}  // namespace pf
