#include "game/player/main_camera.h"

#include "engine/render/camera_shake.h"
#include "game/names.h"

namespace game {

void shake_main_camera(eng::World& w) {
  eng::Object* cam = w.find_with_tag(tags::main_camera);
  if (!cam) return;
  if (auto* shake = cam->get_component<eng::render::CameraShake>()) {
    if (shake->enabled()) shake->set_enabled(false);
    shake->set_enabled(true);
  }
}

}  // namespace game
