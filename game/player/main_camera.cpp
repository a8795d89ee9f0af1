/*
 * Looks up the tagged main camera anew on each call, then either restarts its shake component or
 * passes it a sound cue; without such a camera both calls do nothing.
 */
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

void play_interface_sound(eng::World& w, std::string_view cue) {
  if (eng::Object* cam = w.find_with_tag(tags::main_camera)) cam->send_message(cue, eng::MessageOptions::DontRequireReceiver);
}

}  // namespace game
