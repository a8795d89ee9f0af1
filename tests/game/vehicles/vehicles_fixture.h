/*
 * Provides the world, the object builders and the message recorder shared by the vehicle tests. A
 * test spawns templates and recording targets, advances the world in fixed steps, and then checks
 * the recorders or counts objects by name. The world owns what the builders return, so those
 * references last only as long as their objects do.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/enemies/class_of_trans.h"

namespace vehicles_test {

// Writes down the named messages it gets, with the game time they came at.
class recorder : public eng::Component {
  ENGINE_COMPONENT(recorder)
 public:
  struct Entry {
    std::string what;
    float at;
  };
  std::vector<Entry> got;
  // Every handler goes through here, so entries stand in order of arrival, each stamped with the
  // game time of its call.
  void note(std::string what) { got.push_back({std::move(what), eng::Time::time()}); }
  void damage_is(float amount);
  void die_with_barrel_explosion() { note("die_with_barrel_explosion"); }
  void die_with_building() { note("die_with_building"); }
  void die_with_air_strike() { note("die_with_air_strike"); }
  void start_firing() { note("start_firing"); }
  void barrel_shot_sound() { note("barrel_shot_sound"); }
  void building_blast_sound() { note("building_blast_sound"); }
  void play_request_air_support() { note("play_request_air_support"); }
  void play_rocket_sound() { note("play_rocket_sound"); }
  void play_golden_shot() { note("play_golden_shot"); }
  void golden_shot_stop_navmesh_agent() { note("golden_shot_stop_navmesh_agent"); }
  int count(const std::string& s) const;
  std::vector<std::string> names() const;
  static void describe(eng::TypeBuilder<recorder>& t);
};

class VehiclesFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};
  // Null until SetUp has run; a derived fixture that overrides SetUp must call this one first, as
  // the world owns the recorder and creates it there.
  recorder* cues = nullptr;

  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<const eng::Template> tmpl(const std::string& id) { return w.assets().load<eng::Template>(id); }
  eng::Object& spawn(const std::string& id, const eng::Vec3& at = eng::Vec3(0.f));
  eng::Object& make_player(const eng::Vec3& at);
  // The main camera (tagged "MainCamera") with a Camera component.
  eng::Object& make_camera(const eng::Vec3& at);
  // An object tagged `tag` at `at` that records what it is sent.
  recorder& make_target(const std::string& name, const char* tag, const eng::Vec3& at);
  game::class_of_trans& make_list(const std::string& name, const std::vector<eng::Vec3>& at, const char* tag);

  void frames(int n) { w.run_frames(n, 0.02f); }
  template <class F>
  bool run_until(F done, int max = 3000) {
    // The default limit is 3000 steps of 0.02 s, or 60 s of game time. The check after the loop
    // catches a condition met by the very last step.
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      w.step(0.02f);
    }
    return done();
  }
  int count_named(const std::string& prefix) const;
};

}  // namespace vehicles_test
