#include "game/fx/flash_glow.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace game {

ENGINE_REGISTER(flash_glow)

void flash_glow::describe(eng::TypeBuilder<flash_glow>& t) {
  t.field("glow", &flash_glow::glow);
  t.field("seconds", &flash_glow::seconds);
  t.field("reference_distance", &flash_glow::reference_distance);
}

float flash_glow::scale_at(float distance) const {
  if (reference_distance <= 0.f) return 1.f;
  return std::max(1.f, distance / reference_distance);
}

void flash_glow::on_enable() {
  if (!glow) return;
  float distance = 0.f;
  if (eng::render::Camera* cam = eng::render::Camera::main(world()))
    distance = eng::distance(cam->object().position(), object().position());
  // Left in the world, not under the muzzle: the muzzle may be hidden again before the next frame.
  eng::Object& g = world().instantiate(*glow, object().position(), object().rotation());
  g.set_local_scale(g.local_scale() * scale_at(distance));
  world().destroy(g, seconds);
}

}  // namespace game
