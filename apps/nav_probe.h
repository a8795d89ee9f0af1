#pragma once
// `--nav-probe NAME`: loads a level's baked walkable surface (levels/NAME.nav among the assets) and
// prints one JSON line with a fixed set of path queries over it, so the answers of two builds (the
// desktop's navigation library, the browser's) can be compared point by point.
#include <filesystem>
#include <string>

namespace sniper_app {

// The JSON line, or {"nav_probe": NAME, "error": why}. Never throws.
std::string nav_probe(const std::filesystem::path& asset_dir, const std::string& name);

}  // namespace sniper_app
