/*
 * Prepares a weapon for the level and carries out the commands sent to it, such as zooming,
 * reloading and switching on or off. awake finds the interface object first, because start and
 * on_enable send rocket counts to it. start then derives ammunition and damage from game_data,
 * with a separate setup for the launcher. Most commands only change flags, panels and counts, or
 * pass a message on to the clip display, the interface or the enemies.
 */
#include "game/player/Gun.h"

#include "engine/physics/physics_system.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/render_system.h"
#include "game/audio/interactive_sound_player.h"
#include "game/player/FPSController.h"
#include "game/player/rotate.h"
#include "game/session/GameManager.h"
#include "game/session/game_data.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(Gun)

void Gun::describe(eng::TypeBuilder<Gun>& t) {
  t.field("is_machine_gun", &Gun::is_machine_gun);
  t.field("is_machine_gun_else", &Gun::is_machine_gun_else);
  t.field("is_rocket_launcher", &Gun::is_rocket_launcher);
  t.field("SemiAuto", &Gun::SemiAuto);
  t.field("InfinityAmmo", &Gun::InfinityAmmo);
  t.field("FireRate", &Gun::FireRate);
  t.field("CooldownTime", &Gun::CooldownTime);
  t.field("BoltTime", &Gun::BoltTime);
  t.field("KickPower", &Gun::KickPower);
  t.field("LifeTimeBullet", &Gun::LifeTimeBullet);
  t.field("AmmoPack", &Gun::AmmoPack);
  t.field("Clip", &Gun::Clip);
  t.field("ClipSize", &Gun::ClipSize);
  t.field("AmmoIn", &Gun::AmmoIn);
  t.field("ZoomFOVLists", &Gun::ZoomFOVLists);
  t.field("HideGunWhileZooming", &Gun::HideGunWhileZooming);
  t.field("IdlePose", &Gun::IdlePose);
  t.field("ShootPose", &Gun::ShootPose);
  t.field("ReloadPose", &Gun::ReloadPose);
  t.field("BoltPose", &Gun::BoltPose);
  t.field("SoundGunFire", &Gun::SoundGunFire);
  t.field("SoundBoltStart", &Gun::SoundBoltStart);
  t.field("SoundBoltEnd", &Gun::SoundBoltEnd);
  t.field("SoundReloadStart", &Gun::SoundReloadStart);
  t.field("NormalCamera", &Gun::NormalCamera);
  t.field("MissileOuter", &Gun::MissileOuter);
  t.field("player_bullet", &Gun::player_bullet);
  t.field("Bullets", &Gun::Bullets);
  t.field("Shell", &Gun::Shell);
  t.field("ShellSpawn", &Gun::ShellSpawn);
  t.field("muzzle", &Gun::muzzle);
  t.field("scope_flash", &Gun::scope_flash);
  t.field("crosshair", &Gun::crosshair);
  t.field("zoom_btn", &Gun::zoom_btn);
  t.field("shoot_btn", &Gun::shoot_btn);
  t.field("switch_btn", &Gun::switch_btn);
  t.field("zoom_panel", &Gun::zoom_panel);
  t.field("non_zoom_panel", &Gun::non_zoom_panel);
  t.field("hide_zoom", &Gun::hide_zoom);
  t.field("clip_size_panel", &Gun::clip_size_panel);
  t.field("head_shot_obj", &Gun::head_shot_obj);
  t.field("golden_bullet_obj", &Gun::golden_bullet_obj);
  t.field("golden_bullet_pos", &Gun::golden_bullet_pos);
  t.field("rocket", &Gun::rocket);
  t.field("gunState", &Gun::gunState);
  t.field("gun_damage", &Gun::gun_damage);
  t.field("cons_bullet_miss", &Gun::cons_bullet_miss);
  t.field("value_radial_slider", &Gun::value_radial_slider);
  t.op("Shoot", &Gun::Shoot);
  t.op("Zoom", &Gun::Zoom);
  t.op("ZoomDelta", &Gun::ZoomDelta);
  t.op("Reload", &Gun::Reload);
  t.op("SetActive", &Gun::SetActive);
  t.op("fov_radial_slider_value", &Gun::fov_radial_slider_value);
  t.op("update_rocket", &Gun::update_rocket);
  t.op("bullet_fired", &Gun::bullet_fired);
  t.op("alarm_enemies", &Gun::alarm_enemies);
  t.op("go_for_bolt", &Gun::go_for_bolt);
}

