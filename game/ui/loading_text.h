#pragma once
// The loading panel every scene change inside the game goes through (home, restart, next level,
// the start of a level or of the weapon trial). It loads the next scene in the background, shows
// its progress as a percentage, animated dots and a row of seven marks, holds "99%" for 15 frames
// once the load waits to be released, and then lets the new scene appear.
//
// A scene that cannot be loaded (missing or damaged file) is logged with the file and the field
// the loader names; the panel closes again and the game stays on the screen it was on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class loading_text : public eng::Component {
  ENGINE_COMPONENT(loading_text)
 public:
  static constexpr int kHoldFrames = 15;  // frames at "99%" before the scene is released

  std::vector<eng::Ref<eng::Object>> blips;  // the seven progress marks
  eng::Ref<eng::ui::Text> loading_string;    // the dots
  std::vector<eng::Ref<eng::Object>> objs;   // hidden when the panel opens
  eng::Ref<eng::ui::Text> percentage_loaded;
  int changer = 0, looper = 0;
  bool loaded = false;
  int counter = 0;

  void on_enable() override;
  void update() override;

  void start_loading(const std::string& scene_name);
  void start_loading_loaded();  // reloads the active scene
  void onlick_next_pressed() {}

  // The load under way (null before one starts); for the bot and the benchmarks.
  const std::shared_ptr<eng::SceneLoad>& current_load() const { return load_; }

  static void describe(eng::TypeBuilder<loading_text>& t);

 private:
  eng::Routine load_routine(std::string scene_name);
  void show_progress(float p);
  std::shared_ptr<eng::SceneLoad> load_;
};

// The label for a load progress p (0 to 0.9 while loading): the whole percentage of the way to 0.9.
std::string loading_percent_label(float p);
// The dots of the animation for a value of `changer`.
std::string loading_dots(int changer, bool loaded);

}  // namespace game
