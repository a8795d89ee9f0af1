#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/camera.h"
#include "game/player/Gun.h"

namespace player_test {

// Records the named messages that reach its object, in order.
class message_probe : public eng::Component {
  ENGINE_COMPONENT(message_probe)
 public:
  struct Entry {
    std::string op;
    float value = 0;
  };
  std::vector<Entry> got;

  int count(const std::string& op) const;
  std::vector<float> values(const std::string& op) const;
  void note(const char* op, float v = 0) { got.push_back({op, v}); }

  void damage_is(float v) { note("damage_is", v); }
  void start_shooting() { note("start_shooting"); }
  void set_bullet_active(int n) { note("set_bullet_active", static_cast<float>(n)); }
  void update_rocket_value(int n) { note("update_rocket_value", static_cast<float>(n)); }
  void rocket_used() { note("rocket_used"); }
  void rocket_finished() { note("rocket_finished"); }
  void health_changes(int n) { note("health_changes", static_cast<float>(n)); }
  void player_dead() { note("player_dead"); }
  void player_hit() { note("player_hit"); }
  void play_player_death() { note("play_player_death"); }
  void explode_barrel() { note("explode_barrel"); }
  void explode_barrel_rocket() { note("explode_barrel_rocket"); }
  void rocket_hit(eng::Object*) { note("rocket_hit"); }
  void fov_radial_slider_value(float v) { note("fov_radial_slider_value", v); }
  void now_move() { note("now_move"); }
  void do_not_move(int id) { note("do_not_move", static_cast<float>(id)); }
  void complete_tut() { note("complete_tut"); }
  void fade_in() { note("fade_in"); }
  void use_medic_kit() { note("use_medic_kit"); }
  void set_final_target(eng::Vec3) { note("set_final_target"); }
  void set_final_gb(eng::Object*) { note("set_final_gb"); }

  static void describe(eng::TypeBuilder<message_probe>& t);
};

// The kind of weapon a test builds.
struct GunSetup {
  bool semi_auto = false;
  bool machine_gun = false;
  bool launcher = false;
  bool infinite = true;
};

// A world with physics, a fresh in-memory store, a seeded random source and every class-wide
// state of the player's code put back to how a level starts.
class PlayerFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};
  static constexpr float kDt = 0.02f;

  void SetUp() override;
  void TearDown() override;
  // Empties the world and starts afresh (for the next case of a table).
  void next_case();

  // The main camera at the origin, looking along +Z.
  eng::render::Camera& make_camera(float fov = 40.f);
  // A collider with a tag at a position (and a probe, to hear what reaches it).
  eng::Object& make_target(const char* tag, const eng::Vec3& at, eng::Object* parent = nullptr);
  // A soldier root tagged "enemy_soldier" carrying enemy_damage and a probe, with a "head" and a
  // "body" collider as children.
  eng::Object& make_soldier(const eng::Vec3& at);
  eng::Object& make_probe(const char* name, std::string_view tag);
  message_probe& probe_of(eng::Object& o) { return *o.get_component<message_probe>(); }

  // A weapon of that kind with its clips and the rifles' scope animator; not yet started.
  game::Gun& make_gun(const GunSetup& setup, eng::Object* parent = nullptr);

  void aim_at(const eng::Vec3& p);
  void step(int frames = 1) { w.run_frames(frames, kDt); }
  // Steps until the condition holds (true) or `max_frames` have gone by (false).
  bool step_until(const std::function<bool()>& done, int max_frames = 1000);
  // Waits until the gun may fire, then fires once.
  void fire_when_ready(game::Gun& g);

  eng::Ref<eng::render::Camera> camera_;
};

}  // namespace player_test
