#pragma once
// Posts the analytics queue to a collector in batches, from the frame loop:
//
//   world.add_system<eng::AnalyticsUploader>(queue, "https://collector.example/events");
//
// At most one batch is in flight. A batch is a JSON array of the queued event objects; it is
// removed from the queue only after a 2xx answer. Any other outcome (down, slow, 3xx/4xx/5xx,
// refused address) keeps it and waits before the next try, doubling the wait up to a limit, so a
// dead collector is never hammered. Waits are in real seconds (a paused game still uploads).
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/analytics_queue.h"
#include "engine/platform/web_request.h"

namespace eng {

struct AnalyticsUploadOptions {
  size_t batch_size = 50;
  float first_delay_s = 2.f;   // after start, before the first batch
  float retry_delay_s = 5.f;   // after a failure, doubled each time
  float max_retry_delay_s = 300.f;
  float idle_delay_s = 10.f;   // between looks at an empty or drained queue
};

class AnalyticsUploader : public System {
 public:
  AnalyticsUploader(AnalyticsQueue& queue, std::string collector_url, AnalyticsUploadOptions options = {});

  void on_end_of_frame(World& world) override;

  int batches_sent() const { return sent_; }
  int batches_failed() const { return failed_; }
  bool in_flight() const { return request_ != nullptr; }

 private:
  void start_batch(World& world);
  void finish_batch(double now);

  AnalyticsQueue& queue_;
  std::string url_;
  AnalyticsUploadOptions options_;
  std::shared_ptr<WebRequest> request_;
  size_t batch_lines_ = 0;
  double wait_until_ = -1;  // real seconds
  float retry_delay_;
  int sent_ = 0, failed_ = 0;
};

// Builds the upload body: a JSON array of the given event lines.
std::string analytics_batch_body(const std::vector<std::string>& lines);

}  // namespace eng
