// Downloads through libcurl, each on a worker thread of its own (the browser build has its own
// transfer: web/http_fetch.cpp).
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <type_traits>
#include <vector>

// Types and constants only: the functions come from the library opened on the first download.
#include <curl/curl.h>

#include "platform/standins/http_transfer.h"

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

// Runs on the worker: the request, start to end. The library is opened here, by the first
// download that gets this far.
HttpResponse fetch(const HttpRequest& req, const std::string& library, const std::atomic<bool>& abort) {
  HttpResponse r;
  std::string why;
  const Curl* curl = load_curl(library, why);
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
  return answer_of(req, r.status, std::move(sink.body));
}

}  // namespace

void start_transfer(HttpRequest request, const std::string& library, const std::atomic<bool>& abort, Worker& worker,
                    std::function<void(HttpResponse)> done) {
  worker.start([request = std::move(request), &library, &abort, done = std::move(done)] {
    done(fetch(request, library, abort));
  });
}

}  // namespace pf
