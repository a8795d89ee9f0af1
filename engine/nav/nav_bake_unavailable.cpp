// Baking in a build without Recast (the browser build): surfaces come baked with the content
// (NavBakedSurface, .nav files) and load through the page's navigation module; a scene that asks
// for a bake at load gets no surface, and its agents wait where they stand.
#include "engine/nav/nav_bake.h"

namespace eng {

std::string nav_settings_problem(const NavBakeSettings&) { return {}; }

NavBakeResult bake_nav_mesh(const NavBuildInput&, const NavBakeSettings&) {
  NavBakeResult r;
  r.error = "this build bakes no walkable surface; the level's surface must be baked with the content";
  return r;
}

}  // namespace eng
