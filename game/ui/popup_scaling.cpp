/*
 * Grows a panel towards its final scale when it opens, then shows the objects chained to it. start
 * and on_enable both reset the state through restart, and update advances incrementStep, applies a
 * scale step and fires the sound point and the chain as their thresholds are passed. Progress runs
 * on `speed`, or on the length of the sound until the sound point, after which `speed` takes over.
 * The derived class only changes when the chain fires and where the effect appears.
 */
#include "game/ui/popup_scaling.h"

#include "engine/audio/audio_source.h"
#include "game/audio/GameManager1.h"

namespace game {

ENGINE_REGISTER(popup_scaling)
ENGINE_REGISTER(popup_scaling_disable)

void popup_scaling::describe(eng::TypeBuilder<popup_scaling>& t) {
  t.field("curve", &popup_scaling::curve);
  t.field("speed", &popup_scaling::speed);
  t.field("QuickSlideOnEnable", &popup_scaling::QuickSlideOnEnable);
  t.field("initial_scale_factor", &popup_scaling::initial_scale_factor);
  t.field("final_scale_factor", &popup_scaling::final_scale_factor);
  t.field("next_obj", &popup_scaling::next_obj);
  t.field("is_sound_depended", &popup_scaling::is_sound_depended);
  t.field("hit_sound", &popup_scaling::hit_sound);
  t.field("sound_end_effect", &popup_scaling::sound_end_effect);
  t.field("instantiate_x_pos", &popup_scaling::instantiate_x_pos);
  t.field("instantiate_y_pos", &popup_scaling::instantiate_y_pos);
  t.field("instantiate_z_pos", &popup_scaling::instantiate_z_pos);
}

void popup_scaling_disable::describe(eng::TypeBuilder<popup_scaling_disable>& t) { t.base<popup_scaling>(); }

// The chained objects are hidden even when QuickSlideOnEnable is off; only the scale, progress and
// sound reset depend on it.
void popup_scaling::restart() {
  for (auto& o : next_obj)
    if (o) o->set_active(false);
  if (!QuickSlideOnEnable) return;
  float s = initial_scale_factor;
  object().set_local_scale({s, s, s});
  incrementStep = 0.f;
  sound_paced_ = false;
  sound_point_done_ = false;
  // With the volume at zero the sound is neither played nor used for pacing, so the panel opens at
  // `speed` and at_sound_point does not run.
  if (is_sound_depended && hit_sound && GameManager1::sound_volume > 0) {
    if (auto* src = object().get_component<eng::AudioSource>()) src->play_one_shot(hit_sound);
    sound_length_ = hit_sound->length();
    sound_paced_ = sound_length_ > 0;
  }
}

void popup_scaling::start() {
  once = false;
  first_time = false;
  restart();
}

void popup_scaling::on_enable() {
  if (first_time) return;  // the first enable, before the first frame, does nothing
  restart();
  once = false;
}

// Each step covers a fraction of the gap that remains, not of the whole way: from 0.5 towards 1
// with a curve value of 0.2, the scale becomes 0.6. The growth therefore depends on the number of
// frames as well as on progress.
void popup_scaling::scale_step() {
  float target = final_scale_factor;
  eng::Vec3 now = object().local_scale();
  float f = curve.evaluate(incrementStep);
  eng::Vec3 next = now + (eng::Vec3{target, target, target} - now) * f;
  object().set_local_scale(next);
}

void popup_scaling::at_sound_point() {
  sound_point_done_ = true;
  sound_paced_ = false;
  if (!chains_half_way() && hit_sound)
    if (auto* src = object().get_component<eng::AudioSource>()) src->play_one_shot(hit_sound);
  if (sound_end_effect) {
    eng::Vec3 p = object().position();
    eng::Vec3 at = chains_half_way() ? eng::Vec3{instantiate_x_pos, instantiate_y_pos, instantiate_z_pos}
                                     : eng::Vec3{p.x, p.y, instantiate_z_pos};
    world().instantiate(*sound_end_effect, at, eng::Quat(1, 0, 0, 0));
  }
  if (chains_half_way()) once = true;  // a sound-paced closing pop-up chains nothing
}

void popup_scaling::update() {
  if (incrementStep >= 1.f) return;
  float dt = eng::Time::delta_time();
  // With time stopped delta_time adds nothing, so this fixed share alone carries the progress: 34
  // frames take it from 0 past 1.
  if (eng::Time::time_scale() <= 0.1f) {
    incrementStep += 0.03f;
    scale_step();
  }
  scale_step();
  // With a two-second sound at normal speed, progress reaches the 0.3 sound point after 0.6
  // seconds.
  if (sound_paced_) incrementStep += sound_length_ > 0 ? dt / sound_length_ : 0.f;
  else incrementStep += speed * dt;
  if (sound_paced_ && !sound_point_done_ && incrementStep >= 0.3f) at_sound_point();
  float chain_at = chains_half_way() ? 0.5f : 1.f;
  // `once` keeps the chain to a single firing per opening. The check must stay in the same update
  // that passes 1, because the next one returns at the top.
  if (!once && incrementStep >= chain_at) {
    once = true;
    for (auto& o : next_obj)
      if (o) o->set_active(true);
  }
}

}  // namespace game
