// Web requests in the browser: the page's own fetch machinery (through emscripten's fetch API)
// carries every transfer, asynchronously on the main thread, so no thread of ours waits on the
// network. Answers are queued exactly as the desktop worker queues them, and the WebSystem hands
// them to the game at the start of a later frame.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/platform/internal/web_image.h"
#include "engine/platform/internal/web_worker.h"

namespace eng::web {
namespace {

// Checks the address before anything is sent; returns why it is refused, or "".
std::string refuse_url(const std::string& url) {
  const size_t colon = url.find("://");
  if (colon == std::string::npos || colon == 0) return "not a valid address: '" + url + "'";
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (scheme != "http" && scheme != "https")
    return "only http and https addresses can be requested, not '" + scheme + ":'";
  const size_t host_start = colon + 3;
  const size_t host_end = url.find_first_of("/?#", host_start);
  std::string authority = url.substr(host_start, host_end == std::string::npos ? std::string::npos : host_end - host_start);
  if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  if (authority.empty() || authority[0] == ':') return "address has no host: '" + url + "'";
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return "not a valid address: '" + url + "'";
  return "";
}

}  // namespace

struct Worker::Transfer {
  Worker* owner = nullptr;
  Job job;
  emscripten_fetch_t* fetch = nullptr;
  bool cancelled = false;
};

namespace {

void on_fetch_done(emscripten_fetch_t* fetch);

}  // namespace

Worker::Worker() = default;

Worker::~Worker() {
  // Abandoned transfers report nothing: the world that asked is going away.
  std::vector<std::unique_ptr<Transfer>> active;
  active.swap(active_);
  for (auto& t : active) {
    t->cancelled = true;
    emscripten_fetch_close(t->fetch);
  }
}

void Worker::submit(Job job) { start(std::move(job)); }

void Worker::start(Job job) {
  if (std::string why = refuse_url(job.url); !why.empty()) {
    publish(Result{job.id, WebError::BadUrl, why, 0, {}, nullptr});
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->owner = this;
  t->job = std::move(job);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(std::max(0, t->job.options.total_timeout_ms));
  attr.userData = t.get();
  attr.onsuccess = on_fetch_done;
  attr.onerror = on_fetch_done;
  Transfer* raw = t.get();
  active_.push_back(std::move(t));
  raw->fetch = emscripten_fetch(&attr, raw->job.url.c_str());
  if (!raw->fetch) {
    publish(Result{raw->job.id, WebError::Network, "the browser could not start the request", 0, {}, nullptr});
    active_.erase(std::find_if(active_.begin(), active_.end(), [raw](auto& p) { return p.get() == raw; }));
  }
}

void Worker::cancel(uint64_t id) {
  auto it = std::find_if(active_.begin(), active_.end(), [id](auto& t) { return t->job.id == id; });
  if (it == active_.end()) return;  // already finished; its result is on its way
  std::unique_ptr<Transfer> t = std::move(*it);
  active_.erase(it);
  t->cancelled = true;
  emscripten_fetch_close(t->fetch);  // calls the error handler at once, which sees `cancelled`
  publish(Result{id, WebError::Cancelled, "cancelled", 0, {}, nullptr});
}

// Called with the transfer's answer; `curl_code` is unused here: the answer is read off the fetch.
void Worker::finish(Transfer& t, int) {
  emscripten_fetch_t* f = t.fetch;
  const WebRequestOptions& o = t.job.options;
  Result r;
  r.id = t.job.id;
  r.status = f->status;
  const bool done = f->readyState == 4;
  if (done && f->status >= 100 && f->numBytes > o.max_bytes) {
    r.kind = WebError::TooLarge;
    r.error = "response is larger than the limit of " + std::to_string(o.max_bytes) + " bytes";
  } else if (done && f->status >= 400) {
    r.kind = WebError::Http;
    r.error = "HTTP error " + std::to_string(f->status) + (f->statusText[0] ? std::string(" ") + f->statusText : "");
    r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  } else if (done && f->status >= 100) {
    r.body.assign(f->data, static_cast<size_t>(f->numBytes));
    if (o.decode_image) {
      DecodedImage img = decode_image(r.body, o.max_image_pixels);
      if (img.image) {
        r.image = std::move(img.image);
      } else {
        r.kind = WebError::BadImage;
        r.error = t.job.url + ": " + img.error;
      }
    }
  } else {
    // The browser tells a page little about a failed transfer: a timeout, or no answer at all.
    const std::string text = f->statusText;
    const bool timed_out = text.find("imed out") != std::string::npos || text.find("imeout") != std::string::npos;
    r.kind = timed_out ? WebError::Timeout : WebError::Connect;
    r.error = t.job.url + ": " + (text.empty() ? "no answer from the server" : text);
    r.status = 0;
  }
  publish(std::move(r));
}

namespace {

void on_fetch_done(emscripten_fetch_t* fetch) {
  auto* t = static_cast<Worker::Transfer*>(fetch->userData);
  if (!t || t->cancelled) return;  // closed by cancel() or the destructor, which answer for it
  t->owner->complete(*t);
}

}  // namespace

void Worker::complete(Transfer& t) {
  finish(t, 0);
  auto it = std::find_if(active_.begin(), active_.end(), [&t](auto& p) { return p.get() == &t; });
  std::unique_ptr<Transfer> owned = std::move(*it);
  active_.erase(it);
  owned->cancelled = true;
  emscripten_fetch_close(owned->fetch);
}

}  // namespace eng::web
