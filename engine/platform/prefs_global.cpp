// The game's one store, reached from anywhere through prefs(). Set once by the application (or a
// test fixture); game code never chooses the backend.

#include "engine/platform/internal/prefs_log.h"
#include "engine/platform/prefs_store.h"

namespace eng {

namespace {

std::unique_ptr<PrefsStore>& installed() {
  static std::unique_ptr<PrefsStore> store;
  return store;
}

}  // namespace

PrefsStore& prefs() {
  std::unique_ptr<PrefsStore>& store = installed();
  if (!store) {
    static bool warned = false;
    if (!warned) {
      warned = true;
      prefs_log("no settings store was set; using one in memory, so nothing is kept after exit");
    }
    store = PrefsStore::open_in_memory();
  }
  return *store;
}

void set_prefs(std::unique_ptr<PrefsStore> store) { installed() = std::move(store); }

}  // namespace eng
