/*
 * Walks the engine, game and apps folders below a root and reports the include lines that break a
 * rule of that area. find_include_violations gathers and sorts the source files of an area, and
 * check_file reads each one line by line and appends to a shared list. The text is matched as it
 * stands, with no preprocessing, so an include inside an inactive #if counts too.
 */
#include "include_rules.h"

#include <array>
#include <fstream>
#include <regex>
#include <string_view>

namespace house {
namespace {

namespace fs = std::filesystem;

// Headers of the libraries the engine wraps, by the prefix of the include path.
constexpr std::array<std::string_view, 27> kWrapped = {
    "btBulletDynamicsCommon.h", "btBulletCollisionCommon.h", "BulletCollision/", "BulletDynamics/",
    "LinearMath/", "Recast", "Detour", "DetourCrowd", "recastnavigation/", "sqlite3", "curl/",
    "SDL2/", "SDL.h", "GLES2/", "GLES3/", "EGL/", "GL/", "AL/", "ft2build.h", "freetype/",
    "fontconfig/", "vorbis/", "ogg/", "stb_", "stb/", "fribidi", "httplib.h",
};

bool is_source(const fs::path& p) {
  const auto ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// substr cuts the count to what is there, so a string shorter than the prefix compares unequal
// instead of reading past its end.
bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

void check_file(const fs::path& root, const fs::path& file, std::string_view area, std::vector<IncludeViolation>& out) {
  // Group 1 is the opening mark, which tells quoted from angle includes, and group 2 is the path.
  // Static, so the pattern is compiled once.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::ifstream in(file);
  std::string line;
  int n = 0;
  const std::string rel = fs::relative(file, root).generic_string();
  while (std::getline(in, line)) {
    ++n;
    std::smatch m;
    if (!std::regex_search(line, m, kInclude)) continue;
    const bool quoted = m[1] == "\"";
    const std::string path = m[2];
    auto add = [&](const char* rule) { out.push_back({rel, n, path, rule}); };
    if (area == "engine") {
      if (quoted && (starts_with(path, "game/") || starts_with(path, "apps/"))) add("engine-includes-game");
      continue;
    }
    if (quoted && starts_with(path, "engine/") && path.find("/internal/") != std::string::npos) add("internal-header");
    if (area == "game" && quoted && starts_with(path, "apps/")) add("game-includes-apps");
    if (!quoted)
      for (std::string_view w : kWrapped)
        if (starts_with(path, w)) {
          // One entry per line is enough: DetourCrowd.h matches both Detour and DetourCrowd and
          // would be listed twice without the break.
          add("wrapped-library");
          break;
        }
  }
}

}  // namespace

std::vector<IncludeViolation> find_include_violations(const fs::path& root) {
  std::vector<IncludeViolation> out;
  for (std::string_view area : {"engine", "game", "apps"}) {
    const fs::path dir = root / area;
    if (!fs::is_directory(dir)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
      if (e.is_regular_file() && is_source(e.path())) files.push_back(e.path());
    // Directory iteration has no specified order; sorting keeps reports the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) check_file(root, f, area, out);
  }
  return out;
}

std::string describe(const IncludeViolation& v) {
  return v.file + ":" + std::to_string(v.line) + ": includes '" + v.include + "' (" + v.rule + ")";
}

}  // namespace house
