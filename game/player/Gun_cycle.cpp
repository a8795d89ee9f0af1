// The per-frame life of a Gun: crosshair colour, the bolt and reload cycle driven by the clip
// animations, the scope's view angle and the weapon's sway.
#include "engine/platform/input.h"
#include "engine/platform/prefs_store.h"
#include "game/player/FPSController.h"
#include "game/player/Gun.h"
#include "game/player/rotate.h"
#include "game/names.h"

namespace game {

namespace {
constexpr float kCycleDone = 0.9f;       // share of a bolt or reload clip after which it counts as done
// Well below kCycleDone, so the rocket is back in view while the gun still refuses to fire.
constexpr float kRocketShown = 0.4f;     // share of the launcher's reload after which the rocket shows
constexpr float kFullZoomOut = 40.f;     // view angle of the scope at slider 0
constexpr float kFadeThreshold = 0.05f;  // slider share at which the scope fades in and out
const eng::Color kOnTarget{1.f, 0.f, 0.f, 1.f};
const eng::Color kOffTarget{1.f, 1.f, 1.f, 1.f};
}  // namespace

void Gun::update() {
  colour_crosshair();
  // Sent again on each frame for as long as the pack is empty and the rocket is hidden.
  if (is_rocket_launcher && AmmoPack == 0 && !(rocket && rocket->active_self())) send_to_gui("rocket_finished");
  if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled()) FPSmotor->HideGun(!Zooming);

  eng::ClipAnimation* a = clips();
  if (a) {
    // This stands before the Active test below, so the buttons come back even when the gun's
    // Active flag is off.
    if (a->normalized_time(BoltPose) > kCycleDone) {
      eng::set_active(switch_btn, true);
      eng::set_active(zoom_btn, true);
      eng::set_active(shoot_btn, true);
    }
    if (is_rocket_launcher && a->normalized_time(ReloadPose) >= kRocketShown && AmmoPack > 0)
      eng::set_active(rocket, true);
  }
  watch_scope_raise();
  // run_cycle dereferences clips() without a test of its own and relies on this return.
  if (!a || !Active) return;

  if (is_machine_gun) {
    bool held = eng::Input::of(world()).get_key(eng::Key::F);
    // At rate 50 the barrel is at full spin after 0.02 seconds, while at rate 1 it takes a full
    // second to run down.
    spin_barrel(held ? 1.f : 0.f, held ? 50.f : 1.f);
  }
  run_cycle();
  drive_view();
}

void Gun::colour_crosshair() {
  Aim aim = centre_ray();
  // When the ray hits nothing the crosshair keeps the colour of the last object it was on.
  if (!aim.hit || !crosshair || !aim.object) return;
  eng::Object& g = *aim.object;
  bool enemy = eng::root_tagged(g, tags::enemy_soldier) || g.compare_tag(tags::enemy);
  crosshair->color = enemy ? kOnTarget : kOffTarget;
}

void Gun::watch_scope_raise() {
  // once makes this a single event per raise. Setting zoom_temp_bool below is what lets drive_view
  // start to follow the slider.
  if (!zoom_pressed || once) return;
  eng::Animator* anim = animator();
  // A gun without a scope animation has nothing to wait for.
  bool raised = true;
  if (anim) {
    eng::AnimatorStateInfo s = anim->state_info();
    raised = s.is_name("state1") && s.normalized_time >= 1.f;
  }
  if (!raised) return;
  if (eng::prefs().get_int(keys::tut) == 2) world().send_to_tagged(tags::tutorial, "zoom_move_tut");
  once = true;
  zoom_temp_bool = true;
  zoom_pressed = false;
}

