/*
 * Keeps one process-wide share handler and sends each request to it, or to the log when it is
 * empty. The handler is a function-local static, so it exists before its first use.
 */
#include "engine/platform/share.h"

#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

ShareHandler& handler() {
  static ShareHandler h;
  return h;
}

ShareResult log_share(const ShareRequest& r) {
  log::info("share: [" + r.headline + "] [" + r.subject + "] " + r.text);
  return ShareResult::logged;
}

}  // namespace

ShareHandler set_share_handler(ShareHandler h) { return std::exchange(handler(), std::move(h)); }

ShareResult share_text(const ShareRequest& request) {
  if (handler()) return handler()(request);
  return log_share(request);
}

}  // namespace eng
