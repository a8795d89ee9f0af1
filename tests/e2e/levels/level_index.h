#pragma once
// What the content generator says each level is (assets/levels/levels.json): its terrain kind and
// whether it is fought on foot ("static"), as a ride ("heli", "boat") or against navigating
// soldiers ("nav"). The content tests check the scene against it.
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace level_index {

inline constexpr int kLastLevel = 40;  // the mission's levels; index 0 is the weapon trial

struct Entry {
  std::string terrain;
  std::string kind;
};

inline const std::vector<Entry>& all() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> out;
    std::ifstream f(std::string(SNIPER_ASSET_DIR) + "/levels/levels.json");
    nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
    if (!j.is_object() || !j["levels"].is_array()) return out;
    for (const auto& l : j["levels"]) out.push_back({l.value("terrain", ""), l.value("kind", "")});
    return out;
  }();
  return entries;
}

inline Entry of(int level) {
  const auto& a = all();
  return level >= 0 && static_cast<size_t>(level) < a.size() ? a[static_cast<size_t>(level)] : Entry{};
}

inline bool on_foot(int level) { return of(level).kind == "static"; }
inline bool ride(int level) { return of(level).kind == "heli" || of(level).kind == "boat"; }

}  // namespace level_index
