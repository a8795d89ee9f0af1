/*
 * Exposes the sun's settings as named fields and ties its membership in the world's RenderSystem
 * to being enabled; main() returns that system's choice.
 */
#include "engine/render/light.h"

#include "engine/render/render_system.h"

namespace eng::render {

ENGINE_REGISTER(Light)

void Light::describe(TypeBuilder<Light>& t) {
  t.field("color", &Light::color);
  t.field("intensity", &Light::intensity);
  t.field("shadows", &Light::shadows);
}

Light* Light::main(World& w) { return RenderSystem::of(w).main_light(); }

void Light::on_enable() { join_system<RenderSystem>(*this); }
void Light::on_disable() { leave_system<RenderSystem>(*this); }

}  // namespace eng::render
