/*
 * Measures the frame rate in windows of updateInterval and keeps a program-wide average. While
 * time runs, update gathers per-frame rates until timeleft is used up, then shows their mean if
 * the label is on, adds it to the static totals when finite and opens a new window. average reads
 * those totals without needing an instance.
 */
#include "game/session/HUDFPS.h"

#include <cmath>
#include <cstdio>

#include "engine/platform/device_info.h"

namespace game {

ENGINE_REGISTER(HUDFPS)

void HUDFPS::describe(eng::TypeBuilder<HUDFPS>& t) {
  t.field("updateInterval", &HUDFPS::updateInterval);
  t.field("label", &HUDFPS::label);
}

bool HUDFPS::average(float& out) {
  if (frame_counter <= 0) return false;
  double avg = frame_rates / frame_counter;
  if (!std::isfinite(avg)) return false;
  out = static_cast<float>(avg);
  return true;
}

eng::ui::Text* HUDFPS::text() const { return label ? label.get() : object().get_component<eng::ui::Text>(); }

void HUDFPS::start() {
  timeleft = updateInterval;
  show_label_ = eng::device::development_build();
  if (eng::ui::Text* t = text(); t && !show_label_) t->set_enabled(false);
}

void HUDFPS::update() {
  float scale = eng::Time::time_scale();
  if (scale <= 0) return;
  double dt = eng::Time::delta_time();
  timeleft -= dt;
  // With a scale of 0.5 and a delta of 0.01 this adds 50; sample is later the mean of such
  // per-frame rates.
  accum += scale / dt;  // a zero-length frame gives infinity, which the finite check drops
  frames += 1;
  if (timeleft > 0) return;
  double sample = accum / frames;
  if (eng::ui::Text* t = text(); t && show_label_) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f FPS", sample);
    t->text = buf;
    t->color = sample < 30 ? eng::Color(1.f, 0.92f, 0.016f, 1.f) : eng::Color(0.f, 1.f, 0.f, 1.f);
  }
  if (std::isfinite(sample)) {
    frame_rates += sample;
    frame_counter += 1;
  }
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
}

}  // namespace game
