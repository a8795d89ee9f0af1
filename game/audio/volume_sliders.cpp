/*
 * Keeps a stored setting, a slider and a static level in GameManager1 equal for two volumes. The
 * store leads: apply reads it, seeding it when the key is absent, then sets the slider and
 * publishes the level. A slider change writes the store first and then runs the same apply.
 */
#include "game/audio/volume_sliders.h"

#include <algorithm>

#include "engine/platform/prefs_store.h"
#include "game/audio/GameManager1.h"

namespace game {

ENGINE_REGISTER(sound_value)
ENGINE_REGISTER(music_value)

namespace {
// A first showing before any menu has seeded the setting stores and shows the middle.
constexpr float kUnsetVolume = 0.5f;

template <class S>
void describe_slider(eng::TypeBuilder<S>& t) {
  t.field("sen_slider", static_cast<eng::Ref<eng::ui::Slider> S::*>(&S::sen_slider));
  t.op("on_slider_change", static_cast<void (S::*)()>(&S::on_slider_change));
}
}  // namespace

void sound_value::describe(eng::TypeBuilder<sound_value>& t) { describe_slider(t); }
void music_value::describe(eng::TypeBuilder<music_value>& t) { describe_slider(t); }

void sound_value::publish(float level) const { GameManager1::sound_volume = level; }
void music_value::publish(float level) const { GameManager1::music_volume = level; }

void volume_slider_base::apply() {
  eng::PrefsStore& p = eng::prefs();
  float level = kUnsetVolume;
  if (!p.has_key(stored_key())) p.set_float(stored_key(), kUnsetVolume);
  else level = p.get_float(stored_key());
  // Without the silent setter this write would raise the change event, and on_slider_change would
  // store and apply the level again.
  if (sen_slider) sen_slider->set_value_without_notify(level);
  publish(level);
}

void volume_slider_base::on_slider_change() {
  if (!sen_slider) return;
  float level = std::clamp(sen_slider->value(), 0.f, 1.f);
  eng::prefs().set_float(stored_key(), level);
  apply();
}

}  // namespace game
