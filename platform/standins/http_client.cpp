#include "platform/standins/http_client.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Types and constants only: the functions come from the library opened on the first download.
#include <curl/curl.h>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/worker.h"
#include "platform/media/image_decode.h"

namespace pf {

namespace {

// libcurl is opened on the first download's worker, not at start, so a start that downloads
// nothing maps none of it, nor the TLS, compression and name libraries it pulls in.
struct Curl {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;
};

// The library by file name, opened and set up once per process (and never closed: libcurl's
// TLS library does not take being unloaded); null, with the reason, when it cannot be. A
// failure is kept too, so a missing library costs one look, not one per download.
const Curl* load_curl(const std::string& library, std::string& why) {
  struct Loaded {
    Curl api;
    std::string error;
  };
  static std::mutex lock;
  static std::map<std::string, Loaded> loaded;
  std::lock_guard<std::mutex> hold(lock);
  auto [it, fresh] = loaded.try_emplace(library);
  Loaded& l = it->second;
  if (fresh) {
    if (void* lib = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      bool all = true;
      auto find = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
        if (!fn && all) {
          all = false;
          l.error = "downloads are off: " + library + " has no " + name;
        }
      };
      find(l.api.global_init, "curl_global_init");
      find(l.api.easy_init, "curl_easy_init");
      find(l.api.easy_setopt, "curl_easy_setopt");
      find(l.api.easy_perform, "curl_easy_perform");
      find(l.api.easy_getinfo, "curl_easy_getinfo");
      find(l.api.easy_cleanup, "curl_easy_cleanup");
      find(l.api.easy_strerror, "curl_easy_strerror");
      // Once per process, before the first handle, and under the lock: as libcurl asks.
      if (all && l.api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        l.error = "downloads are off: " + library + " did not start";
    } else {
      const char* reason = ::dlerror();
      l.error = "downloads are off: cannot load " + library + (reason ? std::string(": ") + reason : std::string());
    }
  }
  if (!l.error.empty()) {
    why = l.error;
    return nullptr;
  }
  return &l.api;
}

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

struct Sink {
  std::string body;
  size_t cap = 0;
  bool too_long = false;
  size_t header_bytes = 0;
  bool header_too_long = false;
  bool header_done = false;  // the blank line that ends it came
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

size_t on_header(char*, size_t size, size_t n, void* user) {
  auto* sink = static_cast<Sink*>(user);
  sink->header_bytes += size * n;
  if (size * n <= 2) sink->header_done = true;  // the blank line, "\r\n" or "\n"
  if (sink->header_bytes > HttpRequest::kHeaderCap) {
    sink->header_too_long = true;
    return 0;  // ends the transfer before libcurl's own, vaguer, limit does
  }
  return size * n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* sink = static_cast<Sink*>(user);
  return sink->abort->load(std::memory_order_relaxed) ? 1 : 0;
}

// The whole request's timeout as libcurl is given it; the simulated clock waits as long.
double total_timeout(const HttpRequest& req) { return std::clamp(req.timeout_seconds, 0.05, 600.0); }

// Runs on the worker: the request, start to end. The library is opened here, by the first
// download that gets this far.
HttpResponse fetch(const HttpRequest& req, const std::string& library, const std::atomic<bool>& abort) {
  HttpResponse r;
  std::string why;
  const Curl* curl = download_allowed(req.url, why) ? load_curl(library, why) : nullptr;
  if (!curl) {
    r.network_error = true;
    r.error = why;
    return r;
  }
  CURL* c = curl->easy_init();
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
  curl->easy_setopt(c, CURLOPT_URL, req.url.c_str());
  curl->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl->easy_setopt(c, CURLOPT_TIMEOUT_MS, total_ms);
  curl->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(total_ms, 10000L));
  curl->easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.max_bytes));
  curl->easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl->easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl->easy_setopt(c, CURLOPT_HEADERFUNCTION, on_header);
  curl->easy_setopt(c, CURLOPT_HEADERDATA, &sink);
  curl->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
  curl->easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
  curl->easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);
  curl->easy_setopt(c, CURLOPT_USERAGENT, "Brindlecourse");
  CURLcode rc = curl->easy_perform(c);
  curl->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
  curl->easy_cleanup(c);

  // One header line longer than libcurl keeps never reaches on_header: libcurl gives up on it
  // as out of memory, which is what it says whenever a header outgrows its buffer.
  if (sink.header_too_long || (rc == CURLE_OUT_OF_MEMORY && !sink.header_done)) {
    r.network_error = true;
    r.error = "answer's header longer than " + std::to_string(HttpRequest::kHeaderCap) + " bytes";
    return r;
  }
  if (sink.too_long || rc == CURLE_FILESIZE_EXCEEDED) {
    r.network_error = true;
    r.error = "answer longer than " + std::to_string(req.max_bytes) + " bytes";
    return r;
  }
  if (rc != CURLE_OK) {
    r.network_error = true;
    r.error = error_text[0] ? error_text : curl->easy_strerror(rc);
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
  CurlHttp(Engine& engine, std::string library) : engine_(engine), library_(std::move(library)) {}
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
    pf::Worker w;
    w.start([this, request = std::move(request),
             answer = std::make_shared<OutsideWork::Answer<HttpResponse>>(std::move(answer)), finished] {
      answer->give(fetch(request, library_, abort_));
      finished->store(true, std::memory_order_release);
    });
    workers_.push_back({std::move(w), std::move(finished)});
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
  return std::make_unique<CurlHttp>(engine, std::move(curl_library));
}

}  // namespace pf
