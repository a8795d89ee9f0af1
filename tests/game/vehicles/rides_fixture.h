/*
 * Gives the ride tests a world that advances in fixed steps and a component that logs messages as
 * strings. A test creates a log through the fixture, runs frames or waits on a condition, then
 * reads what arrived.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace rides_test {

// Writes down the named messages it gets, in order.
class ride_log : public eng::Component {
  ENGINE_COMPONENT(ride_log)
 public:
  std::vector<std::string> got;
  void show_enemy() { got.push_back("show_enemy"); }
  void game_lost_called() { got.push_back("game_lost_called"); }
  void start_action() { got.push_back("start_action"); }
  void barrel_shot_sound() { got.push_back("barrel_shot_sound"); }
  void play_rocket_sound() { got.push_back("play_rocket_sound"); }
  void play_wave_sound() { got.push_back("play_wave_sound"); }
  void increase_speed() { got.push_back("increase_speed"); }
  int count(const std::string& s) const;
  static void describe(eng::TypeBuilder<ride_log>& t);
};

class RidesFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};

  void SetUp() override;
  void TearDown() override;

  // An object tagged `tag` carrying a ride_log.
  ride_log& tagged_log(const std::string& name, const char* tag);
  // The step equals the fixed frame time set in SetUp, so 50 frames are one second of game time.
  void frames(int n) { w.run_frames(n, 0.02f); }
  template <class F>
  bool run_until(F done, int max = 5000) {
    // The condition is asked before each step, so one that already holds costs no step. The
    // default limit of 5000 steps is 100 s of game time.
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      w.step(0.02f);
    }
    return done();
  }
};

}  // namespace rides_test