// ---- level state ----

void Gun::reset_level_state() {
  head_shot_count = 0;
  flag_alarmed = false;
  IndexZoom = 0;
  Zooming = false;
  // Remembering the current count marks this level as done, so reset_level_state_once does nothing
  // more until the count changes.
  reset_key_ = GameManager::level_start_count;
}

void Gun::reset_level_state_once() {
  if (reset_key_ == GameManager::level_start_count) return;
  reset_level_state();
}

// ---- helpers ----

eng::ClipAnimation* Gun::clips() const { return object().get_component<eng::ClipAnimation>(); }

eng::Animator* Gun::animator() const { return eng::Animator::find_in(object(), true); }

void Gun::play_sound(const std::shared_ptr<const eng::AudioClip>& clip) {
  // Stays silent without a clip or before start has found the audio source. The source is shared,
  // so each new clip replaces the last one assigned.
  if (!clip || !audio_) return;
  audio_->clip = clip;
  audio_->play();
}

void Gun::send_to_gui(const char* op, const eng::Value& arg) {
  if (in_game_gui) in_game_gui->send_message(op, arg);
}

void Gun::show_buttons(bool shown) {
  eng::set_active(zoom_btn, shown);
  eng::set_active(shoot_btn, shown);
  eng::set_active(switch_btn, shown);
}

// Without a camera this falls back to fovTemp, where start stores the unzoomed angle when there is
// a camera.
float Gun::view_angle() const { return NormalCamera ? NormalCamera->field_of_view : fovTemp; }

void Gun::set_view_angle(float degrees) {
  if (NormalCamera) NormalCamera->field_of_view = degrees;
}

// ---- life ----

void Gun::awake() {
  positionTemp = object().local_position();
  rotationTemp = object().local_rotation();
  in_game_gui = world().find_with_tag(tags::ingamegui);
}

void Gun::start() {
  reset_level_state_once();
  if (eng::ClipAnimation* a = clips()) a->animate_off_screen = true;
  FPSmotor = object().root().get_component_in_children<FPSController>(true);
  eng::set_active(zoom_panel, false);
  audio_ = object().get_component<eng::AudioSource>();
  if (NormalCamera) fovTemp = NormalCamera->field_of_view;

  game_data* data = eng::Instance<game_data>();
  int level = data->get_ist_clipsize();
  int size = level;
  // At level 3 a machine gun with both flags set gets 300 rounds and another such gun gets 160. If
  // either flag is off, the size is the level itself, 3.
  if (SemiAuto && InfinityAmmo) size = (is_machine_gun || is_machine_gun_else) ? level * 100 : level * 50 + 10;
  clip_size_bullets = Clip = ClipSize = AmmoIn = size;

  // The launcher overrides the sizes just computed: it holds one round in AmmoIn, and its reserve
  // is the saved rocket count, not a clip-size level.
  if (is_rocket_launcher) {
    ClipSize = 1;
    Clip = 0;
    clip_size_bullets = 1;
    AmmoIn = 1;
    AmmoPack = eng::prefs().get_int(keys::rocket_count);
    send_to_gui("update_rocket_value", eng::arg(AmmoPack));
  }

  auto* screen = world().system<eng::render::RenderSystem>();
  // Without a render system the default size stands in, so the middle of the screen is still
  // defined. The halves are whole numbers: a width of 1281 gives 640.
  int w = screen ? screen->width() : eng::render::RenderSystem::kDefaultWidth;
  int h = screen ? screen->height() : eng::render::RenderSystem::kDefaultHeight;
  screen_width_mid = static_cast<float>(w / 2);
  screen_height_mid = static_cast<float>(h / 2);

  // A zoom value of 4 gives a threshold of 40.
  zoom_threshold = 5.f * static_cast<float>(data->zoom) + 20.f;

  if (is_machine_gun) {
    gun_assign_speed = 500;
    rot = object().get_component_in_children<rotate>(true);
  }
  // Only the picture is switched off; the button object stays active and show_buttons still
  // controls it.
  if (hide_zoom && zoom_btn)
    if (auto* img = zoom_btn->get_component<eng::ui::Image>()) img->set_enabled(false);

  // Replaces any value set through the gun_damage field: a damage level of 2 gives 80.
  gun_damage = 40.f * static_cast<float>(data->get_ist_damage());
  // Cleared first so that the pointer stays null when no tagged object exists.
  sound_player = nullptr;
  if (eng::Object* s = world().find_with_tag(tags::interactive_sound))
    sound_player = s->get_component<interactive_sound_player>();
}

