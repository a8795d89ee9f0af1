/*
 * Runs HTTP transfers on one thread with curl's multi interface. submit and cancel only queue work
 * under the mutex and wake the thread; run takes the queues, starts and cancels transfers, drives
 * curl and passes completed ones to finish, which turns curl's outcome into a Result and publishes
 * it. A job refused in start is published straight from there. The multi handle is driven, and
 * active_ changed, on the worker thread alone; other threads just call curl_multi_wakeup, which
 * curl allows from any thread.
 */
#include "engine/platform/internal/web_worker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/platform/internal/web_image.h"

namespace eng::web {
namespace {

void init_curl_once() {
  // curl's global setup must come before its other calls and run once, however many workers are
  // created.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* as_multi(void* p) { return static_cast<CURLM*>(p); }

// The loopback addresses never go through a proxy, whatever the environment says, so local test
// servers and a desktop's own services are always reached directly.
std::string no_proxy_list() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"})
    if (const char* v = std::getenv(name); v && *v) return list + "," + v;
  return list;
}

// Checks the address before any connection is made; returns why it is refused, or "".
// Limits that curl would take to mean "none": a timeout of 0 waits for ever, and a negative one
// is refused by curl, which leaves the transfer without a timeout too.
std::string refuse_options(const WebRequestOptions& o) {
  if (o.total_timeout_ms <= 0)
    return "the total timeout must be above 0 ms, not " + std::to_string(o.total_timeout_ms);
  if (o.connect_timeout_ms <= 0)
    return "the connect timeout must be above 0 ms, not " + std::to_string(o.connect_timeout_ms);
  if (o.max_redirects < 0) return "the redirect limit must be 0 or more, not " + std::to_string(o.max_redirects);
  return "";
}

// Remembers the first curl option that was refused.
struct OptionCheck {
  CURLcode code = CURLE_OK;
  std::string failed;
  // Lets start set all its options in a row and test failed once at the end; code has meaning only
  // when failed is not empty.
  void operator()(CURLcode rc, const char* option) {
    if (rc != CURLE_OK && failed.empty()) {
      code = rc;
      failed = option;
    }
  }
};

std::string refuse_url(const std::string& url) {
  CURLU* u = curl_url();
  struct Free {
    CURLU* u;
    ~Free() { curl_url_cleanup(u); }
  } free_u{u};
  // With flags 0 curl guesses no scheme, so "example.org/a" is refused instead of being taken as
  // http.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return "not a valid address: '" + url + "'";
  char* scheme = nullptr;
  if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return "address has no scheme: '" + url + "'";
  // curl allocates the returned part, so it is copied and then released with curl_free.
  std::string s = scheme;
  curl_free(scheme);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (s != "http" && s != "https") return "only http and https addresses can be requested, not '" + s + ":'";
  char* host = nullptr;
  if (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
    if (host) curl_free(host);
    return "address has no host: '" + url + "'";
  }
  curl_free(host);
  return "";
}

}  // namespace

// State of one running transfer. curl keeps raw pointers to this object and its errbuf, so it must
// not move: active_ holds it through a unique_ptr.
struct Worker::Transfer {
  Job job;
  CURL* easy = nullptr;
  std::string body;
  std::string status_line;
  curl_slist* headers = nullptr;
  bool too_large = false;
  char errbuf[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The easy handle goes first because it may still refer to the header list.
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  static size_t on_body(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    // Tested before appending, so body never passes the limit: with max_bytes 10 and 8 bytes
    // stored, a chunk of 3 is refused whole. curl then reports a plain write error, and too_large
    // tells finish the real cause.
    if (t->body.size() + bytes > t->job.options.max_bytes) {
      t->too_large = true;
      return 0;  // ends the transfer with a write error
    }
    t->body.append(p, bytes);
    return bytes;
  }

  static size_t on_header(char* p, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t bytes = size * n;
    std::string_view line(p, bytes);
    // Each new status line overwrites the last, so after a 301 that leads to a 404, finish reports
    // the 404 line.
    if (line.substr(0, 5) == "HTTP/") {  // a new answer (after a redirect or a 100 Continue)
      while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
      t->status_line = line;
    }
    return bytes;
  }
};

Worker::Worker() {
  init_curl_once();
  // Must exist before the thread starts, since run reads multi_ at once.
  multi_ = curl_multi_init();
  thread_ = std::thread([this] { run(); });
}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Without the wake-up the thread could sit in its poll for up to a second. The join must precede
  // the cleanup because run uses the multi handle until it returns.
  curl_multi_wakeup(as_multi(multi_));
  thread_.join();
  curl_multi_cleanup(as_multi(multi_));
}

void Worker::submit(Job job) {
  {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  curl_multi_wakeup(as_multi(multi_));
}

void Worker::cancel(uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
  }
  curl_multi_wakeup(as_multi(multi_));
}

// Ends in one of two ways: the transfer is in active_, or one error Result has been published. On
// the early returns after t exists, its destructor frees the curl handle.
void Worker::start(Job job) {
  if (std::string why = refuse_url(job.url); !why.empty()) {
    publish(Result{job.id, WebError::BadUrl, why, 0, {}, nullptr});
    return;
  }
  if (std::string why = refuse_options(job.options); !why.empty()) {
    publish(Result{job.id, WebError::BadOptions, why, 0, {}, nullptr});
    return;
  }
  auto t = std::make_unique<Transfer>();
  t->job = std::move(job);
  t->easy = curl_easy_init();
  if (!t->easy) {
    publish(Result{t->job.id, WebError::Network, "could not start a transfer", 0, {}, nullptr});
    return;
  }
  // The two size checks complement each other: MAXFILESIZE_LARGE lets curl stop early when the
  // server announces the length, while on_body counts the bytes that really arrive. With
  // max_redirects 0, redirects aren't followed, so a 302 comes back as an ordinary answer with
  // status 302.
  const WebRequestOptions& o = t->job.options;
  CURL* e = t->easy;
  // Every option is checked: one that curl refuses would otherwise leave its default in force
  // silently (a refused timeout means no timeout at all).
  OptionCheck set;
  set(curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str()), "URL");
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, t.get()), "PRIVATE");
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L), "NOSIGNAL");
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errbuf), "ERRORBUFFER");
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::on_body), "WRITEFUNCTION");
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get()), "WRITEDATA");
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::on_header), "HEADERFUNCTION");
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get()), "HEADERDATA");
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"), "PROTOCOLS_STR");
  set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), "REDIR_PROTOCOLS_STR");
  set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, o.max_redirects > 0 ? 1L : 0L), "FOLLOWLOCATION");
  set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(o.max_redirects)), "MAXREDIRS");
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connect_timeout_ms)), "CONNECTTIMEOUT_MS");
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.total_timeout_ms)), "TIMEOUT_MS");
  set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.max_bytes)), "MAXFILESIZE_LARGE");
  set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""), "ACCEPT_ENCODING");
  set(curl_easy_setopt(e, CURLOPT_USERAGENT, "sniper-game"), "USERAGENT");
  if (o.post) {
    // The body stays owned by the job for the whole transfer; curl reads it from there.
    set(curl_easy_setopt(e, CURLOPT_POST, 1L), "POST");
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->job.options.post_body.c_str()), "POSTFIELDS");
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(o.post_body.size())), "POSTFIELDSIZE_LARGE");
    if (!o.content_type.empty()) {
      std::string h = "Content-Type: " + o.content_type;
      t->headers = curl_slist_append(t->headers, h.c_str());
      set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers), "HTTPHEADER");
    }
  }
  std::string no_proxy = no_proxy_list();
  set(curl_easy_setopt(e, CURLOPT_NOPROXY, no_proxy.c_str()), "NOPROXY");  // curl copies string options
  if (!set.failed.empty()) {
    publish(Result{t->job.id, WebError::Network,
                   "could not set up the transfer: option " + set.failed + ": " + curl_easy_strerror(set.code), 0, {},
                   nullptr});
    return;
  }
  if (const CURLMcode added = curl_multi_add_handle(as_multi(multi_), e); added != CURLM_OK) {
    publish(Result{t->job.id, WebError::Network,
                   std::string("could not start the transfer: ") + curl_multi_strerror(added), 0, {}, nullptr});
    return;
  }
  active_.push_back(std::move(t));
}

