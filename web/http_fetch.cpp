// Downloads in the browser, through its fetch (emscripten's fetch API): no thread, and the
// answer comes on the main thread once the browser has it. The client's caps hold: a header
// over kHeaderCap or a body over the request's cap fails, and nothing of it is kept; the
// timeout is the request's. The browser follows redirects itself, which a page cannot stop.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "platform/standins/http_transfer.h"

namespace pf {

namespace {

struct Transfer {
  HttpRequest request;
  std::function<void(HttpResponse)> done;
};

HttpResponse failed(std::string why) {
  HttpResponse r;
  r.network_error = true;
  r.error = std::move(why);
  return r;
}

void finished(emscripten_fetch_t* f) {
  std::unique_ptr<Transfer> t(static_cast<Transfer*>(f->userData));
  const HttpRequest& req = t->request;
  HttpResponse r;
  if (f->status == 0) {
    // No answer: refused, dropped, not allowed by the other site, or out of time.
    r = failed(f->statusText[0] ? std::string(f->statusText) : "no answer from " + req.url);
  } else if (emscripten_fetch_get_response_headers_length(f) > HttpRequest::kHeaderCap) {
    r = failed("answer's header longer than " + std::to_string(HttpRequest::kHeaderCap) + " bytes");
  } else if (static_cast<size_t>(f->numBytes) > req.max_bytes) {
    r = failed("answer longer than " + std::to_string(req.max_bytes) + " bytes");
  } else {
    r = answer_of(req, f->status, std::string(f->data, static_cast<size_t>(f->numBytes)));
  }
  emscripten_fetch_close(f);
  t->done(std::move(r));
}

}  // namespace

void start_transfer(HttpRequest request, const std::string& /*library*/, const std::atomic<bool>& /*abort*/,
                    Worker& /*worker*/, std::function<void(HttpResponse)> done) {
  // brindle-sim.js under node has no browser to fetch with.
  if (!EM_ASM_INT({ return typeof XMLHttpRequest !== 'undefined'; })) {
    done(failed("downloads need a browser's fetch: " + request.url));
    return;
  }
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(total_timeout(request) * 1000);
  attr.onsuccess = finished;
  attr.onerror = finished;
  const std::string url = request.url;
  attr.userData = new Transfer{std::move(request), std::move(done)};
  emscripten_fetch(&attr, url.c_str());
}

}  // namespace pf
