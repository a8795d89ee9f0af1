#pragma once
// HTTP GET of text and images, off the main thread. The answer is handed back at a frame boundary
// and never in the frame the request was made, so a routine can simply wait for it:
//
//   eng::Routine fetch_links() {
//     auto req = eng::WebRequest::get("https://example.org/links.html");
//     co_await req;                                  // resumes in a later frame
//     if (!req->ok()) { eng::log::print(req->error()); co_return; }
//     use(req->text());
//     auto pic = eng::WebRequest::get_image("https://example.org/1.jpg");
//     co_await pic;
//     if (pic->ok()) show(*pic->image());            // RGBA, rows bottom to top
//   }
//
// Only http and https addresses are fetched. Every request has a connect timeout, a total timeout
// and a response size limit; exceeding any of them ends it with an error. Timeouts must be above
// 0 ms: a request asked with 0 or less is refused (BadOptions), it never waits for ever. An HTTP status of 400 or
// more is an error too (the status and the body are still there to read).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/draw_2d.h"

namespace eng {

class World;
class WebSystem;
namespace web {
class Worker;
}

struct WebRequestOptions {
  int connect_timeout_ms = 10000;
  int total_timeout_ms = 30000;
  size_t max_bytes = 8u << 20;              // body size limit (after content decoding)
  size_t max_image_pixels = 4096u * 4096u;  // images larger than this are refused before decoding
  int max_redirects = 5;
  bool decode_image = false;                // get_image sets it
};

enum class WebError {
  None,
  BadUrl,     // not an http or https address, or malformed
  BadOptions, // a timeout of 0 or below (which would mean "wait for ever"), a negative redirect limit
  Connect,    // host not found, connection refused
  Timeout,    // connect or total timeout
  Http,       // the server answered with a status of 400 or more
  TooLarge,   // the body passed max_bytes
  BadImage,   // get_image: not a PNG or JPEG, damaged, or too large
  Cancelled,  // abort(), or the world shut down
  Network,    // anything else on the way (TLS, reset connection...)
};
const char* web_error_name(WebError e);

class WebRequest {
 public:
  // Requests through the current world's WebSystem (installed on first use).
  static std::shared_ptr<WebRequest> get(std::string url, WebRequestOptions options = {});
  static std::shared_ptr<WebRequest> get_image(std::string url, WebRequestOptions options = {});
  static std::shared_ptr<WebRequest> get(World& world, std::string url, WebRequestOptions options = {});
  static std::shared_ptr<WebRequest> get_image(World& world, std::string url, WebRequestOptions options = {});

  // True once the answer (or the failure) has been handed to the main thread.
  bool done() const { return done_; }
  bool ok() const { return done_ && error_kind_ == WebError::None; }
  WebError error_kind() const { return error_kind_; }
  // Empty on success; else what went wrong, e.g. "HTTP/1.1 404 Not Found" or
  // "Timeout was reached: Operation timed out after 500 milliseconds with 0 bytes received".
  const std::string& error() const { return error_; }
  // The HTTP status of the last answer; 0 when none arrived.
  int status() const { return status_; }
  const std::string& text() const { return body_; }
  // get_image: the decoded picture (RGBA, rows bottom to top); null otherwise or on failure.
  const std::shared_ptr<const render::Image>& image() const { return image_; }
  const std::string& url() const { return url_; }
  // The frame in which the answer was handed over.
  uint64_t completed_frame() const { return completed_frame_; }

  // Cancels a request still in flight; it then completes (in a later frame) as Cancelled.
  void abort();

  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

 private:
  friend class WebSystem;
  WebRequest(std::string url, WebRequestOptions options) : url_(std::move(url)), options_(options) {}

  std::string url_;
  WebRequestOptions options_;
  uint64_t id_ = 0;
  uint64_t requested_frame_ = 0;
  std::weak_ptr<web::Worker> worker_;

  bool done_ = false;
  WebError error_kind_ = WebError::None;
  std::string error_;
  int status_ = 0;
  std::string body_;
  std::shared_ptr<const render::Image> image_;
  uint64_t completed_frame_ = 0;
};

}  // namespace eng
