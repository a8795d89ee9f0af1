#pragma once
// Route lists of the waypoint followers: a container object found by tag whose descendants are
// the waypoints. The list is the container itself followed by its descendants in scene order, so
// entry 0 is never a target.
#include <string_view>
#include <vector>

#include "engine/core/core.h"

namespace game::route {

// The container's route list, or empty when no object carries `tag`.
std::vector<eng::Ref<eng::Object>> collect(eng::World& w, std::string_view tag);

// Number of real waypoints (entries other than the container) in a route list.
inline int waypoint_count(const std::vector<eng::Ref<eng::Object>>& list) {
  return list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

// Turns `o` toward `target` by slerp with factor `t`; a target on top of `o` leaves it as it is.
void turn_toward(eng::Object& o, const eng::Vec3& target, float t);

}  // namespace game::route
