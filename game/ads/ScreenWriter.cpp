/*
 * Puts a debug line on an overlay when the ad layer exists and its debug flag is set, looking up
 * the overlay's holder object by name on each call.
 */
#include "game/ads/ScreenWriter.h"

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/ads/Advertisements.h"

namespace game::ads {

void ScreenWriter::Write(eng::World& w, std::string_view line) {
  Advertisements* ads = Advertisements::existing();
  if (!ads || !ads->debug) return;
  eng::ui::DebugOverlay* overlay = nullptr;
  if (eng::Object* holder = w.find("DebugMessagesHolder")) overlay = holder->get_component<eng::ui::DebugOverlay>();
  if (!overlay) {
    eng::Object& holder = w.create("DebugMessagesHolder");
    // Later calls find this holder by name, so it has to survive scene changes.
    w.keep_across_scenes(holder);
    overlay = holder.add_component<eng::ui::DebugOverlay>();
    overlay->write("DebugMessages instance created on DebugMessagesHolder");
  }
  overlay->write(line);
}

}  // namespace game::ads
