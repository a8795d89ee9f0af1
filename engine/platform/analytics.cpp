/*
 * Holds the program's analytics service and converts events to and from single lines of JSON.
 * Callers reach the service through one owning slot, with a do-nothing service when it is empty.
 * Reading checks every field it uses before the caller's event is changed.
 */
#include "engine/platform/analytics.h"

#include <nlohmann/json.hpp>

namespace eng {
namespace {
// A local static is built on first use, so start-up order between source files does not matter.
std::unique_ptr<AnalyticsService>& installed() {
  static std::unique_ptr<AnalyticsService> s;
  return s;
}
}  // namespace

AnalyticsService& analytics() {
  static NullAnalytics none;
  auto& s = installed();
  return s ? *s : none;
}

// The previous service is destroyed here, so a reference from analytics() must not be kept across
// this call.
void set_analytics(std::unique_ptr<AnalyticsService> service) { installed() = std::move(service); }

std::string analytics_event_to_json(const AnalyticsEvent& e) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // A repeated name keeps its last value.
  for (const auto& [k, v] : e.params) params[k] = v;
  nlohmann::ordered_json j;
  j["event"] = e.name;
  j["params"] = std::move(params);
  j["time_ms"] = e.time_ms;
  // Replacement of bad UTF-8 keeps one damaged name from making the whole line unreadable.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool analytics_event_from_json(std::string_view line, AnalyticsEvent& out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(line, nullptr, false);
  if (j.is_discarded()) return fail("not JSON");
  if (!j.is_object()) return fail("not a JSON object");
  auto name = j.find("event");
  if (name == j.end() || !name->is_string()) return fail("no \"event\" name");
  AnalyticsEvent e;
  e.name = name->get<std::string>();
  // A missing "params" or "time_ms" is accepted and leaves the default.
  if (auto p = j.find("params"); p != j.end()) {
    if (!p->is_object()) return fail("\"params\" is not an object");
    for (auto it = p->begin(); it != p->end(); ++it) {
      // A value such as 3.0 is refused too, since it parses as a float.
      if (!it.value().is_number_integer()) return fail("parameter \"" + it.key() + "\" is not an integer");
      e.params.emplace_back(it.key(), it.value().get<long long>());
    }
  }
  if (auto t = j.find("time_ms"); t != j.end()) {
    if (!t->is_number_integer()) return fail("\"time_ms\" is not an integer");
    e.time_ms = t->get<long long>();
  }
  out = std::move(e);
  return true;
}

}  // namespace eng
