/*
 * Stateless helpers that act on the world passed in; a missing template, camera or point list ends
 * in a null result or no action.
 */
#include "game/vehicles/vehicle_effects.h"

#include "engine/render/render.h"
#include "game/enemies/class_of_trans.h"
#include "game/names.h"

namespace game::vehicle_fx {

eng::Object* spawn(eng::World& w, const std::shared_ptr<const eng::Template>& what, const eng::Vec3& at,
                   const eng::Quat& rotation, float lifetime) {
  if (!what) return nullptr;
  eng::Object& o = w.instantiate(*what, at, rotation);
  // A negative lifetime also keeps the object; with a positive one the returned pointer must not
  // be used after the removal.
  if (lifetime > 0) w.destroy(o, lifetime);
  return &o;
}

void play_cue(eng::World& w, std::string_view cue) {
  w.send_to_tagged(tags::interactive_sound, cue);
}

void shake_main_camera(eng::World& w) {
  if (eng::render::Camera* cam = eng::render::Camera::main(w))
    if (auto* shake = cam->object().get_component<eng::render::CameraShake>()) {
      // Off then on, so a shake still enabled from an earlier blast gets a fresh enable.
      shake->set_enabled(false);
      shake->set_enabled(true);
    }
}

class_of_trans* point_list(eng::World& w, std::string_view tag) {
  eng::Object* o = w.find_with_tag(tag);
  return o ? o->get_component<class_of_trans>() : nullptr;
}

void turn_towards(eng::Object& o, const eng::Vec3& towards, float t) {
  eng::Vec3 d = towards - o.position();
  if (eng::length(d) < 1e-5f) return;
  // The fraction is of the turn still left: repeated calls with 0.5 leave a half, then a quarter.
  o.set_rotation(eng::slerp(o.rotation(), eng::look_rotation(d), t));
}

}  // namespace game::vehicle_fx
