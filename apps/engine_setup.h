#pragma once
// Chooses the backends once, for the whole run: real device backends with a window, null ones
// headless. Game code never makes this choice.
#include <functional>
#include <memory>

#include "apps/cli.h"

namespace eng {
class World;
}

namespace sniper_app {

bool display_available();

class EngineSetup {
 public:
  EngineSetup(eng::World& world, bool headless, const Options& opt);
  ~EngineSetup();
  void before_frame(bool last_frame);
  void after_frame(bool last_frame);
  // False when a window was asked for but could not be opened.
  bool is_headless() const;
  // One frame in the window: events, `per_frame`, the world's step, the swap. False (and no
  // step) once the world has been asked to quit.
  bool window_frame(const std::function<void()>& per_frame = {});
  // The rate a window run keeps to (the world's target, 60 by default).
  int target_frame_rate() const;
  // Finishes the run (writes a screenshot, ...); returns the exit code.
  int finish();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sniper_app
