#pragma once
// Small steps every menu screen takes: show or hide an optional panel, play an interface sound on
// the main camera, and buy something with coins so that the coins and the thing bought land
// together or not at all.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/core.h"

namespace game::menu {


// A price or a count written in a label: a plain decimal integer (surrounding spaces allowed),
// nothing else. Empty when the text is not one.
std::optional<int> parse_price(std::string_view text);

}  // namespace game::menu
