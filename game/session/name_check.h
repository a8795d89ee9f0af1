#pragma once
// The level start's check of the components the game reaches by type name: a name that no
// registered component type carries would make its lookup silently find nothing.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The names among `names` that no registered component type carries; each is logged the first
// time this process finds it missing ("component type 'X' is referenced by name but not built").
std::vector<std::string> unregistered_component_names(std::span<const std::string_view> names);

// The same for every name the game reaches by (names.h, types::referenced_by_name).
std::vector<std::string> check_by_name_references();

}  // namespace game
