#pragma once
// Game time, read by components through eng::Time (it reads the current world's clock).
#include <cstdint>
#include <string>

namespace eng {

struct TimeState {
  double time = 0;             // game seconds since start (scaled)
  float delta_time = 0;        // this frame, scaled; the step length inside a physics step
  float unscaled_delta_time = 0;
  double unscaled_time = 0;
  float time_scale = 1;
  float fixed_delta_time = 0.02f;
  double fixed_time = 0;
  bool in_physics_step = false;
  uint64_t frame_count = 0;
  int target_frame_rate = 60;
  float scaled_frame_dt = 0;   // the frame's scaled time, kept while a step overrides delta_time
};

class Time {
 public:
  static float time();
  static double time_precise();
  static float delta_time();
  static float unscaled_delta_time();
  static float unscaled_time();
  static float time_scale();
  static void set_time_scale(float s);
  static float fixed_delta_time();
  static uint64_t frame_count();
  static int target_frame_rate();
  static void set_target_frame_rate(int fps);
  // Wall-clock seconds since the program started; runs at time scale 0 too.
  static double realtime_since_startup();
  // Current UTC date and time, "YYYY-MM-DD" and seconds since the epoch.
  static std::string utc_date();
  static int64_t utc_seconds();
};

}  // namespace eng
