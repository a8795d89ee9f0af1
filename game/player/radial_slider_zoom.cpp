/*
 * Turns the vertical drag of one finger into a zoom value, shown on the arc and knob and sent to
 * the object tagged as the gun. A pointer press arms the slider through can_save_value;
 * late_update then claims a finger that has just touched down, follows its moves and releases it
 * when it lifts. The player is told to ignore that finger while it is held and may move again
 * after release.
 */
#include "game/player/radial_slider_zoom.h"

#include "engine/platform/input.h"
#include "game/player/Gun.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(radial_slider_zoom)

namespace {
// Below one pixel from the bottom edge there is no distance to measure a drag against.
constexpr float kSmallestReference = 1.f;
}  // namespace

void radial_slider_zoom::describe(eng::TypeBuilder<radial_slider_zoom>& t) {
  t.field("_bar", &radial_slider_zoom::_bar);
  t.field("button", &radial_slider_zoom::button);
  t.field("_value", &radial_slider_zoom::_value);
  t.field("player_obj", &radial_slider_zoom::player_obj);
  t.op("OnPointerDown", &radial_slider_zoom::OnPointerDown);
  t.op("value_change", &radial_slider_zoom::value_change);
  t.op("not_move_at_this_id", &radial_slider_zoom::not_move_at_this_id);
}

void radial_slider_zoom::start() {
  if (!player_obj) player_obj = world().find_with_tag(tags::player);
}

void radial_slider_zoom::send_to_player(const char* op, const eng::Value& arg) {
  if (player_obj) player_obj->send_message(op, arg);
}

void radial_slider_zoom::release() {
  can_save_value = false;
  slider_finger_id = -1;
  send_to_player("now_move");
}

void radial_slider_zoom::value_change(float value) {
  // Written as a negated range so that NaN is rejected too; 100 itself is also outside, and the
  // arc and knob then keep their last state.
  if (!(value >= 0.f && value < 100.f)) return;
  // A value of 50 fills 0.5 * 155 / 360, about 0.215 of the circle, and turns the knob by -77.5
  // degrees.
  float f = value / 100.f * kSweepDegrees / 360.f;
  if (_bar) _bar->fill_amount = f;
  if (button) button->object().set_local_euler_angles({0.f, 0.f, -360.f * f});
}

void radial_slider_zoom::late_update() {
  if (!can_save_value) return;
  const eng::Input& input = eng::Input::of(world());
  if (input.touch_count() == 0) {
    release();
    return;
  }
  for (const eng::Touch& t : input.touches()) {
    if (t.phase == eng::TouchPhase::Began && slider_finger_id == -1) {
      slider_finger_id = t.finger_id;
      if (!touch_start && t.position.y >= kSmallestReference) {
        // A first touch on the bottom edge gives nothing to measure from; the next touch does.
        start_pos_val = t.position.y;
        // Never cleared here, so later drags are measured from the same first height.
        touch_start = true;
      }
      send_to_player("do_not_move", eng::arg(t.finger_id));
    } else if (t.phase == eng::TouchPhase::Moved && t.finger_id == slider_finger_id) {
      final_change = start_pos_val - t.position.y;
      // With a start height of 400 and the finger now at 300, the value is 100 * 100 / 400 = 25.
      // The flag also guards the division, as start_pos_val is at least 1 once it is set.
      float v = touch_start ? 100.f * final_change / start_pos_val : 0.f;
      _value = v;
      value_change(v);
      world().send_to_tagged(tags::gun, "fov_radial_slider_value", eng::arg(v));
    } else if ((t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Cancelled) &&
               t.finger_id == slider_finger_id) {
      release();
    }
  }
}

}  // namespace game
