#pragma once
// The local analytics queue: an append-only file of events, one JSON object per line.
//
// Each event is written with one write() on a file opened for appending, so a process killed at
// any moment loses at most the event it was writing; a torn last line is skipped when read.
// The file is bounded: when appending would pass `max_bytes`, the oldest events are dropped
// (the file is rewritten beside itself and renamed over, so a kill mid-way leaves either the old
// or the new file). Uploaded events are removed from the head the same way.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/analytics.h"

namespace eng {

class AnalyticsQueue {
 public:
  explicit AnalyticsQueue(std::filesystem::path file, size_t max_bytes = 256u * 1024u);

  // Appends one event; false (logged once per failure run) when the file cannot be written.
  bool append(const AnalyticsEvent& e);
  // The events in order, oldest first; damaged lines are skipped (and counted).
  std::vector<AnalyticsEvent> read_all(size_t* damaged_lines = nullptr) const;
  // The first `n` events' lines, oldest first, as stored (for uploading).
  std::vector<std::string> head_lines(size_t n) const;
  // Removes the first `n` lines (after an upload the collector accepted).
  bool drop_head(size_t n);
  bool empty() const;

  const std::filesystem::path& file() const { return file_; }
  size_t max_bytes() const { return max_bytes_; }

 private:
  std::vector<std::string> lines() const;
  bool rewrite(const std::vector<std::string>& keep);

  std::filesystem::path file_;
  size_t max_bytes_;
  bool warned_ = false;
};

// The queue as a service: events are stamped with the wall clock and appended.
class QueuedAnalytics : public AnalyticsService {
 public:
  explicit QueuedAnalytics(std::filesystem::path file, size_t max_bytes = 256u * 1024u);
  void send_event(std::string_view name, const AnalyticsParams& params) override;
  AnalyticsQueue& queue() { return queue_; }

 private:
  AnalyticsQueue queue_;
};

}  // namespace eng
