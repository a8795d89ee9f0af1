/*
 * Keeps analytics events in a queue file under the data folder and, if a collector is configured,
 * adds a system that uploads them. install_analytics must run before start_analytics_upload, which
 * returns early while g_queued is null. dump_analytics opens its own queue on the same path, so it
 * needs neither call.
 */
#include "apps/analytics_setup.h"

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/platform/analytics_queue.h"
#include "engine/platform/analytics_uploader.h"

namespace sniper_app {
namespace {
eng::QueuedAnalytics* g_queued = nullptr;
}

std::filesystem::path analytics_queue_file(const std::filesystem::path& data_dir) { return data_dir / "analytics.jsonl"; }

void install_analytics(const std::filesystem::path& data_dir) {
  auto q = std::make_unique<eng::QueuedAnalytics>(analytics_queue_file(data_dir));
  // Taken before the move, which leaves q null; this pointer does not own the queue.
  g_queued = q.get();
  eng::set_analytics(std::move(q));
}

void start_analytics_upload(eng::World& world) {
  if (!g_queued || !world.assets().exists("ads/analytics")) return;
  std::string url;
  try {
    // With exceptions off, malformed JSON gives a discarded value that fails is_object and reaches
    // the warning below.
    auto j = nlohmann::json::parse(world.assets().read_bytes("ads/analytics"), nullptr, false);
    if (j.is_object() && j.contains("collector_url") && j["collector_url"].is_string()) url = j["collector_url"].get<std::string>();
    else eng::log::warn("ads/analytics: no \"collector_url\" string; nothing is uploaded");
  } catch (const std::exception& e) {
    eng::log::warn(e.what());
  }
  if (!url.empty()) world.add_system<eng::AnalyticsUploader>(g_queued->queue(), url);
}

std::string dump_analytics(const std::filesystem::path& data_dir) {
  eng::AnalyticsQueue q(analytics_queue_file(data_dir));
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const eng::AnalyticsEvent& e : q.read_all()) out.push_back(nlohmann::ordered_json::parse(eng::analytics_event_to_json(e)));
  return out.dump();
}

}  // namespace sniper_app