// The caller has already taken the easy handle out of the multi handle, and erases the transfer
// afterwards, so moving its body out is fine.
void Worker::finish(Transfer& t, int curl_code) {
  auto code = static_cast<CURLcode>(curl_code);
  Result r;
  r.id = t.job.id;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  // curl's own detail line usually repeats its short error text; keep one of them.
  const std::string brief = curl_easy_strerror(code);
  const std::string detail = t.errbuf;
  const std::string why = detail.empty() ? brief
                          : detail.find(brief) != std::string::npos ? detail
                                                                     : brief + ": " + detail;
  if (code == CURLE_OK) {
    // curl counts any complete answer as CURLE_OK, whatever its status. This comes before decoding
    // so that an error page isn't reported as a bad image.
    if (status >= 400) {
      r.kind = WebError::Http;
      r.error = t.status_line.empty() ? "HTTP error " + std::to_string(status) : t.status_line;
      r.body = std::move(t.body);
    } else if (t.job.options.decode_image) {
      // Decoding runs on the worker thread: the main thread isn't held up, but other transfers
      // wait meanwhile. The body is kept even when decoding fails.
      DecodedImage img = decode_image(t.body, t.job.options.max_image_pixels);
      if (img.image) {
        r.image = std::move(img.image);
      } else {
        r.kind = WebError::BadImage;
        r.error = t.job.url + ": " + img.error;
      }
      r.body = std::move(t.body);
    } else {
      r.body = std::move(t.body);
    }
  } else if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) {
    // Tested ahead of the other codes, since a stop by on_body arrives as a write error and would
    // otherwise end up as Network.
    r.kind = WebError::TooLarge;
    r.error = "response is larger than the limit of " + std::to_string(t.job.options.max_bytes) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r.kind = WebError::Timeout;
    r.error = why;
  } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
             code == CURLE_COULDNT_RESOLVE_PROXY) {
    r.kind = WebError::Connect;
    r.error = why;
  } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
    r.kind = WebError::BadUrl;
    r.error = why;
  } else {
    r.kind = WebError::Network;
    r.error = why;
  }
  publish(std::move(r));
}

