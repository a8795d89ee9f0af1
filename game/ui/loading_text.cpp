/*
 * Loads a scene behind a progress panel and releases it after a short hold. start_loading opens
 * the panel and starts a routine that, once per frame, reads the load's progress and updates marks
 * and percentage. `loaded` ties the parts together: on_enable clears it, the routine sets it on
 * release, and the dots stop changing once it is set.
 */
#include "game/ui/loading_text.h"

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(loading_text)

namespace {
// The load waits at 0.9 until it is released; a float progress may land a hair below it.
constexpr float kHeldProgress = 0.9f - 1e-4f;
}  // namespace

void loading_text::describe(eng::TypeBuilder<loading_text>& t) {
  t.field("blips", &loading_text::blips);
  t.field("loading_string", &loading_text::loading_string);
  t.field("objs", &loading_text::objs);
  t.field("percentage_loaded", &loading_text::percentage_loaded);
  t.op("start_loading", &loading_text::start_loading);
  t.op("start_loading_loaded", &loading_text::start_loading_loaded);
  t.op("onlick_next_pressed", &loading_text::onlick_next_pressed);
}

std::string loading_percent_label(float p) {
  // Progress is scaled so that 0.9 counts as the whole way: 0.45 gives "50%", and anything from
  // 0.9 up gives "100%".
  float f = std::clamp(p / 0.9f, 0.f, 1.f);
  return std::to_string(static_cast<int>(std::floor(f * 100.f))) + "%";
}

std::string loading_dots(int changer, bool loaded) {
  if (loaded) return "...";
  // The second remainder keeps negative values in range: -1 becomes 2 and gives two dots.
  switch (((changer % 3) + 3) % 3) {
    case 1: return ".";
    case 2: return "..";
    default: return "...";
  }
}

void loading_text::on_enable() {
  loaded = false;
  for (auto& o : objs)
    if (o) o->set_active(false);
}

void loading_text::update() {
  // The dots advance on every eighth update, counted in frames and not in seconds.
  if (++looper > 7) {
    looper = 0;
    ++changer;
    if (loading_string) loading_string->text = loading_dots(changer, loaded);
  }
}

void loading_text::start_loading(const std::string& scene_name) {
  // Opening the panel first lets on_enable clear `loaded`, without which the routine's loop would
  // end at once after an earlier load.
  object().set_active(true);
  start_routine(load_routine(scene_name));
}

void loading_text::start_loading_loaded() { start_loading(world().active_scene()); }

void loading_text::show_progress(float p) {
  auto mark = [&](size_t i) {
    if (i < blips.size() && blips[i]) blips[i]->set_active(true);
  };
  // Marks light in pairs and are not switched off here: 0.35 lights marks 0 to 3. The seventh is
  // kept for the release.
  if (p >= 0.1f) mark(0), mark(1);
  if (p >= 0.3f) mark(2), mark(3);
  if (p >= 0.5f) mark(4), mark(5);
}

// The name is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the first wait.
eng::Routine loading_text::load_routine(std::string scene_name) {
  co_await eng::NextFrame{};
  load_ = world().load_scene_async(scene_name);
  // Holds the finished scene back until the "99%" frames have passed.
  load_->allow_activation = false;
  counter = 0;
  while (!loaded) {
    if (load_->failed()) {
      eng::log::error("loading screen: cannot load scene '" + scene_name + "': " + load_->error());
      load_.reset();
      object().set_active(false);  // back to the screen the player was on
      co_return;
    }
    if (load_->done()) break;
    float p = load_->progress();
    show_progress(p);
    // Waits for at least 0.9: the held load may report a progress a hair off 0.9 exactly.
    if (p < kHeldProgress) {
      if (percentage_loaded) percentage_loaded->text = loading_percent_label(p);
    } else if (counter < kHoldFrames) {
      ++counter;
      if (percentage_loaded) percentage_loaded->text = "99%";
    } else {
      loaded = true;
      if (blips.size() > 6 && blips[6]) blips[6]->set_active(true);
      if (percentage_loaded) percentage_loaded->text = "100%";
      load_->allow_activation = true;
      break;
    }
    co_await eng::NextFrame{};
  }
}

}  // namespace game
