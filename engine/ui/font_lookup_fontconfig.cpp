// Family names to font files on a desktop or a phone: whatever fontconfig picks.
#include <fontconfig/fontconfig.h>

#include <string>
#include <utility>

#include "engine/ui/font.h"

namespace eng::ui {

std::string FontLibrary::find_font_file(std::string_view family) {
  std::string name(family);
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pat) return {};
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  std::string out;
  if (match) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) out = reinterpret_cast<char*>(file);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

// The file (and face index inside it) of the installed font fontconfig prefers for `family` among
// those that have `cp`; empty when none has it.
std::pair<std::string, int> FontLibrary::find_font_file_with(std::string_view family, char32_t cp) {
  std::string name(family);
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
  if (!pat) return {};
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, static_cast<FcChar32>(cp));
  FcPatternAddCharSet(pat, FC_CHARSET, wanted);
  FcCharSetDestroy(wanted);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult res = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &res);
  std::pair<std::string, int> out;
  if (match) {
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    int index = 0;
    // The best match may still lack the character: take it only when it has it.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && has &&
        FcCharSetHasChar(has, static_cast<FcChar32>(cp))) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      out = {reinterpret_cast<char*>(file), index};
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return out;
}

}  // namespace eng::ui
