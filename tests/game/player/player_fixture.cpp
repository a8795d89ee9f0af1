/*
 * Gives the player tests a repeatable world and the objects to fill it with: a camera, targets,
 * soldiers, probes and guns. SetUp puts static game state back to a known start, and next_case
 * empties the world and runs that reset again, so one test can walk a table of cases.
 * message_probe answers to named messages by appending entries to a list, which tests then count
 * or read back. make_camera has to run before aim_at, and before make_gun if the gun is to have a
 * view, because both use the camera it remembers.
 */
#include "player_fixture.h"

#include "game/audio/GameManager1.h"
#include "game/enemies/enemy_damage.h"
#include "game/player/MouseLook.h"
#include "game/player/store_item_controller.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/session/golden_effect_controller.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace player_test {

ENGINE_REGISTER(message_probe)

void message_probe::describe(eng::TypeBuilder<message_probe>& t) {
  // The first argument is the name a sender uses. It matches the string the method passes to note,
  // so tests can look a message up by the name it was sent under; a new probe method needs both.
  t.op("damage_is", &message_probe::damage_is);
  t.op("start_shooting", &message_probe::start_shooting);
  t.op("set_bullet_active", &message_probe::set_bullet_active);
  t.op("update_rocket_value", &message_probe::update_rocket_value);
  t.op("rocket_used", &message_probe::rocket_used);
  t.op("rocket_finished", &message_probe::rocket_finished);
  t.op("health_changes", &message_probe::health_changes);
  t.op("player_dead", &message_probe::player_dead);
  t.op("player_hit", &message_probe::player_hit);
  t.op("play_player_death", &message_probe::play_player_death);
  t.op("explode_barrel", &message_probe::explode_barrel);
  t.op("explode_barrel_rocket", &message_probe::explode_barrel_rocket);
  t.op("rocket_hit", &message_probe::rocket_hit);
  t.op("fov_radial_slider_value", &message_probe::fov_radial_slider_value);
  t.op("now_move", &message_probe::now_move);
  t.op("do_not_move", &message_probe::do_not_move);
  t.op("complete_tut", &message_probe::complete_tut);
  t.op("fade_in", &message_probe::fade_in);
  t.op("use_medic_kit", &message_probe::use_medic_kit);
  t.op("set_final_target", &message_probe::set_final_target);
  t.op("set_final_gb", &message_probe::set_final_gb);
}

int message_probe::count(const std::string& op) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise, so a message that never arrived counts as
  // 0.
  for (const Entry& e : got) n += e.op == op;
  return n;
}

// Keeps the order of arrival, so a test can compare a whole sequence. Messages without a number
// come back as 0, and whole numbers as floats.
std::vector<float> message_probe::values(const std::string& op) const {
  std::vector<float> out;
  for (const Entry& e : got)
    if (e.op == op) out.push_back(e.value);
  return out;
}

void PlayerFixture::SetUp() {
  eng::set_prefs(eng::PrefsStore::open_in_memory());
  // A fixed seed gives each test the same random sequence.
  eng::Random::seed(1);
  w.set_fixed_frame_time(kDt);
  eng::Time::set_time_scale(1);
  eng::PhysicsSystem::of(w).set_gravity({0.f, 0.f, 0.f});
  game::GameManager::level_no = 1;
  game::GameManager::game_mode = 1;
  game::GameManager::reset_level_counters();
  game::GameManager::level_start_count += 1;
  // MouseLook ignores drags in the other modes, so playing is the default for tests.
  game::InGameGUI::Mode = game::InGameGUI::kModePlaying;
  game::golden_effect_controller::is_golden_bullet = false;
  game::GameManager1::sound_volume = 0;
  game::Gun::reset_level_state();
  game::MouseLook::sensitivity = 1;
  game::store_item_controller::can_fire_air = false;
}

// The time scale is static and outlives the world, so a test that slows time must not pass that on
// to the next one.
void PlayerFixture::TearDown() { eng::Time::set_time_scale(1); }

void PlayerFixture::next_case() {
  // The loop walks its own copy of the list, as destroying a root changes what the world holds.
  std::vector<eng::Object*> roots = w.roots();
  for (eng::Object* r : roots) w.destroy(*r);
  // This frame runs before the reset below, so anything the dying objects still write to static
  // state is overwritten.
  w.step(kDt);
  camera_.reset();
  // The qualified name bypasses virtual dispatch: a derived fixture's own SetUp does not run
  // again, and its object pointers must be rebuilt by the test.
  PlayerFixture::SetUp();
}

