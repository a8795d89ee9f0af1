/*
 * Builds a JSON snapshot from the world's scene, clock, input and UI. Buttons pass through a chain
 * of filters, and those left are listed with a point to touch.
 */
#include "apps/page_report.h"

#include <nlohmann/json.hpp>

#include "engine/core/core.h"
#include "engine/platform/input.h"
#include "engine/ui/ui.h"

namespace sniper_app {

std::string page_report(eng::World& world, long long frames) {
  nlohmann::json report;
  report["scene"] = world.active_scene();
  report["frames"] = frames;
  report["game_seconds"] = world.time().time;
  const eng::Input& in = eng::Input::of(world);
  report["screen"] = {in.screen_width(), in.screen_height()};
  report["touches"] = in.touch_count();
  // Characters drawn as a missing-glyph box so far (no packed font has them).
  if (auto* ui = world.system<eng::ui::UiSystem>()) report["missing_glyphs"] = ui->fonts().missing_glyphs().size();
  nlohmann::json buttons = nlohmann::json::array();
  for (auto* b : world.find_objects_of_type<eng::ui::Button>()) {
    // A button must itself be enabled and interactable, and its object active along with its
    // parents.
    if (!b->interactable || !b->enabled() || !b->object().active_in_hierarchy()) continue;
    auto* rt = b->object().get_component<eng::ui::RectTransform>();
    if (!rt) continue;
    const eng::ui::Rect r = rt->screen_rect();
    // An empty rectangle has no area to touch.
    if (r.empty()) continue;
    const eng::Vec2 c = r.center();
    buttons.push_back({{"name", b->object().name()}, {"path", b->object().path()}, {"x", c.x}, {"y", c.y}});
  }
  report["buttons"] = std::move(buttons);
  return report.dump();
}

}  // namespace sniper_app
