// The browser keeps the data folder (data_dir.cpp) in IndexedDB: the page mounts it and reads it
// in before the game starts (web/pre.js); here every committed group of settings is written back,
// so progress survives a reload or a closed tab. Write-backs never overlap: one asked for while
// another runs starts when it ends.
#include <emscripten/emscripten.h>

#include "engine/platform/prefs_flush.h"

namespace eng {
namespace {

EM_JS(void, browser_storage_write_back, (), {
  var s = Module.sniperStorage || (Module.sniperStorage = {busy: false, again: false, done: 0});
  if (s.busy) { s.again = true; return; }
  s.busy = true;
  var run = function() {
    FS.syncfs(false, function(err) {
      if (err) console.error("sniper: could not write the player's data back to the browser: " + err);
      else s.done++;
      if (s.again) { s.again = false; run(); } else { s.busy = false; }
    });
  };
  run();
});

const bool installed = [] {
  set_prefs_flusher([] { browser_storage_write_back(); });
  return true;
}();

}  // namespace
}  // namespace eng
