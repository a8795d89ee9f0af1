/*
 * Builds a route list by walking a tagged container depth first, and turns followers towards a
 * point.
 */
#include "game/vehicles/route_container.h"

namespace game::route {

namespace {
void append_descendants(eng::Object& o, std::vector<eng::Ref<eng::Object>>& out) {
  // A child is listed before its own children: A with child A1, then B, gives A, A1, B.
  for (eng::Object* c : o.children()) {
    out.emplace_back(c);
    append_descendants(*c, out);
  }
}
}  // namespace

std::vector<eng::Ref<eng::Object>> collect(eng::World& w, std::string_view tag) {
  std::vector<eng::Ref<eng::Object>> out;
  eng::Object* container = w.find_with_tag(tag);
  if (!container) return out;
  out.emplace_back(container);
  append_descendants(*container, out);
  return out;
}

void turn_toward(eng::Object& o, const eng::Vec3& target, float t) {
  eng::Vec3 d = target - o.position();
  // So short a vector gives no usable direction to normalize.
  if (eng::length(d) < 1e-5f) return;
  o.set_rotation(eng::slerp(o.rotation(), eng::look_rotation(eng::normalized(d)), t));
}

}  // namespace game::route
