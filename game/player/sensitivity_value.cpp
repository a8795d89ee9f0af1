/*
 * Keeps three things in step: the stored sensitivity, the slider and the value MouseLook uses.
 * Slider changes are stored first, then set_value reads them back, so the limits also show on the
 * slider.
 */
#include "game/player/sensitivity_value.h"

#include "engine/platform/prefs_store.h"
#include "game/player/MouseLook.h"

namespace game {

ENGINE_REGISTER(sensitivity_value)

namespace {
constexpr const char* kKey = "sen_value";
constexpr const char* kListener = "sensitivity_value";
}  // namespace

void sensitivity_value::describe(eng::TypeBuilder<sensitivity_value>& t) {
  t.field("sen_slider", &sensitivity_value::sen_slider);
  t.op("set_value", &sensitivity_value::set_value);
  t.op("on_slider_change", &sensitivity_value::on_slider_change);
}

void sensitivity_value::set_value() {
  eng::PrefsStore& p = eng::prefs();
  float v = 0.5f;
  if (p.has_key(kKey)) v = p.get_float(kKey) * 0.5f;
  else p.set_float(kKey, 1.f);
  // Showing the value must not count as the player moving the slider.
  if (sen_slider) sen_slider->set_value_without_notify(v);
  // Undoes the halving, so MouseLook gets the stored value: 1.5 stored puts the slider at 0.75 and
  // gives 1.5 here.
  MouseLook::sensitivity = 2.f * v;
}

void sensitivity_value::on_slider_change() {
  float slider = sen_slider ? sen_slider->value() : 0.5f;
  // A slider at 0 is stored as 0.1, and set_value then moves it to 0.05.
  eng::prefs().set_float(kKey, std::clamp(2.f * slider, kMinimum, kMaximum));
  set_value();
}

void sensitivity_value::on_enable() {
  if (sen_slider) sen_slider->on_value_changed.add(kListener, [this](float) { on_slider_change(); });
  set_value();
}

void sensitivity_value::on_disable() {
  // Removal goes by the name used in on_enable, so switching the settings on and off does not pile
  // up listeners.
  if (sen_slider) sen_slider->on_value_changed.remove(std::string_view(kListener));
}

void sensitivity_value::start() { set_value(); }

}  // namespace game
