/*
 * Steps a small state machine once per frame: either waiting for a point in time or holding one
 * request in flight. on_end_of_frame() starts a batch when the wait is over and passes a finished
 * request to finish_batch(), which removes lines on success or sets a longer wait on failure.
 */
#include "engine/platform/analytics_uploader.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

std::string analytics_batch_body(const std::vector<std::string>& lines) {
  std::string body = "[";
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) body += ',';
    body += lines[i];
  }
  body += "]";
  return body;
}

AnalyticsUploader::AnalyticsUploader(AnalyticsQueue& queue, std::string collector_url, AnalyticsUploadOptions options)
    : queue_(queue), url_(std::move(collector_url)), options_(options), retry_delay_(options.retry_delay_s) {}

void AnalyticsUploader::on_end_of_frame(World& world) {
  const double now = world.time().unscaled_time;
  // Negative only before the first frame, so the first delay applies once.
  if (wait_until_ < 0) wait_until_ = now + options_.first_delay_s;
  if (request_) {
    if (request_->done()) finish_batch(now);
    return;
  }
  if (now < wait_until_) return;
  start_batch(world);
  // Still no request means nothing to send, so the file is looked at again only after the idle
  // delay.
  if (!request_) wait_until_ = now + options_.idle_delay_s;
}

void AnalyticsUploader::start_batch(World& world) {
  if (url_.empty() || queue_.empty()) return;
  std::vector<std::string> lines = queue_.head_lines(options_.batch_size);
  if (lines.empty()) return;
  batch_lines_ = lines.size();
  WebRequestOptions o;
  o.connect_timeout_ms = 5000;
  o.total_timeout_ms = 15000;
  o.max_bytes = 64u * 1024u;
  o.max_redirects = 0;  // a collector that moves is a setting to fix, not an address to follow
  request_ = WebRequest::post(world, url_, analytics_batch_body(lines), "application/json", o);
}

void AnalyticsUploader::finish_batch(double now) {
  auto r = std::move(request_);
  request_.reset();
  if (r->ok() && r->status() >= 200 && r->status() < 300) {
    queue_.drop_head(batch_lines_);
    ++sent_;
    retry_delay_ = options_.retry_delay_s;
    wait_until_ = 0;  // the next batch may go at once
    return;
  }
  ++failed_;
  std::string why = r->ok() ? "status " + std::to_string(r->status()) : r->error();
  log::print("analytics: upload failed, kept " + std::to_string(batch_lines_) + " events: " + why);
  wait_until_ = now + retry_delay_;
  // With the default options the waits run 5, 10, 20, 40, 80, 160, then 300 seconds, until a
  // success resets them.
  retry_delay_ = std::min(retry_delay_ * 2.f, options_.max_retry_delay_s);
}

}  // namespace eng
