#pragma once
// Right-to-left text for a left-to-right text layout: each line (split at "\n", line order kept)
// is shaped (Arabic letters take their joined forms, lam-alef becomes one ligature) and put in the
// order it is seen on screen, with a right-to-left paragraph direction, so that numbers and Latin
// words inside it keep reading left to right. The layout then draws the result as it stands.
//
// Word wrapping of the result would break lines in screen order (the end of a sentence on the
// first line): texts shaped this way carry their own "\n" where they need more than one line.
#include <string>
#include <string_view>

namespace eng::ui {

std::string shape_right_to_left(std::string_view utf8);

}  // namespace eng::ui
