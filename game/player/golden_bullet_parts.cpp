/*
 * Handles what surrounds the golden bullet's flight, mostly through messages sent by name. On its
 * first frame the launch part detaches barrel and muzzle and sends start_moving, which
 * golden_effect_controller answers by taking over the flight and sending fade_out back. The sound
 * part plays its clips through one audio source that is detached from the bullet. At the end the
 * controller sends start_backing to the camera, whose arrival clears the shared is_golden_bullet
 * flag.
 */
#include "game/player/golden_bullet_parts.h"

#include "engine/audio/audio.h"
#include "engine/platform/prefs_store.h"
#include "game/names.h"
#include "game/player/bullet_manager.h"
#include "game/player/golden_effect_controller.h"

namespace game {

ENGINE_REGISTER(golden_bullet_starter)
ENGINE_REGISTER(golden_bullet_sounds)
ENGINE_REGISTER(goBack_to_player)

namespace {
constexpr float kMuzzleSeconds = 1.f;
constexpr float kBarrelSeconds = 0.5f;
}  // namespace

// ---- launch ----

void golden_bullet_starter::describe(eng::TypeBuilder<golden_bullet_starter>& t) {
  t.field("barrel_obj", &golden_bullet_starter::barrel_obj);
  t.field("muzzle", &golden_bullet_starter::muzzle);
  t.field("start", &golden_bullet_starter::start_point);
  t.field("end", &golden_bullet_starter::end);
  t.field("speed", &golden_bullet_starter::speed);
  t.op("fade_out", &golden_bullet_starter::fade_out);
}

void golden_bullet_starter::on_enable() { object().send_message("play_fire_sound"); }

void golden_bullet_starter::start() {
  // Detached so that they stay at the launch point and do not travel with the bullet. From here on
  // they need their own timed removal, which follows below.
  if (barrel_obj) barrel_obj->set_parent(nullptr, true);
  if (muzzle) muzzle->set_parent(nullptr, true);
  // Keeps update() here from moving the bullet, since the flight belongs to whoever answers
  // start_moving.
  reached = true;
  if (muzzle) {
    muzzle->set_active(true);
    world().destroy(*muzzle, kMuzzleSeconds);
  }
  object().send_message("start_moving");
  if (barrel_obj) world().destroy(*barrel_obj, kBarrelSeconds);
  object().send_message("play_moving_sound");
}

void golden_bullet_starter::update() {
  if (reached || !end) return;
  object().set_position(eng::move_towards(object().position(), end->position(), speed * eng::Time::delta_time()));
}

void golden_bullet_starter::fade_out() {
  if (barrel_obj) barrel_obj->set_active(false);
}

// ---- sounds ----

void golden_bullet_sounds::describe(eng::TypeBuilder<golden_bullet_sounds>& t) {
  t.field("bullet_fire_sound", &golden_bullet_sounds::bullet_fire_sound);
  t.field("bullet_moving_sound", &golden_bullet_sounds::bullet_moving_sound);
  t.field("bullet_hit_sound", &golden_bullet_sounds::bullet_hit_sound);
  t.field("audio_player", &golden_bullet_sounds::audio_player);
  t.op("play_fire_sound", &golden_bullet_sounds::play_fire_sound);
  t.op("play_moving_sound", &golden_bullet_sounds::play_moving_sound);
  t.op("play_hit_sound", &golden_bullet_sounds::play_hit_sound);
  t.op("set_repeating", &golden_bullet_sounds::set_repeating);
  t.op("set_non_repeating", &golden_bullet_sounds::set_non_repeating);
}

void golden_bullet_sounds::start() {
  // The controller destroys the bullet right after asking for the hit sound. Detached, the source
  // can outlast it and finish playing.
  if (audio_player) audio_player->object().set_parent(nullptr, true);
}

bool golden_bullet_sounds::may_play() const {
  // Two switches must agree: the manager's flag has to be on, and the stored setting must not be
  // "yes", which here means muted.
  return eng::Instance<bullet_manager>()->is_sound_on && eng::prefs().get_string(keys::sound) != "yes";
}

void golden_bullet_sounds::play(const std::shared_ptr<const eng::AudioClip>& clip) {
  if (audio_player && clip && may_play()) audio_player->play_one_shot(clip, 1.f);
}

void golden_bullet_sounds::play_fire_sound() { play(bullet_fire_sound); }
void golden_bullet_sounds::play_moving_sound() { play(bullet_moving_sound); }

void golden_bullet_sounds::play_hit_sound() {
  if (!audio_player) return;
  // Cuts off the moving sound and its looping before the hit is played. The source is removed half
  // a second later even if the hit sound was muted.
  audio_player->stop();
  audio_player->loop = false;
  play(bullet_hit_sound);
  world().destroy(audio_player->object(), kRemoveAfterHit);
}

void golden_bullet_sounds::set_repeating() {
  if (audio_player) audio_player->loop = true;
}
void golden_bullet_sounds::set_non_repeating() {
  if (audio_player) audio_player->loop = false;
}

// ---- the camera's way back ----

void goBack_to_player::describe(eng::TypeBuilder<goBack_to_player>& t) {
  t.field("speed", &goBack_to_player::speed);
  t.op("start_backing", &goBack_to_player::start_backing);
}

void goBack_to_player::start_backing(eng::Object* look_at) {
  start_going_back = true;
  // The controller passes the bullet, which it destroys straight afterwards. That is why update()
  // tests the target again each frame and, once it is gone, keeps the last direction.
  target_obj = look_at;
  player_trans = world().find_with_tag(tags::player);
}

void goBack_to_player::update() {
  if (!start_going_back) return;
  if (!player_trans) {
    arrive();  // nobody to return to: the shot ends where the camera is
    return;
  }
  if (target_obj && !target_obj->destroying() && target_obj->position() != object().position())
    object().look_at(target_obj->position());
  // Read every frame, so the camera follows a player who moves during the return.
  const eng::Vec3 home = player_trans->position();
  object().set_position(eng::move_towards(object().position(), home, speed * eng::Time::delta_time()));
  // At 300 units a second and 60 frames a second a step is 5 units: from 12 away the camera comes
  // to 7, then to 2, which is below 5 and ends the flight.
  if (eng::distance(object().position(), home) < kArrival) arrive();
}

void goBack_to_player::arrive() {
  // Cleared before the removal is requested, so update() has nothing more to do for this shot.
  start_going_back = false;
  golden_effect_controller::is_golden_bullet = false;
  world().destroy(object());
}

}  // namespace game
