#pragma once
// The house's include rules, checked over a source tree:
// - engine/ never includes game/ or apps/ (the engine knows nothing of the game);
// - game/ and apps/ include no internal engine header (engine/<module>/internal/...);
// - game/ and apps/ include no third-party header that the engine wraps (physics, navigation,
//   storage, web, window, graphics, fonts, sound): they reach those through engine headers;
// - game/ never includes apps/.
#include <filesystem>
#include <string>
#include <vector>

namespace house {

struct IncludeViolation {
  std::string file;  // relative to the tree's root
  int line = 0;
  std::string include;  // what the line includes
  std::string rule;     // "engine-includes-game", "internal-header", "wrapped-library", "game-includes-apps"
};

std::vector<IncludeViolation> find_include_violations(const std::filesystem::path& root);

std::string describe(const IncludeViolation& v);

}  // namespace house
