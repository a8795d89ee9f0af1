/*
 * Carries the golden shot from creation to kill. awake() slows time, raises is_golden_bullet and
 * hides the zoom panel; start() derives the flight time from the camera clip; start_moving()
 * releases update(), which moves the bullet by a fraction growing from 0 to 1. Arrival leads to
 * finish() exactly once, with or without a kill. The flag outlives this object when there is a
 * camera, because the camera's return clears it.
 */
#include "game/player/golden_effect_controller.h"

#include <algorithm>

#include "engine/anim/anim.h"
#include "game/names.h"
#include "game/player/bullet_manager.h"

namespace game {

ENGINE_REGISTER(golden_effect_controller)
ENGINE_REGISTER(golden_bullet_setter)

namespace {
// A camera without its flight clip still gives the bullet a flight of this many scaled seconds.
constexpr float kFallbackFlight = 0.2f;
}  // namespace

void golden_effect_controller::describe(eng::TypeBuilder<golden_effect_controller>& t) {
  t.field("cam_object", &golden_effect_controller::cam_object);
  t.field("final_target", &golden_effect_controller::final_target);
  t.field("final_gb", &golden_effect_controller::final_gb);
  t.op("set_final_target", &golden_effect_controller::set_final_target);
  t.op("set_final_gb", &golden_effect_controller::set_final_gb);
  t.op("start_moving", &golden_effect_controller::start_moving);
  t.op("manipulate_final_effect", &golden_effect_controller::manipulate_final_effect);
}

// Stores the scale next to applying it, so that resume_time_scale() can bring it back after a
// pause. Changes made during the shot have to go through here to be remembered.
void golden_effect_controller::set_scale(float s) {
  eng::Time::set_time_scale(s);
  flight_time_scale = s;
}

void golden_effect_controller::awake() {
  for (eng::Object* s : world().find_all_with_tag(tags::enemy_soldier))
    s->send_message("golden_shot_stop_navmesh_agent", eng::MessageOptions::DontRequireReceiver);
  set_scale(kLaunchTimeScale);
  is_golden_bullet = true;
  if (eng::Object* panel = world().find_with_tag(tags::zoom_panel)) {
    zoom_panel = panel;
    panel->set_active(false);
  }
}

void golden_effect_controller::set_final_target(const eng::Vec3& p) {
  final_target = p;
  if (p != object().position()) object().look_at(p);
}

void golden_effect_controller::set_final_gb(eng::Object* o) {
  // A null leaves the earlier target in place.
  if (o) final_gb = o;
}

void golden_effect_controller::start() {
  world().send_to_tagged(tags::interactive_sound, cues::golden_shot);
  eng::ClipAnimation* clips = cam_object ? cam_object->get_component<eng::ClipAnimation>() : nullptr;
  const float length = clips ? clips->clip_length(kCamClip) : 0.f;
  // The clip's length is scaled down to a short flight: 2.9 seconds divided by 14.5 gives 0.2. A
  // missing or empty clip has length 0 and takes the fallback.
  time_of_lerper = length > 0 ? length / kClipToFlight : kFallbackFlight;
  if (clips && clips->has_clip(kCamClip)) {
    clips->play(kCamClip);
    clips->set_speed(kCamClip, kClipSpeed);
  }
  start_position = object().position();
}

void golden_effect_controller::start_moving() {
  start_movement = true;
  object().send_message("fade_out");
  set_scale(kLaunchTimeScale);
  if (cam_object)
    if (auto* clips = cam_object->get_component<eng::ClipAnimation>()) clips->cross_fade(kCamClip, 0.01f);
}

void golden_effect_controller::update() {
  // A time scale of 0 means paused. Going on would store that 0 through set_scale() and lose the
  // speed to resume at.
  if (finished_ || eng::Time::time_scale() <= 0 || !start_movement) return;
  const float dt = eng::Time::delta_time();
  // The lower bound avoids a division by zero. With a flight time of 0.2 and a step of 0.01 the
  // fraction grows by 0.05, so arrival takes about 20 frames.
  speed_lerper += dt / std::max(time_of_lerper, 1e-4f);
  // The scale falls by 0.5 per second of delta time, so a flight of 0.2 takes it from 0.5 to about
  // 0.4; reaching 0.1 would need 0.8.
  set_scale(eng::move_towards(eng::Time::time_scale(), kSlowestTimeScale, 0.5f * dt));
  object().set_position(eng::lerp(start_position, final_target, std::min(speed_lerper, 1.f)));
  if (speed_lerper < 1) return;
  if (final_gb && !final_gb->destroying()) manipulate_final_effect();
  else finish();  // the target left the field during the flight: no kill, but the shot ends
}

void golden_effect_controller::manipulate_final_effect() {
  // This is also registered as an operation, so a call from elsewhere after the end must not kill
  // or finish again.
  if (finished_) return;
  eng::Object* hit = final_gb.get();
  if (hit && !hit->destroying()) {
    eng::Object& root = hit->root();
    const bool soldier_root = root.compare_tag(tags::enemy_soldier);
    if (hit->compare_tag(tags::enemy_soldier) || hit->compare_tag(tags::body) || soldier_root) {
      bullet_damage_capacity = eng::Instance<bullet_manager>()->bullet_damage_capacity;
      eng::Component* damage = root.find_component_in_children(types::enemy_damage);
      // The hit may be a limb, so the damage goes to the enemy_damage component found under the
      // root. If there is none, or the hit object alone carries the soldier tag, the hit object
      // gets the message itself.
      if ((hit->compare_tag(tags::body) || soldier_root) && damage) damage->call("damage_is", eng::arg(kKillDamage));
      else hit->send_message("damage_is", eng::arg(kKillDamage));
    }
    if (eng::Animator* a = eng::Animator::find_in(root, true)) a->speed = 1;
  }
  finish();
}

void golden_effect_controller::finish() {
  // Set first, so neither update() nor another call can repeat the ending.
  finished_ = true;
  set_scale(1.f);
  object().send_message("play_hit_sound");
  if (cam_object) {
    // The camera must leave the bullet before the bullet is destroyed below, or it would be
    // removed along with it and never fly back.
    cam_object->set_parent(nullptr, true);
    if (auto* clips = cam_object->get_component<eng::ClipAnimation>()) clips->stop();
    cam_object->send_message("start_backing", eng::arg(&object()));
  } else {
    is_golden_bullet = false;  // no camera to fly back: the shot is over here
  }
  if (zoom_panel) zoom_panel->set_active(true);
  world().destroy(object());
}

}  // namespace game
