/*
 * Holds the one flusher in a function-local static, built on first use and empty until set.
 */
#include "engine/platform/prefs_flush.h"

#include <utility>

namespace eng {
namespace {
PrefsFlusher& flusher() {
  static PrefsFlusher f;
  return f;
}
}  // namespace

PrefsFlusher set_prefs_flusher(PrefsFlusher f) { return std::exchange(flusher(), std::move(f)); }

void prefs_committed() {
  if (flusher()) flusher()();
}

}  // namespace eng
