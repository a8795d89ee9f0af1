#pragma once
// The one JSON line a headless run ends with.
#include <string>

#include <nlohmann/json.hpp>

namespace sniper_app {

struct RunSummary {
  long long frames = 0;
  std::string scene;
  double game_seconds = 0;
  double wall_seconds = 0;
  // Distinct characters that were drawn as a missing-glyph box (no installed font has them), in
  // the frames that were drawn (a window, or the --screenshot frame).
  size_t missing_glyphs = 0;
  double longest_frame_ms = 0;  // headless: the longest single frame, wall clock
  nlohmann::json extra = nlohmann::json::object();  // autoplay results and the like

  std::string to_json_line() const {
    nlohmann::json j = extra;
    j["frames"] = frames;
    j["scene"] = scene;
    j["game_seconds"] = game_seconds;
    j["wall_seconds"] = wall_seconds;
    j["missing_glyphs"] = missing_glyphs;
    j["longest_frame_ms"] = longest_frame_ms;
    return j.dump();
  }
};

}  // namespace sniper_app
