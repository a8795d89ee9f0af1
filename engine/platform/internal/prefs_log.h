#pragma once
// Where the settings store reports what it recovers from (type mismatches, a missing store). Kept to
// one function so the engine's log can take it over in one place.

#include <string_view>

namespace eng {

void prefs_log(std::string_view message);

}  // namespace eng