void Gun::on_enable() {
  show_buttons(true);
  if (is_rocket_launcher) {
    // Read again on each enable, because the saved count may have changed while this gun was off.
    AmmoPack = eng::prefs().get_int(keys::rocket_count);
    send_to_gui("update_rocket_value", eng::arg(AmmoPack));
  }
}

void Gun::on_disable() {
  // The launcher's muzzle object is left as it is; other guns hide theirs so that a flash cut
  // short by the switch does not reappear.
  if (!is_rocket_launcher) eng::set_active(muzzle, false);
  eng::set_active(scope_flash, false);
}

// ---- commands ----

void Gun::ZoomDelta(int plus) {
  if (!Active) return;
  // An empty list gives a last index of 0, so IndexZoom stays at 0. With three entries it stops at
  // 0 and 2 without wrapping, and a plus of zero counts as a step down.
  int last = std::max(0, static_cast<int>(ZoomFOVLists.size()) - 1);
  IndexZoom = plus > 0 ? std::min(IndexZoom + 1, last) : std::max(IndexZoom - 1, 0);
}

void Gun::Reload() {
  if (eng::Animator* a = animator()) a->set_bool("zooming", false);
  // A request is taken only from kReady; in any other state it is dropped, though the animator's
  // zooming flag has already been cleared.
  if (gunState == kReady) gunState = kReloadRequested;
}

void Gun::SetActive(bool active) {
  Active = active;
  object().set_active(active);
  // Runs for switching on as well as off, so the gun comes back unscoped, at the first zoom step
  // and the normal view angle.
  Zooming = false;
  eng::set_active(zoom_panel, false);
  IndexZoom = 0;
  if (NormalCamera) NormalCamera->field_of_view = fovTemp;
  // Out of the scope the weapon view is back, whichever gun comes next (the launcher never hides it).
  if (FPSmotor) FPSmotor->HideGun(true);
}

void Gun::fov_radial_slider_value(float value) { value_radial_slider = value; }

void Gun::update_rocket() {
  // Other guns ignore the message, so it can be sent without knowing which weapon receives it.
  if (!is_rocket_launcher) return;
  AmmoPack = eng::prefs().get_int(keys::rocket_count);
  send_to_gui("update_rocket_value", eng::arg(AmmoPack));
}

void Gun::bullet_fired() {
  // Sends AmmoIn as it stands, so the count must be updated before this call for the display to
  // match.
  if (clip_size_panel)
    clip_size_panel->send_message("set_bullet_active", eng::arg(AmmoIn), eng::MessageOptions::DontRequireReceiver);
}

void Gun::alarm_enemies() {
  for (eng::Object* s : world().find_all_with_tag(tags::enemy_soldier))
    s->send_message("start_shooting", eng::MessageOptions::DontRequireReceiver);
}

void Gun::Zoom() {
  // One command both enters and leaves the scope, so two calls in a row restore the earlier state
  // of Zooming.
  Zooming = !Zooming;
  eng::Animator* a = animator();
  if (Zooming) {
    if (a) a->set_bool("zooming", true);
    zoom_pressed = true;
    // Machine guns keep the normal panel while zoomed. Entering the scope does not show zoom_panel
    // here; it only records the press in zoom_pressed.
    if (!is_machine_gun && !is_machine_gun_else) eng::set_active(non_zoom_panel, false);
  } else {
    // All three flags are cleared together so that the next zoom starts afresh.
    once = zoom_pressed = zoom_temp_bool = false;
    if (a) a->set_bool("zooming", false);
    eng::set_active(switch_btn, true);
    eng::set_active(zoom_panel, false);
    eng::set_active(non_zoom_panel, true);
  }
}

}  // namespace game
