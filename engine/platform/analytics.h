#pragma once
// Custom events for an analytics service: a name and a few named integers.
//
//   eng::analytics().send_event("studio_Level_Start", {{"level_number", 3}});
//
// The service is chosen once by the program (apps/ or a test fixture):
//   - NullAnalytics (the default): events go nowhere;
//   - QueuedAnalytics: events are appended to a local queue file (one JSON object per line) and,
//     when a collector address is set, an AnalyticsUploader posts them there in batches.
// Game code only ever calls send_event; it never learns whether anything was kept or sent.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

using AnalyticsParams = std::vector<std::pair<std::string, long long>>;

struct AnalyticsEvent {
  std::string name;
  AnalyticsParams params;
  long long time_ms = 0;  // wall clock, milliseconds since 1970 (0: unknown)
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void send_event(std::string_view name, const AnalyticsParams& params) = 0;
};

// Drops every event.
class NullAnalytics : public AnalyticsService {
 public:
  void send_event(std::string_view, const AnalyticsParams&) override {}
};

// The program's service (NullAnalytics until one is installed).
AnalyticsService& analytics();
// Installs the service; nullptr goes back to NullAnalytics.
void set_analytics(std::unique_ptr<AnalyticsService> service);

// One event as one line of JSON (no line break inside): {"event":..,"params":{..},"time_ms":..}.
std::string analytics_event_to_json(const AnalyticsEvent& e);
// Reads one line back. False (with `error` set) for anything that is not such an object.
bool analytics_event_from_json(std::string_view line, AnalyticsEvent& out, std::string* error = nullptr);

}  // namespace eng
