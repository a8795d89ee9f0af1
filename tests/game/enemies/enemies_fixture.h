#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "game/enemies/class_of_trans.h"
#include "game/enemies/dest_positions.h"
#include "game/enemies/position_distributor.h"
#include "game/enemies/position_reservations.h"
#include "game/ui/InGameGUI.h"

namespace enemies_test {

// Writes down the named messages it gets, in order ("my_spawn_id 2", "make_damage 4", ...).
class message_log : public eng::Component {
  ENGINE_COMPONENT(message_log)
 public:
  std::vector<std::string> got;
  void start_shooting() { got.push_back("start_shooting"); }
  void my_spawn_id(int id) { got.push_back("my_spawn_id " + std::to_string(id)); }
  void set_spawn_id(int id) { got.push_back("set_spawn_id " + std::to_string(id)); }
  void SetDestination(eng::Object* o) { got.push_back(std::string("SetDestination ") + (o ? o->name() : "none")); }
  void make_damage(float amount);
  void show_explosion() { got.push_back("show_explosion"); }
  void Active() { got.push_back("Active"); }
  // Sound cues, when the log stands in for the level's cue player.
  void play_fire_sound() { got.push_back("play_fire_sound"); }
  void play_enemy_hit_sound() { got.push_back("play_enemy_hit_sound"); }
  void enemy_die_play() { got.push_back("enemy_die_play"); }
  void play_you_spotted() { got.push_back("play_you_spotted"); }
  void play_wave_sound() { got.push_back("play_wave_sound"); }
  // The close-up effect's hand-over.
  void start_killing_player() { got.push_back("start_killing_player"); }
  void hide_gun() { got.push_back("hide_gun"); }
  int count(const std::string& s) const;
  static void describe(eng::TypeBuilder<message_log>& t);
};

// A soldier-side asker of the position registries.
class position_asker : public eng::Component, public game::position_requester {
  ENGINE_COMPONENT(position_asker)
 public:
  std::vector<int> wandering, firing;
  eng::Object* last = nullptr;
  void set_next_firing_pos(eng::Object* p, int i) override {
    wandering.push_back(i);
    last = p;
  }
  void set_next_firing_pos_for_firing(eng::Object* p, int i) override {
    firing.push_back(i);
    last = p;
  }
  int held_wandering() const { return wandering.empty() ? -1 : wandering.back(); }
  int held_firing() const { return firing.empty() ? -1 : firing.back(); }
};

void reset_level_state();

class EnemiesFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};

  void SetUp() override;
  void TearDown() override;

  std::shared_ptr<const eng::Template> tmpl(const std::string& id) { return w.assets().load<eng::Template>(id); }
  eng::Object& spawn(const std::string& id, const eng::Vec3& at = eng::Vec3(0.f));
  // Player at `at` with a trigger volume (radius 1) tagged "Player" that logs what it gets.
  message_log& make_player(const eng::Vec3& at);
  eng::Object& make_camera(const eng::Vec3& at);
  message_log& make_cue_player();
  // The packaged heads-up display (tagged "ingamegui").
  game::InGameGUI& make_hud();
  // Marker objects at the given points.
  std::vector<eng::Ref<eng::Object>> points(const std::string& name, const std::vector<eng::Vec3>& at);
  game::class_of_trans& make_list(const std::string& name, const std::vector<eng::Vec3>& at, const char* tag = nullptr);
  // A registry object with one list per start point.
  eng::Object& make_route_registry(const char* tag, const std::vector<std::vector<eng::Vec3>>& lists);

  void frames(int n) { w.run_frames(n, 0.02f); }
  // Runs frames until `done` holds; false when it did not within `max` frames.
  template <class F>
  bool run_until(F done, int max = 2000) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      w.step(0.02f);
    }
    return done();
  }
  static std::string state_of(eng::Object& soldier);
};

}  // namespace enemies_test
