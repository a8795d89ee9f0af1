/*
 * Turns a scene's ambience fields into the sky description a frame draws with, and joins or leaves
 * the world's RenderSystem as the component is switched on or off. With A enabled and then B, B is
 * in force; disabling B brings A back.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_system.h"

namespace eng::render {

ENGINE_REGISTER(RenderSettings)

void RenderSettings::describe(TypeBuilder<RenderSettings>& t) {
  t.field("ambient_color", &RenderSettings::ambient_color);
  t.field("fog", &RenderSettings::fog);
  t.field("fog_color", &RenderSettings::fog_color);
  t.field("fog_density", &RenderSettings::fog_density);
  t.field("sky_top", &RenderSettings::sky_top);
  t.field("sky_horizon", &RenderSettings::sky_horizon);
  t.field("sky_bottom", &RenderSettings::sky_bottom);
  t.field("sky", &RenderSettings::sky);
  t.field("sky_rotation", &RenderSettings::sky_rotation);
}

SkyLook RenderSettings::sky_look() const {
  // A true sky material replaces the three gradient colours entirely.
  if (sky && sky->is_sky) return sky->sky;
  SkyLook l;
  l.top = sky_top;
  l.horizon = sky_horizon;
  l.bottom = sky_bottom;
  // A plain surface material as sky: its texture as the panorama, else its colour all round.
  if (sky) {
    if (sky->texture)
      l.texture = sky->texture;
    else
      l.top = l.horizon = l.bottom = sky->color;
  }
  return l;
}

RenderSettings* RenderSettings::find(World& w) { return RenderSystem::of(w).active_settings(); }

// A disabled settings component is not tracked, so it counts as none and a new object is made
// beside it.
RenderSettings& RenderSettings::of(World& w) {
  if (RenderSettings* s = find(w)) return *s;
  return *w.create("RenderSettings").add_component<RenderSettings>();
}

void RenderSettings::on_enable() { join_system<RenderSystem>(*this); }
void RenderSettings::on_disable() { leave_system<RenderSystem>(*this); }

}  // namespace eng::render
