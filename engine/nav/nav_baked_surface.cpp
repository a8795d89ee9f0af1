/*
 * Puts surfaces baked ahead of time into the world's NavSystem as scene components awake. One
 * component clears the old surface and skips the load-time bake; the other reads, parses and loads
 * a file, so the clearing has to come first.
 */
#include "engine/nav/nav_baked_surface.h"

#include "engine/nav/nav_system.h"

namespace eng {

ENGINE_REGISTER(NavBakedScene)
ENGINE_REGISTER(NavBakedSurface)

void NavBakedScene::awake() {
  NavSystem& nav = NavSystem::of(world());
  nav.clear();
  nav.skip_bake_at_this_scene_load();
}

void NavBakedSurface::awake() {
  auto fail = [&](const std::string& why) {
    log::error("NavBakedSurface on '" + object().path() + "': " + file + ": " + why + "; no walkable surface");
  };
  std::string bytes;
  try {
    bytes = world().assets().read_bytes(file);
  } catch (const std::exception& e) {
    fail(e.what());
    return;
  }
  try {
    NavMeshData data =
        NavMeshData::from_bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), file);
    NavSystem& nav = NavSystem::of(world());
    // A refused load returns false instead of throwing, so it needs its own report.
    if (!nav.load(std::move(data))) {
      fail(nav.last_error().empty() ? "the tiles do not form a surface" : nav.last_error());
      return;
    }
    loaded_ = true;
  } catch (const std::exception& e) {
    fail(e.what());
  }
}

}  // namespace eng
