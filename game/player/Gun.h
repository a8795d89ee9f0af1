#pragma once
// One of the player's weapons (a rifle of some kind, or the rocket launcher), on its own object
// under the player. It decides when a shot may leave, finds what the shot hits with a ray through
// the centre of the screen, sorts the hit, launches the visible bullet, runs the bolt and reload
// cycle from its clip animations, drives the scope's view angle and kicks the view on each shot.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clip_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"

namespace game {

class FPSController;
class rotate;
class interactive_sound_player;

class Gun : public eng::Component {
  ENGINE_COMPONENT(Gun)
 public:
  // Cycle states.
  static constexpr int kReady = 0, kCoolingDown = 1, kBoltCycle = 2, kReloadRequested = 3, kReloading = 4;
  // The centre ray's reach and the layer it never sees (the player's own weapons and rig).
  static constexpr float kRayReach = 1500.f;
  static constexpr int kPlayerLayer = 8;

  // ---- settings ----
  bool is_machine_gun = false, is_machine_gun_else = false;
  bool is_rocket_launcher = false;
  bool SemiAuto = false;
  bool InfinityAmmo = true;
  float FireRate = 0.2f;
  float CooldownTime = 0.8f;
  float BoltTime = 0.35f;
  float KickPower = 10;
  float LifeTimeBullet = 5;
  int AmmoPack = 90;
  int Clip = 30, ClipSize = 30, AmmoIn = 1;
  std::vector<float> ZoomFOVLists;
  bool HideGunWhileZooming = true;
  std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
  std::shared_ptr<const eng::AudioClip> SoundGunFire, SoundBoltStart, SoundBoltEnd, SoundReloadStart;
  eng::Ref<eng::render::Camera> NormalCamera;
  eng::Ref<eng::Object> MissileOuter;
  std::shared_ptr<const eng::Template> player_bullet, Bullets, Shell;
  eng::Ref<eng::Object> ShellSpawn, muzzle;
  // The flare drawn over the scope while the muzzle flashes: with the scope up the weapon view is
  // hidden, and this is how the player sees the shot leave.
  eng::Ref<eng::Object> scope_flash;
  eng::Ref<eng::ui::Image> crosshair;
  eng::Ref<eng::Object> zoom_btn, shoot_btn, switch_btn;
  eng::Ref<eng::Object> zoom_panel, non_zoom_panel;
  bool hide_zoom = false;
  eng::Ref<eng::Object> clip_size_panel;
  eng::Ref<eng::Object> head_shot_obj;
  std::shared_ptr<const eng::Template> golden_bullet_obj;
  eng::Ref<eng::Object> golden_bullet_pos;
  eng::Ref<eng::Object> rocket;

  // ---- run-time state ----
  bool Active = true;
  int gunState = kReady;
  int clip_size_bullets = 1;
  float gun_damage = 40;
  float zoom_threshold = 25;
  // Far in the past, so the first tap of a level always fires.
  float timefire = -1000.f, cooldowntime = -1000.f;
  bool boltout = false;
  int cons_bullet_miss = 0;
  float value_radial_slider = 0;
  bool called = false;
  bool zoom_pressed = false, zoom_temp_bool = false, once = false;
  float fovTemp = 40;
  eng::Vec3 positionTemp{0.f};
  eng::Quat rotationTemp{1.f, 0.f, 0.f, 0.f};
  float screen_width_mid = 640, screen_height_mid = 360;
  float lerper = 0, gun_assign_speed = 500;
  eng::Ref<rotate> rot;
  eng::Ref<eng::Object> in_game_gui;
  eng::Ref<interactive_sound_player> sound_player;
  eng::Ref<FPSController> FPSmotor;

  // ---- class-wide, for the whole level ----
  static inline bool Zooming = false;
  static inline int IndexZoom = 0;
  static inline bool flag_alarmed = false;
  static inline int head_shot_count = 0;

  // Puts the level's class-wide gun state back to the start of a level.
  static void reset_level_state();
  // The same, at most once per level scene (keyed on the count of level starts), so that a gun
  // that first wakes in the middle of a level (the launcher, at the first switch) keeps the head
  // shots and the alarm counted so far.
  static void reset_level_state_once();

  // ---- commands ----
  void Shoot();
  void Zoom();
  void ZoomDelta(int plus);
  void Reload();
  void SetActive(bool active);
  void fov_radial_slider_value(float value);
  void update_rocket();
  void bullet_fired();
  void alarm_enemies();
  void go_for_bolt() {}

  // ---- engine ----
  void awake() override;
  void start() override;
  void on_enable() override;
  void on_disable() override;
  void update() override;
  void fixed_update() override;

  static void describe(eng::TypeBuilder<Gun>& t);

 private:
  struct Aim {
    bool hit = false;
    eng::Vec3 point{0.f};
    eng::Ref<eng::Object> object;
  };
  // The centre ray from the main camera.
  Aim centre_ray() const;
  eng::ClipAnimation* clips() const;
  eng::Animator* animator() const;
  void play_sound(const std::shared_ptr<const eng::AudioClip>& clip);
  void send_to_gui(const char* op, const eng::Value& arg = {});
  void show_buttons(bool shown);
  void set_view_angle(float degrees);
  float view_angle() const;

  // Shot steps.
  void fire_tracer();
  // Sorts the hit and returns whether a visible bullet is to follow (false for the golden shot).
  bool classify_hit(eng::Ref<eng::Object>& g, const eng::Vec3& p, float& damage);
  bool decisive_kill() const;
  void launch_golden_bullet(eng::Object& target, const eng::Vec3& p);
  void launch_bullet(const eng::Ref<eng::Object>& g, const eng::Vec3& p, float damage);
  void miss_penalty();
  void spin_barrel(float towards, float rate);
  void eject_case();
  eng::Routine muzzle_flash();

  // Frame steps.
  void colour_crosshair();
  void watch_scope_raise();
  void run_cycle();
  void drive_view();

  eng::Ref<eng::AudioSource> audio_;
  static inline int reset_key_ = -1;
};

}  // namespace game
