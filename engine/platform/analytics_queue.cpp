/*
 * Keeps analytics events as JSON lines in one size-bounded file and hands them back for upload.
 * The file is the only copy of the events: nothing is cached, and the reading methods go through
 * lines() each time. Adding an event normally just appends, while trimming and drop_head() read
 * the lines, cut from the front and replace the file through rewrite(). QueuedAnalytics sits on
 * top and stamps each event with the time before queueing it.
 */
#include "engine/platform/analytics_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace eng {

AnalyticsQueue::AnalyticsQueue(std::filesystem::path file, size_t max_bytes)
    : file_(std::move(file)), max_bytes_(max_bytes) {}

// Blank lines are left out, and a file that is missing or cannot be opened gives an empty list,
// just like an empty queue.
std::vector<std::string> AnalyticsQueue::lines() const {
  std::vector<std::string> out;
  std::ifstream in(file_, std::ios::binary);
  if (!in) return out;
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // no line break after it: a write cut short by a kill
    if (!line.empty()) out.push_back(std::move(line));
  }
  return out;
}

bool AnalyticsQueue::rewrite(const std::vector<std::string>& keep) {
  std::filesystem::path tmp = file_;
  tmp += ".tmp";
  {
    // The inner block closes the stream before the rename. Checking after flush() catches failed
    // writes, such as a full disk, while file_ is still untouched.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& l : keep) out << l << '\n';
    out.flush();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file_, ec);
  return !ec;
}

bool AnalyticsQueue::append(const AnalyticsEvent& e) {
  std::string line = analytics_event_to_json(e) + "\n";
  if (line.size() > max_bytes_) return false;
  std::error_code ec;
  auto size = std::filesystem::file_size(file_, ec);
  // With a bound of 1000, a file of 950 bytes and a new line of 100, old lines go until at most
  // 650 bytes remain. A missing file sets ec and skips the trimming.
  if (!ec && size + line.size() > max_bytes_) {
    // Full: drop the oldest events until the new one fits in three quarters of the bound, so the
    // rewrite happens now and then rather than on every event.
    std::vector<std::string> all = lines();
    size_t total = 0;
    // The extra 1 is the line break that lines() stripped.
    for (const auto& l : all) total += l.size() + 1;
    size_t drop = 0;
    while (drop < all.size() && total + line.size() > max_bytes_ * 3 / 4) total -= all[drop++].size() + 1;
    log::print("analytics: queue full, dropped the " + std::to_string(drop) + " oldest events");
    all.erase(all.begin(), all.begin() + static_cast<long>(drop));
    if (!rewrite(all)) {
      if (!warned_) log::print("analytics: cannot rewrite " + file_.string());
      warned_ = true;
      return false;
    }
  }
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  if (fd >= 0) ::close(fd);
  if (!ok) {
    if (!warned_) log::print("analytics: cannot write " + file_.string());
    warned_ = true;
    return false;
  }
  warned_ = false;
  return true;
}

std::vector<AnalyticsEvent> AnalyticsQueue::read_all(size_t* damaged_lines) const {
  std::vector<AnalyticsEvent> out;
  size_t damaged = 0;
  for (const std::string& l : lines()) {
    AnalyticsEvent e;
    if (analytics_event_from_json(l, e)) out.push_back(std::move(e));
    else ++damaged;
  }
  if (damaged_lines) *damaged_lines = damaged;
  return out;
}

std::vector<std::string> AnalyticsQueue::head_lines(size_t n) const {
  std::vector<std::string> all = lines();
  if (all.size() > n) all.resize(n);
  return all;
}

// Counts lines the way head_lines() does, so damaged ones count too. An n past the end empties the
// file.
bool AnalyticsQueue::drop_head(size_t n) {
  std::vector<std::string> all = lines();
  if (n >= all.size()) all.clear();
  else all.erase(all.begin(), all.begin() + static_cast<long>(n));
  return rewrite(all);
}

bool AnalyticsQueue::empty() const {
  std::error_code ec;
  auto size = std::filesystem::file_size(file_, ec);
  return ec || size == 0;
}

QueuedAnalytics::QueuedAnalytics(std::filesystem::path file, size_t max_bytes) : queue_(std::move(file), max_bytes) {}

void QueuedAnalytics::send_event(std::string_view name, const AnalyticsParams& params) {
  AnalyticsEvent e;
  e.name = std::string(name);
  e.params = params;
  e.time_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::system_clock::now().time_since_epoch()).count();
  queue_.append(e);
}

}  // namespace eng
