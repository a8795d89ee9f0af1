#pragma once
// The sun: one directional light shining along its object's forward direction. When several are
// enabled the most recently enabled one lights the scene.
#include "engine/core/core.h"

namespace eng::render {

class Light : public Component {
  ENGINE_COMPONENT(Light)
 public:
  Color color{1.f, 0.96f, 0.9f, 1.f};
  float intensity = 1;
  bool shadows = false;  // kept for the scenes; this renderer draws no shadows

  Vec3 direction() const { return object().forward(); }
  // The light that lights `w`, or null.
  static Light* main(World& w);

  void on_enable() override;
  void on_disable() override;
  static void describe(TypeBuilder<Light>& t);
};

}  // namespace eng::render
