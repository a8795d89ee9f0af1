/*
 * Switches scenes on restart and on going home, offering the job to the loading object first and
 * loading directly when there is none or the message is not taken.
 */
#include "game/ui/level_exit.h"

namespace game {

namespace {
constexpr const char* kMainMenuScene = "main_menu";
constexpr const char* kLevelScene = "assult_scene";

bool scene_exists(eng::World& w, const char* name) { return w.assets().exists(std::string("scenes/") + name); }
}  // namespace

void restart_level(eng::World& w, const eng::Ref<eng::Object>& loading_obj) {
  // The message carries no scene name; loading_text answers it by loading the active scene again.
  if (loading_obj && loading_obj->send_message("start_loading_loaded", eng::MessageOptions::DontRequireReceiver)) return;
  w.reload_scene();
}

void leave_to_main_menu(eng::World& w, const eng::Ref<eng::Object>& loading_obj) {
  if (scene_exists(w, kMainMenuScene)) {
    if (loading_obj &&
        loading_obj->send_message("start_loading", eng::arg(kMainMenuScene), eng::MessageOptions::DontRequireReceiver))
      return;
    w.load_scene(kMainMenuScene);
    return;
  }
  if (scene_exists(w, kLevelScene)) w.load_scene(kLevelScene);
  else w.reload_scene();
}

}  // namespace game
