// The browser calls the frame step once per display refresh (requestAnimationFrame) until it says
// stop; then the loop is cancelled and the rest of the run happens.
#include <emscripten/emscripten.h>

#include <memory>

#include "apps/frame_loop.h"

namespace sniper_app {
namespace {

// Marks the page once the first frame is drawn: the loading line goes, and the time since the page
// started is kept where a test or a person measuring can read it (Module.sniperFirstFrameMs).
EM_JS(void, mark_first_frame, (), {
  if (Module.sniperFirstFrameMs !== undefined) return;
  Module.sniperFirstFrameMs = performance.now();
  if (Module.setStatus) Module.setStatus("");
});

EM_JS(void, publish_report, (const char* json), {
  try { Module.sniperReport = JSON.parse(UTF8ToString(json)); } catch (e) { console.error(e); }
});

constexpr int kReportEvery = 10;  // frames

void browser_frame(void* arg) {
  auto* loop = static_cast<FrameLoop*>(arg);
  static long long calls = 0;
  const bool more = loop->frame();
  mark_first_frame();
  if (loop->report && (!more || ++calls % kReportEvery == 1)) publish_report(loop->report().c_str());
  if (more) return;
  emscripten_cancel_main_loop();
  std::unique_ptr<FrameLoop> owned(loop);
  if (owned->done) owned->done();
}

}  // namespace

void run_frames(FrameLoop loop) {
  // Owned by the page's loop from here on; freed after `done`.
  auto* held = new FrameLoop(std::move(loop));
  emscripten_set_main_loop_arg(browser_frame, held, 0, false);
}

}  // namespace sniper_app
