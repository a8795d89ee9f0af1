#pragma once
// Who drives the frames. On a desktop or a phone the program loops itself, keeping to the target
// frame rate; in a browser the page hands out the frames (one per display refresh) and the program
// must return to it between them. The run is written once, as a frame step plus what to do after.
#include <functional>
#include <string>

namespace sniper_app {

struct FrameLoop {
  // One frame; false ends the loop (no further frame runs).
  std::function<bool()> frame;
  // The frame rate to keep to, read every frame (0: as fast as possible, headless runs). The
  // browser keeps to the display's rate and ignores this.
  std::function<int()> target_rate;
  // Runs once, after the last frame.
  std::function<void()> done;
  // A JSON line about the run for the page around it (see page_report.h); only a browser asks.
  std::function<std::string()> report;
};

// Desktop: runs every frame, then `done`, then returns. Browser: returns at once; frames and
// `done` come later, from the page.
void run_frames(FrameLoop loop);

}  // namespace sniper_app
