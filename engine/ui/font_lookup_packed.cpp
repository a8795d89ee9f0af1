// Family names to font files where the system has no font service (the browser): the fonts are
// packed with the assets into one folder, and a family name picks the file whose name spells it
// ("DejaVu Sans" -> DejaVuSans.ttf, "DejaVu Sans Bold" or "DejaVu Sans:bold" -> DejaVuSans-Bold.ttf).
// Like a font service, an unknown family gets the default font rather than nothing.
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

// The packed fonts are the ones the game asks for by name; there is no further font to fall back
// on for a character they lack (it is drawn as the font's box and counted as missing).
std::pair<std::string, int> FontLibrary::find_font_file_with(std::string_view, char32_t) { return {}; }

}  // namespace eng::ui