void Worker::run() {
  CURLM* multi = as_multi(multi_);
  for (;;) {
    std::vector<Job> incoming;
    std::vector<uint64_t> cancels;
    {
      std::lock_guard lock(mutex_);
      // Leaves without publishing anything for queued or running jobs; WebSystem's destructor
      // marks their requests as Cancelled.
      if (stop_) break;
      // Swapping keeps the lock short, so submit and cancel don't wait for network work.
      incoming.swap(incoming_);
      cancels.swap(cancels_);
    }
    // Starts come before cancels: a job submitted and cancelled within one round must be in
    // active_ for its cancel to find it.
    for (Job& j : incoming) start(std::move(j));
    for (uint64_t id : cancels) {
      auto it = std::find_if(active_.begin(), active_.end(), [id](auto& t) { return t->job.id == id; });
      if (it == active_.end()) continue;  // already finished; its result is on its way
      curl_multi_remove_handle(multi, (*it)->easy);
      publish(Result{id, WebError::Cancelled, "cancelled", 0, {}, nullptr});
      active_.erase(it);
    }

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      // Both values are copied out first, because removing the handle invalidates the message m
      // points to.
      CURL* easy = m->easy_handle;
      CURLcode code = m->data.result;
      auto it = std::find_if(active_.begin(), active_.end(), [easy](auto& t) { return t->easy == easy; });
      curl_multi_remove_handle(multi, easy);
      if (it == active_.end()) continue;
      finish(**it, code);
      active_.erase(it);
    }
    // Sleeps until a socket is ready, a curl timer is due, a wake-up arrives or a second passes.
    // curl remembers a wake-up sent before the poll begins, so a job queued just after the swap
    // isn't left waiting.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Handles must leave the multi handle before Transfer's destructor cleans them up, and the multi
  // handle itself is released only after the join.
  for (auto& t : active_) curl_multi_remove_handle(multi, t->easy);
  active_.clear();
}

}  // namespace eng::web
