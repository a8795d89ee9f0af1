/*
 * Adds up vertical pointer movement into a clamped pitch each frame, and separately turns an
 * object once towards a tagged one.
 */
#include "game/player/camerarotate.h"

#include "engine/platform/input.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(camerarotate)
ENGINE_REGISTER(lookat)

void camerarotate::describe(eng::TypeBuilder<camerarotate>& t) {
  t.field("minimumY", &camerarotate::minimumY);
  t.field("maximumY", &camerarotate::maximumY);
  t.field("aimSens", &camerarotate::aimSens);
  t.field("normalSens", &camerarotate::normalSens);
  t.field("speed", &camerarotate::speed);
  t.field("smooth", &camerarotate::smooth);
  t.field("rotationY", &camerarotate::rotationY);
}

void camerarotate::update() {
  eng::Input& input = eng::Input::of(world());
  float sens = normalSens;
  if (input.get_button("Aim")) {
    sens = aimSens;
    eng::log::print("zooming");
  }
  rotationY += input.get_axis("Mouse Y") * sens * smooth * eng::Time::delta_time() * speed;
  // The running total itself is clamped, so pushing past a limit stores nothing and moving back
  // responds at once.
  rotationY = std::clamp(rotationY, minimumY, maximumY);
  eng::Vec3 angles = object().local_euler_angles();
  // A positive rotationY becomes a negative x angle; yaw is kept and roll is forced to 0.
  object().set_local_euler_angles({-rotationY, angles.y, 0.f});
}

void lookat::start() {
  // With both at the same position there is no direction to face.
  if (eng::Object* target = world().find_with_tag(tags::look))
    if (target->position() != object().position()) object().look_at(*target);
}

}  // namespace game
