/*
 * Writes each message to standard error behind a fixed warning prefix.
 */
#include "engine/platform/internal/prefs_log.h"

#include <iostream>

namespace eng {

void prefs_log(std::string_view message) { std::cerr << "[prefs] warning: " << message << '\n'; }

}  // namespace eng
