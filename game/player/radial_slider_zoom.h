#pragma once
// The round scope slider. Once touched, the finger that touched it drives it: dragging down
// towards the bottom edge of the screen raises the magnification, as a share (0 to 100) of the way
// from the level's first touch point to the bottom edge. The value goes to the active rifle; the
// arc and the knob show it.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer.h"
#include "engine/ui/rect_transform.h"

namespace game {

class radial_slider_zoom : public eng::Component, public eng::ui::PointerDownHandler {
  ENGINE_COMPONENT(radial_slider_zoom)
 public:
  // The knob turns through at most this many degrees.
  static constexpr float kSweepDegrees = 155.f;

  eng::Ref<eng::ui::Image> _bar;
  eng::Ref<eng::ui::RectTransform> button;
  float _value = 0;
  bool can_save_value = false;
  int slider_finger_id = -1;
  float start_pos_val = 0;
  float final_change = 0;
  bool touch_start = false;
  eng::Ref<eng::Object> player_obj;

  void OnPointerDown() { can_save_value = true; }
  void on_pointer_down(const eng::ui::PointerEventData&) override { OnPointerDown(); }
  void value_change(float value);
  void not_move_at_this_id(int) {}

  void start() override;
  void late_update() override;
  static void describe(eng::TypeBuilder<radial_slider_zoom>& t);

 private:
  void release();
  void send_to_player(const char* op, const eng::Value& arg = {});
};

}  // namespace game
