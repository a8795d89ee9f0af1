#pragma once
// The analytics service of a run: a queue file in the player's data folder, and an uploader to the
// collector named by the packaged record "ads/analytics" (none by default: nothing is sent).
#include <filesystem>
#include <string>

namespace eng {
class World;
}

namespace sniper_app {

std::filesystem::path analytics_queue_file(const std::filesystem::path& data_dir);
// Installs the queue as the program's analytics service.
void install_analytics(const std::filesystem::path& data_dir);
// Adds the uploader to `world` when the record names a collector.
void start_analytics_upload(eng::World& world);
// The queue as one JSON array, oldest event first (for --dump-analytics).
std::string dump_analytics(const std::filesystem::path& data_dir);

}  // namespace sniper_app
