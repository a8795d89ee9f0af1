#pragma once
// A scene's ambience: ambient light, fog and sky. One per scene (the most recently enabled wins);
// level set-up code changes it at run time (sky material, ambient and fog colour, fog density,
// sky rotation).
#include "engine/core/core.h"
#include "engine/render/material.h"

namespace eng::render {

class RenderSettings : public Component {
  ENGINE_COMPONENT(RenderSettings)
 public:
  Color ambient_color{0.45f, 0.47f, 0.5f, 1.f};
  bool fog = false;
  Color fog_color{0.62f, 0.66f, 0.7f, 1.f};
  float fog_density = 0.01f;  // exponential squared
  // The sky: the gradient below, unless a sky material is set.
  Color sky_top{0.25f, 0.45f, 0.85f, 1.f};
  Color sky_horizon{0.75f, 0.82f, 0.9f, 1.f};
  Color sky_bottom{0.35f, 0.35f, 0.38f, 1.f};
  std::shared_ptr<const Material> sky;
  float sky_rotation = 0;  // degrees about the vertical axis

  SkyLook sky_look() const;

  // The settings in force in `w` (null: none in the scene, defaults apply).
  static RenderSettings* find(World& w);
  // The settings in force, creating an object "RenderSettings" with defaults when there are none.
  static RenderSettings& of(World& w);

  void on_enable() override;
  void on_disable() override;
  static void describe(TypeBuilder<RenderSettings>& t);
};

}  // namespace eng::render
