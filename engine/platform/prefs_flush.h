#pragma once
// Told whenever the settings store has committed writes that belong together: one plain write, or
// one write group when it ends. Where files live in memory until written back (the browser's
// storage), the platform installs a flusher here that writes them back.
#include <functional>

namespace eng {

using PrefsFlusher = std::function<void()>;
// Replaces the flusher (empty: none); returns the previous one.
PrefsFlusher set_prefs_flusher(PrefsFlusher flusher);
// Calls the flusher, if any. The store calls it; nobody else needs to.
void prefs_committed();

}  // namespace eng
