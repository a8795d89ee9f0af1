#pragma once
// Colliders moved by their transforms jump from pose to pose between steps; a bullet at 150 units
// per second covers 3 units a step and would hop over a trigger volume thinner than that. Each
// such move is swept from the pose of the last step to the new one, and every trigger volume the
// sweep crosses counts as entered. Internal to the physics module.
#include <vector>

class btCollisionWorld;
class btCollisionObject;
class btConvexShape;
class btTransform;

namespace eng {

class Collider;

// Appends the trigger colliders crossed by `shape` moving from `from` to `to` (the mover's own
// collision object is skipped).
void sweep_into_triggers(const btCollisionWorld& world, const btCollisionObject& mover, const btConvexShape& shape,
                         const btTransform& from, const btTransform& to, std::vector<Collider*>& crossed);

}  // namespace eng
