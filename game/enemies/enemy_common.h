#pragma once
// Small steps every enemy behaviour shares: walking and turning by hand, the level's cue player,
// the camera and the player, and reaching components of other areas by their registered name.
#include <string_view>

#include "engine/core/core.h"

namespace game::enemy_common {

// Soldiers stand upright: they turn about the vertical axis only, so a player high up on a tower
// or in a helicopter does not tip them over.
void face_flat(eng::Object& o, const eng::Vec3& target);
// Moves `o` toward `target` by at most `max_step`, landing exactly on it when close enough.
void step_toward(eng::Object& o, const eng::Vec3& target, float max_step);

// The object tagged "Player" and the main camera's object (the player when there is no camera).
eng::Object* player(eng::World& w);
eng::Object* main_camera(eng::World& w);

// Sends a cue to the level's sound-cue player; nothing when the level has none.
void play_cue(eng::World& w, std::string_view cue);

// Plays one camera shake on the main camera, when it carries a shake effect.
void shake_main_camera(eng::World& w);

// Calls an operation without argument on a component known only by its registered type name
// (behaviours of other areas that this one must not include). False when it has no such op.
bool call_op(eng::Component& c, std::string_view op, const eng::Value& arg = {});

// The transforms listed in an array-of-objects field of a component known only by name
// (for instance the player's aim points for boat gunners). Empty when there is no such field.
std::vector<eng::Object*> object_list_field(eng::World& w, const eng::Component& c, std::string_view field);

}  // namespace game::enemy_common