eng::render::Camera& PlayerFixture::make_camera(float fov) {
  eng::Object& o = w.create("main_camera");
  o.set_tag("MainCamera");
  auto* cam = o.add_component<eng::render::Camera>();
  cam->field_of_view = fov;
  camera_ = cam;
  return *cam;
}

eng::Object& PlayerFixture::make_target(const char* tag, const eng::Vec3& at, eng::Object* parent) {
  eng::Object& o = w.create(tag, parent);
  o.set_tag(tag);
  o.set_position(at);
  o.add_component<eng::BoxCollider>()->size = {2.f, 2.f, 2.f};
  o.add_component<message_probe>();
  return o;
}

// Root, head and body each carry a probe, so a test can tell which of them a message reached. The
// part positions are worked out from `at` in world space, not as offsets from the root.
eng::Object& PlayerFixture::make_soldier(const eng::Vec3& at) {
  eng::Object& root = w.create("soldier");
  root.set_tag("enemy_soldier");
  root.set_position(at);
  root.add_component<game::enemy_damage>();
  root.add_component<message_probe>();
  // With make_target's 2-unit box, a head only 1.6 above the body would overlap it, hence the
  // smaller size.
  make_target("head", at + eng::Vec3(0.f, 1.6f, 0.f), &root).get_component<eng::BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
  make_target("body", at, &root);
  return root;
}

eng::Object& PlayerFixture::make_probe(const char* name, std::string_view tag) {
  eng::Object& o = w.create(name);
  o.set_tag(tag);
  o.add_component<message_probe>();
  return o;
}

game::Gun& PlayerFixture::make_gun(const GunSetup& setup, eng::Object* parent) {
  eng::Object& o = w.create(setup.launcher ? "launcher" : "rifle", parent);
  o.set_tag(game::tags::gun);
  o.set_layer(game::Gun::kPlayerLayer);
  eng::Object& body = w.create("body", &o);
  for (const char* part : {"bolt", "magazine", "rocket"}) w.create(part, &body);
  eng::AssetDb& db = w.assets();
  auto* clips = o.add_component<eng::ClipAnimation>();
  // The launcher flag wins over the machine gun flag. A machine gun loads mg_shoot, mg_bolt and
  // mg_reload, while gun_idle is shared by all three kinds.
  std::string kind = setup.launcher ? "launcher" : setup.machine_gun ? "mg" : "rifle";
  std::string bolt = setup.launcher ? "launcher_bolt" : setup.machine_gun ? "mg_bolt" : "rifle_bolt";
  clips->add_clip(db.load<eng::AnimationClip>("anim/player/gun_idle"));
  clips->add_clip(db.load<eng::AnimationClip>("anim/player/" + kind + "_shoot"));
  clips->add_clip(db.load<eng::AnimationClip>("anim/player/" + bolt));
  clips->add_clip(db.load<eng::AnimationClip>("anim/player/" + kind + "_reload"));
  auto* anim = o.add_component<eng::Animator>();
  anim->controller = db.load<eng::AnimatorController>("anim/rifle.controller");
  auto* g = o.add_component<game::Gun>();
  g->SemiAuto = setup.semi_auto;
  g->is_machine_gun = setup.machine_gun;
  g->is_rocket_launcher = setup.launcher;
  g->InfinityAmmo = setup.infinite;
  g->ZoomFOVLists = {30.f, 20.f, 10.f, 5.f};
  // Without an earlier make_camera the gun keeps its default camera reference.
  if (camera_) g->NormalCamera = camera_;
  return *g;
}

void PlayerFixture::aim_at(const eng::Vec3& p) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(camera_);
  camera_->object().look_at(p);
}

bool PlayerFixture::step_until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    step();
  }
  // Checks once more, because the condition may have come true on the last step. A condition that
  // already holds costs no frames.
  return done();
}

void PlayerFixture::fire_when_ready(game::Gun& g) {
  ASSERT_TRUE(step_until([&] {
    // Ready state, a loaded round and a fire interval that has fully passed are all needed. If
    // that takes more than 1000 frames, 20 seconds at kDt, the ASSERT returns and no shot is
    // fired.
    return g.gunState == game::Gun::kReady && g.AmmoIn > 0 && eng::Time::time() > g.timefire + g.FireRate;
  }));
  g.Shoot();
}

}  // namespace player_test
