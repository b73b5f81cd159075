// HTTP GET for texts and pictures, off the main thread, through libcurl. Each request runs on a worker thread
// of its own; its answer comes back to the main thread as outside work
// (platform/core/outside_work.h): in the window as soon as it is there, so a frame never waits
// on the network; on the simulated clock kSimulatedLatency after the request, the frame waiting
// for the worker if need be (at most the request's timeout, then it fails as timed out). The
// client is careful with what it fetches:
//   - only https:// (certificates and host names checked), or http:// to the loopback
//     interface (127.0.0.1, ::1, localhost), which the tests' local server uses; redirects are
//     not followed;
//   - a connect and a total timeout, and caps on the header and the body: a longer one is an
//     error, and nothing past the cap is kept;
//   - pictures are decoded on the worker, with a cap on their size (platform/media/image_decode.h).
// At most kMaxInFlight requests run at once; a request beyond that fails at once. Destroying
// the client aborts what still runs and joins every worker.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/media/render.h"
#include "platform/standins/packages.h"

namespace pf {

struct HttpRequest {
  static constexpr size_t kTextCap = 256 * 1024;
  static constexpr size_t kPictureCap = 2 * 1024 * 1024;
  // The status line and header fields together; a longer header fails, saying so.
  static constexpr size_t kHeaderCap = 64 * 1024;

  std::string url;
  bool as_picture = false;
  size_t max_bytes = kTextCap;
  double timeout_seconds = 15;  // the whole request; connecting gets at most 10 of them
};

struct HttpResponse {
  bool network_error = false;  // no usable answer: refused, dropped, timed out, too long, not allowed
  bool http_error = false;     // an answer that is not a success (status outside 200..299)
  long status = 0;
  std::string error;  // what went wrong, for a log line
  std::string body;   // text requests
  std::shared_ptr<Texture> picture;  // picture requests that decoded; null otherwise

  bool ok() const { return !network_error && !http_error && error.empty(); }
};

// Whether a download from `url` is allowed; `why` says why not.
bool download_allowed(std::string_view url, std::string& why);

class HttpClient : public StandIn {
 public:
  static constexpr size_t kMaxInFlight = 8;
  // When the simulated clock delivers a download: this many seconds of its time after the request.
  static constexpr double kSimulatedLatency = 0.1;
  // The libcurl the client opens on its first download (not before: a start that downloads
  // nothing loads no network library). When it cannot be opened, every download fails, saying so.
  static constexpr const char* kCurlLibrary = "libcurl.so.4";
  static std::unique_ptr<HttpClient> make(Engine& engine, std::string curl_library = kCurlLibrary);

  // `done` runs on the main thread in a later frame, unless `owner` (when given) has been
  // destroyed by then. Call on the main thread. A request refused before it starts (off the
  // loopback on the simulated clock, too many at once) is answered in the next frame.
  virtual void get(HttpRequest request, std::function<void(HttpResponse)> done, const Object* owner = nullptr) = 0;
  // Requests whose worker has not finished yet.
  virtual size_t in_flight() const = 0;
};

}  // namespace pf
