/*
 * Converts the origin of a hit into a side relative to the viewer and relights the marker for that
 * side. hit_from chooses the viewer, the main camera or else this object, and side_of does the
 * geometry.
 */
#include "game/player/hit_direction_marker.h"

#include <cmath>

#include "engine/render/render.h"

namespace game {

ENGINE_REGISTER(hit_direction_marker)

void hit_direction_marker::describe(eng::TypeBuilder<hit_direction_marker>& t) {
  t.field("left", &hit_direction_marker::left);
  t.field("right", &hit_direction_marker::right);
  t.field("ahead", &hit_direction_marker::ahead);
  t.field("behind", &hit_direction_marker::behind);
  t.op("hit_from", &hit_direction_marker::hit_from);
}

hit_direction_marker::Side hit_direction_marker::side_of(const eng::Object& view, const eng::Vec3& origin) {
  eng::Vec3 d = view.inverse_transform_direction(origin - view.position());
  d.y = 0;
  if (eng::length(d) < 1e-4f) return kNone;
  // The larger horizontal component wins: a local offset of (3, 0, -2) is right, (1, 0, -2) is
  // behind, and a tie falls through to ahead or behind.
  if (std::abs(d.x) > std::abs(d.z)) return d.x > 0 ? kRight : kLeft;
  return d.z > 0 ? kAhead : kBehind;
}

void hit_direction_marker::hit_from(const eng::Vec3& origin) {
  eng::render::Camera* cam = eng::render::Camera::main(world());
  const eng::Object& view = cam ? cam->object() : object();
  const Side side = side_of(view, origin);
  last_side = side;
  // The order must match the Side values, which index this array; kNone is -1 and has to be ruled
  // out first.
  eng::Object* marks[] = {left.get(), right.get(), ahead.get(), behind.get()};
  if (side == kNone || !marks[side]) return;
  marks[side]->set_active(false);  // a new hit restarts the marker's time
  marks[side]->set_active(true);
}

}  // namespace game
