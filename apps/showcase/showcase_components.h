#pragma once
// Small components of the engine showcase scene: they exist to show the engine's facilities
// answering a player (a slider driving a radial gauge, a drag turning the view).
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace showcase {

// Mirrors a 0..1 level into a radial gauge and a label ("Gauge 40%").
class showcase_gauge : public eng::Component {
  ENGINE_COMPONENT(showcase_gauge)
 public:
  eng::Ref<eng::ui::Image> gauge;
  eng::Ref<eng::ui::Text> label;
  void set_level(float v);
  static void describe(eng::TypeBuilder<showcase_gauge>& t);
};

// Turns its object (the camera) by finger drags that no widget took; reports each finished drag
// in the log so a window test can see the drag arrive.
class showcase_drag_look : public eng::Component {
  ENGINE_COMPONENT(showcase_drag_look)
 public:
  float degrees_per_pixel = 0.1f;
  eng::Ref<eng::ui::Text> label;
  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<showcase_drag_look>& t);

 private:
  float yaw_ = 0, pitch_ = 0;
  bool dragging_ = false;
};

}  // namespace showcase
