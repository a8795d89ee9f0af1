#pragma once
// Small steps that every vehicle and explosive prop shares: effects created where something
// blew up, the blast cue, the camera shake, and the point lists the layouts carry.
#include <memory>
#include <string_view>

#include "engine/core/core.h"

namespace game {

class class_of_trans;

namespace vehicle_fx {

// Creates a copy of `what` at `at` (when set) and removes it after `lifetime` seconds (0 keeps it).
eng::Object* spawn(eng::World& w, const std::shared_ptr<const eng::Template>& what, const eng::Vec3& at,
                   const eng::Quat& rotation = eng::kIdentity, float lifetime = 0);
// Sends a cue to the level's sound-cue player when there is one.
void play_cue(eng::World& w, std::string_view cue);
// Plays one shake of the main camera.
void shake_main_camera(eng::World& w);
// The point list on the object carrying `tag`; null when the layout has none.
class_of_trans* point_list(eng::World& w, std::string_view tag);
// Turns `o` a fraction `t` of the way to face `towards`; nothing when it already stands there.
void turn_towards(eng::Object& o, const eng::Vec3& towards, float t);

}  // namespace vehicle_fx
}  // namespace game
