#pragma once
// A scripted event source for headless runs (tests, the autoplay bot). Its events go through
// Input::push, the same path as the window's, at the frames the script names.
//
//   auto& s = eng::Input::of(world).add_source<eng::ScriptedInput>();
//   s.at_frame(2).tap({640, 360});                 // down in frame 2, up in frame 3
//   s.drag({100, 100}, {300, 100}, 10, /*finger*/ 1);   // then a 10-frame drag
//   s.at_time(1.5).hold({1200, 80}, 30);          // from 1.5 s: held for 30 frames
//
// Frames are counted from the first frame the source is polled in (frame 0); times are unscaled
// seconds from the start of that frame (frame k starts at the sum of the first k frame times).
// Every builder call places its events at the cursor and moves the cursor past them, so calls
// chain into a sequence; at_frame / at_time / wait move the cursor.
//
// Scripts can also be read from JSON (load_json):
//   { "screen": [1280, 720],
//     "steps": [ { "frame": 2, "tap": [640, 360] },
//                { "drag": { "from": [100, 100], "to": [300, 100], "frames": 10 }, "finger": 1 },
//                { "time": 1.5, "hold": [1200, 80], "frames": 30 },
//                { "touch": "began", "position": [10, 10], "finger": 2 },
//                { "key": "Escape", "down": true }, { "wait": 5 } ] }
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/input.h"

namespace eng {

// A script that cannot be read: the message names the script and the step.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ScriptedInput : public InputSource {
 public:
  // When an event fires: `offset` frames after the anchor (a frame, or the first frame whose start
  // time reaches a time).
  struct When {
    bool by_time = false;
    double at = 0;
    int offset = 0;
  };
  struct ScreenSize {
    int width = 0, height = 0;
  };
  struct Step {
    When when;
    std::variant<PointerInput, KeyInput, ScreenSize> what;
  };

  // ---- cursor ----
  ScriptedInput& at_frame(int frame);
  ScriptedInput& at_time(double seconds);
  ScriptedInput& wait(int frames);

  // ---- events at the cursor ----
  // One raw touch event (Began, Moved, Ended or Cancelled); does not move the cursor.
  ScriptedInput& touch(int finger, TouchPhase phase, Vec2 position);
  // Down, then up in the next frame.
  ScriptedInput& tap(Vec2 p, int finger = 0);
  // Down at `from`, `frames` moves along the straight line (the last one reaches `to`), then up.
  ScriptedInput& drag(Vec2 from, Vec2 to, int frames, int finger = 0);
  // Down, then up `frames` frames later.
  ScriptedInput& hold(Vec2 p, int frames, int finger = 0);
  ScriptedInput& hover(Vec2 p);
  ScriptedInput& key(Key k, bool down);  // does not move the cursor
  ScriptedInput& press_key(Key k, int frames = 1);
  ScriptedInput& screen(int width, int height);

  // Appends the steps of a JSON script; throws InputScriptError naming `what` and the step.
  void load_json(std::string_view text, const std::string& what);

  const std::vector<Step>& steps() const { return steps_; }
  int frame() const { return frame_; }  // frames polled so far
  bool finished() const { return fired_ == steps_.size(); }

  void poll(Input& input, const TimeState& time) override;

 private:
  void add(const When& w, std::variant<PointerInput, KeyInput, ScreenSize> what);
  When cursor_at(int extra) const;

  std::vector<Step> steps_;
  std::vector<int> anchor_frame_;  // resolved anchor per step, -1 until known
  std::vector<bool> done_;
  size_t fired_ = 0;
  size_t first_pending_ = 0;  // every step before it has fired
  When cursor_;
  int frame_ = 0;
  double elapsed_ = 0;
};

}  // namespace eng
