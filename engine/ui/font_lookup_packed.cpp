// Family names to font files where the system has no font service (the browser): the fonts are
// packed with the assets into one folder, and a family name picks the file whose name spells it
// ("DejaVu Sans" -> DejaVuSans.ttf, "DejaVu Sans Bold" or "DejaVu Sans:bold" -> DejaVuSans-Bold.ttf).
// Like a font service, an unknown family gets the default font rather than nothing.
// Fallback faces for characters the named fonts lack are under /fonts/fallback.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "engine/ui/font.h"

namespace eng::ui {
namespace {

constexpr const char* kFontFolder = "/fonts";
constexpr const char* kDefaultFamily = "dejavusans";

// Lower case, letters and digits only: "DejaVu Sans:style=Bold" -> "dejavusansstylebold".
std::string squeeze(std::string_view s) {
  std::string out;
  for (unsigned char c : s)
    if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

}  // namespace

std::string FontLibrary::find_font_file(std::string_view family) {
  std::string wanted = squeeze(family);
  if (const size_t style = wanted.find("style"); style != std::string::npos) wanted.erase(style, 5);
  std::error_code ec;
  std::string exact, fallback;
  for (const auto& entry : std::filesystem::directory_iterator(kFontFolder, ec)) {
    const std::filesystem::path& p = entry.path();
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".ttf" && ext != ".otf") continue;
    const std::string stem = squeeze(p.stem().string());
    if (stem == wanted) exact = p.string();
    if (stem == kDefaultFamily) fallback = p.string();
  }
  return exact.empty() ? fallback : exact;
}

// A character the named fonts lack comes from the fallback fonts packed under /fonts/fallback
// (the CJK one, cut to the game's texts), the first in name order; the caller checks that the face
// has the character, and one it lacks is drawn as the font's box and counted as missing.
std::pair<std::string, int> FontLibrary::find_font_file_with(std::string_view, char32_t) {
  std::error_code ec;
  std::string first;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(kFontFolder) + "/fallback", ec)) {
    const std::string p = entry.path().string();
    if (first.empty() || p < first) first = p;
  }
  if (first.empty()) return {};
  return {first, 0};
}

}  // namespace eng::ui