void Gun::run_cycle() {
  eng::ClipAnimation& a = *clips();
  float now = eng::Time::time();
  // One state is handled per frame. A bolt action goes from Shoot to kCoolingDown, back to kReady
  // after CooldownTime, and from there, with AmmoIn at 0, to kBoltCycle or, if Clip is empty too,
  // to kReloadRequested. Shoot accepts a shot only in kReady with AmmoIn above 0.
  switch (gunState) {
    case kReady:
      a.set_default_clip(ShootPose);
      a.cross_fade(ShootPose, 1.f);
      if (AmmoIn < 1) {
        if (Clip < 1) {
          gunState = kReloadRequested;
        } else {
          a.set_default_clip(BoltPose);
          a.cross_fade(BoltPose, 0.5f);
          gunState = kBoltCycle;
          if (Zooming && FPSmotor) {
            FPSmotor->CameraForceRotation({0.f, 0.f, 20.f});
            FPSmotor->Stun(0.2f);
          }
          play_sound(SoundBoltStart);
          // The round leaves the clip when the bolt starts, but AmmoIn is filled only when the
          // bolt is done, so no shot can leave in between.
          Clip -= 1;
        }
      }
      break;
    case kCoolingDown:
      if (now >= cooldowntime + CooldownTime) gunState = kReady;
      break;
    case kBoltCycle: {
      a.play();
      float t = a.normalized_time(BoltPose);
      // BoltTime is a share of the bolt clip and not seconds: 0.35 throws the case out about a
      // third of the way through. boltout keeps later frames from ejecting again until Shoot
      // clears it.
      if (t > BoltTime && !boltout) {
        eject_case();
        boltout = true;
        if (Zooming && FPSmotor) {
          FPSmotor->CameraForceRotation({0.f, 0.f, -5.f});
          FPSmotor->Stun(0.1f);
        }
      }
      if (t > kCycleDone) {
        gunState = kReady;
        show_buttons(true);
        AmmoIn = clip_size_bullets;
        bullet_fired();
        a.cross_fade(IdlePose);
        play_sound(SoundBoltEnd);
      }
      break;
    }
    case kReloadRequested:
      Zooming = !Zooming;
      if (!Zooming) {
        Zooming = true;
        Zoom();  // leaves the scope
      }
      if (is_rocket_launcher && AmmoPack <= 0 && !(rocket && rocket->active_self())) show_buttons(true);
      else show_buttons(false);
      // Spare ammo is needed even with InfinityAmmo, which only stops AmmoPack from being used up.
      // Without it the state stays here and Shoot keeps refusing.
      if (a.has_clip(ReloadPose) && AmmoPack > 0) {
        a.set_default_clip(ReloadPose);
        a.cross_fade(ReloadPose, 1.f);
        gunState = kReloading;
        Zooming = false;
        play_sound(SoundReloadStart);
      }
      break;
    case kReloading:
      if (a.has_clip(ReloadPose) && a.normalized_time(ReloadPose) >= kCycleDone) {
        gunState = kReady;
        if (InfinityAmmo) {
          Clip = ClipSize;
          // A semi-automatic has no bolt cycle to bring the buttons back, so it is done here. A
          // bolt action still has AmmoIn at 0 and works the bolt next.
          if (SemiAuto) show_buttons(true);
        } else {
          // Clip has to be set before AmmoPack shrinks. A pack of 90 with ClipSize 30 gives 30 and
          // leaves 60, and a pack of 20 gives 20 and leaves 0.
          Clip = std::min(AmmoPack, ClipSize);
          AmmoPack = AmmoPack < ClipSize ? 0 : AmmoPack - ClipSize;
          if (is_rocket_launcher) send_to_gui("update_rocket_value", eng::arg(AmmoPack));
        }
      }
      break;
    default:
      break;
  }
}

void Gun::drive_view() {
  if (FPSmotor) FPSmotor->Noise = Zooming;
  if (NormalCamera) {
    float fov = view_angle();
    if (!Zooming) {
      // Closes a tenth of the gap per frame, so from 20 towards 40 the angle goes to 22 and then
      // 23.8. The pace follows the frame rate.
      set_view_angle(fov + (fovTemp - fov) / 10.f);
    } else if (zoom_temp_bool && !ZoomFOVLists.empty()) {
      // IndexZoom may lie outside the list. The test for an empty list above matters, since
      // std::clamp is undefined when its upper bound is below its lower one.
      size_t i = static_cast<size_t>(std::clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1));
      set_view_angle(fov + (ZoomFOVLists[i] - fov) / 10.f);
      float t = value_radial_slider * 0.01f;
      // called remembers which side of the threshold the slider was on, so the messages mark a
      // crossing: slider 6 gives 0.06 and sets it, slider 4 gives 0.04 and clears it.
      if (t >= kFadeThreshold && !called) {
        world().send_to_tagged(tags::fade, "fade_in");
        called = true;
      } else if (t <= kFadeThreshold && called) {
        world().send_to_tagged(tags::fade, "fade_in");
        object().send_message_upwards("zoom_pressed");
        world().send_to_tagged(tags::player, "now_move");
        called = false;
      }
      // The slider has the last word on the scoped angle: at 50 with zoom_threshold 25 it is 40 -
      // 12.5 = 27.5 degrees.
      set_view_angle(kFullZoomOut - t * zoom_threshold);
      if (is_machine_gun || is_machine_gun_else) {
        eng::set_active(non_zoom_panel, false);
        eng::set_active(zoom_panel, true);
      } else if (HideGunWhileZooming) {
        // A rifle hides its weapon view while scoped: the scope overlay is what the player sees.
        eng::set_active(zoom_panel, true);
      }
    }
  }
  // The sound drops with slow motion but not below half pitch.
  if (audio_) audio_->pitch = std::max(eng::Time::time_scale(), 0.5f);
}

void Gun::fixed_update() {
  if (!FPSmotor || !Active) return;
  float step = eng::Time::fixed_delta_time();
  // s is half the speed. Above speed 4 the sway is wide and quick, below speed 2 it is narrow and
  // stands still.
  float s = std::clamp(0.5f * eng::length(FPSmotor->velocity()), 0.f, 10.f);
  float b = 0.1f, pace = 1.f;
  if (s > 2.f) {
    b = 0.2f;
    pace = 1.4f;
  } else if (s < 1.f) {
    b = 0.05f;
    // With pace 0 the sine is 0 and the cosine 1, so the weapon rests at a fixed 0.015 above
    // positionTemp.
    pace = 0.f;
  }
  float T = eng::Time::time();
  eng::Vec3 target = positionTemp + eng::Vec3(b * 0.2f * std::sin(5.f * pace * T), b * 0.3f * std::cos(10.f * pace * T), 0.f);
  object().set_local_position(eng::lerp(object().local_position(), target, 4.f * step));
  eng::Vec3 rest = eng::euler_angles(rotationTemp);
  eng::Vec3 lag{FPSmotor->rotationDif.x, FPSmotor->rotationDif.y, 7.f * FPSmotor->direction.x};
  // Built from the stored rest rotation and not the current one, so the lag cannot add up from
  // step to step.
  eng::Quat want = eng::euler(rest + lag);
  object().set_local_rotation(eng::slerp(object().local_rotation(), want, 3.f * step));
}

}  // namespace game
