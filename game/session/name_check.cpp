/*
 * Looks component type names up in the engine's type registry and returns those it does not hold,
 * logging each of them once per process.
 */
#include "game/session/name_check.h"

#include <set>

#include "engine/core/core.h"
#include "game/names.h"

namespace game {

std::vector<std::string> unregistered_component_names(std::span<const std::string_view> names) {
  static std::set<std::string, std::less<>> logged;
  std::vector<std::string> missing;
  for (std::string_view n : names) {
    if (eng::TypeRegistry::instance().find(n)) continue;
    missing.emplace_back(n);
    // insert reports true only for a name new to the set, so a repeated miss is returned again but
    // not logged again.
    if (logged.insert(std::string(n)).second)
      eng::log::warn("component type '" + std::string(n) + "' is referenced by name but no such component is built");
  }
  return missing;
}

std::vector<std::string> check_by_name_references() { return unregistered_component_names(types::referenced_by_name); }

}  // namespace game
