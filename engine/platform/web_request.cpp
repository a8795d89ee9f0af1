/*
 * Main-thread side of a web request: the get functions build the request and submit it to the
 * world's WebSystem, which later fills in the answer. get_image is the same path with decode_image
 * switched on.
 */
#include "engine/platform/web_request.h"

#include "engine/platform/web_system.h"
#include "engine/platform/internal/web_worker.h"

namespace eng {

const char* web_error_name(WebError e) {
  switch (e) {
    case WebError::None: return "none";
    case WebError::BadUrl: return "bad address";
    case WebError::BadOptions: return "bad options";
    case WebError::Connect: return "cannot connect";
    case WebError::Timeout: return "timed out";
    case WebError::Http: return "HTTP error";
    case WebError::TooLarge: return "too large";
    case WebError::BadImage: return "bad image";
    case WebError::Cancelled: return "cancelled";
    case WebError::Network: return "network error";
  }
  return "unknown";
}

std::shared_ptr<WebRequest> WebRequest::get(World& world, std::string url, WebRequestOptions options) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<WebRequest> r(new WebRequest(std::move(url), options));
  WebSystem::of(world).submit(world, r);
  return r;
}

std::shared_ptr<WebRequest> WebRequest::get(std::string url, WebRequestOptions options) {
  return get(World::current(), std::move(url), options);
}

std::shared_ptr<WebRequest> WebRequest::get_image(World& world, std::string url, WebRequestOptions options) {
  options.decode_image = true;
  return get(world, std::move(url), options);
}

std::shared_ptr<WebRequest> WebRequest::get_image(std::string url, WebRequestOptions options) {
  return get_image(World::current(), std::move(url), options);
}

void WebRequest::abort() {
  // Only asks the worker to stop; done_ stays false until WebSystem hands over the result. If the
  // transfer finishes first, its real answer arrives instead of Cancelled. Once the worker is
  // gone, this does nothing.
  if (done_) return;
  if (auto w = worker_.lock()) w->cancel(id_);
}

}  // namespace eng
