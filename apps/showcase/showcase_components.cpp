/*
 * Two scene components that turn input into visible changes. The gauge writes a level to an image
 * and a text; the drag look gathers finger movement into angles kept between frames, which start
 * must first read from the object.
 */
#include "apps/showcase/showcase_components.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/platform/input.h"
#include "engine/ui/ui_system.h"

namespace showcase {

void showcase_gauge::set_level(float v) {
  // Out-of-range levels stop at the ends: 1.7 fills the gauge and reads 100%.
  v = std::clamp(v, 0.f, 1.f);
  if (auto* g = gauge.get()) g->fill_amount = v;
  if (auto* l = label.get()) l->text = "Gauge " + std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
}

void showcase_gauge::describe(eng::TypeBuilder<showcase_gauge>& t) {
  t.field("gauge", &showcase_gauge::gauge);
  t.field("label", &showcase_gauge::label);
  t.op("set_level", &showcase_gauge::set_level);
}
ENGINE_REGISTER(showcase_gauge)

void showcase_drag_look::start() {
  eng::Vec3 e = object().local_euler_angles();
  yaw_ = e.y;
  // Brings the angle into a signed range, 350 becoming -10, so that the clamp at 60 either way in
  // update works.
  pitch_ = e.x > 180 ? e.x - 360 : e.x;
}

void showcase_drag_look::update() {
  auto& input = eng::Input::of(world());
  auto& ui = eng::ui::UiSystem::of(world());
  for (const eng::Touch& t : input.touches()) {
    if (ui.finger_on_ui(t.finger_id)) continue;
    if (t.phase == eng::TouchPhase::Moved) {
      dragging_ = true;
      yaw_ += t.delta_position.x * degrees_per_pixel;
      pitch_ = std::clamp(pitch_ - t.delta_position.y * degrees_per_pixel, -60.f, 60.f);
      object().set_local_euler_angles({pitch_, yaw_, 0});
    } else if ((t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Cancelled) && dragging_) {
      dragging_ = false;
      char line[96];
      std::snprintf(line, sizeof line, "showcase: view turned to yaw %.1f pitch %.1f", yaw_, pitch_);
      eng::log::print(line);
      // Skips the ten characters of "showcase: ", so the label starts at "view".
      if (auto* l = label.get()) l->text = line + 10;
    }
  }
}

void showcase_drag_look::describe(eng::TypeBuilder<showcase_drag_look>& t) {
  t.field("degrees_per_pixel", &showcase_drag_look::degrees_per_pixel);
  t.field("label", &showcase_drag_look::label);
}
ENGINE_REGISTER(showcase_drag_look)

}  // namespace showcase
