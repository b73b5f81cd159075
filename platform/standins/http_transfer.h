// One download's transfer, start to end, for the HTTP client (http_client.h), which keeps the
// rules: what may be fetched, how many at once, when answers reach the game. Natively libcurl
// on a worker thread (http_curl.cpp); in the browser its fetch (web/http_fetch.cpp).
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

#include "platform/core/worker.h"
#include "platform/standins/http_client.h"

namespace pf {

// The whole request's timeout as the transfer is given it; the simulated clock waits as long.
inline double total_timeout(const HttpRequest& req) { return std::clamp(req.timeout_seconds, 0.05, 600.0); }

// Starts `request` (its url already allowed by download_allowed) and calls `done` once with
// the answer, from any thread. `library` names the libcurl to open; `abort`, once set, ends
// the transfer early. Both, and `worker`, outlive it: the client joins its workers last.
void start_transfer(HttpRequest request, const std::string& library, const std::atomic<bool>& abort, Worker& worker,
                    std::function<void(HttpResponse)> done);

// The answer to a transfer that came back with `status` and `body`: an HTTP error outside
// 200..299, else the text, or the picture decoded (platform/media/image_decode.h).
HttpResponse answer_of(const HttpRequest& req, long status, std::string body);

}  // namespace pf
