#pragma once
// Small lookups the player's components share: tagged objects, root tags, components known only by
// their type name (the enemies' and vehicles' code is reached by name so that neither side needs
// the other's headers), and showing optional scene objects.
#include <string_view>

#include "engine/core/core.h"

namespace game::player_links {

// True when the object's root carries the tag.
bool root_tagged(eng::Object& o, std::string_view tag);
// The component of that type name on the object or its nearest ancestor that has one.
eng::Component* component_up(eng::Object& o, std::string_view type_name);
// The component of that type name on the object or below it (hierarchy order, inactive too).
eng::Component* component_down(eng::Object& o, std::string_view type_name);
// Calls an operation of a component directly (not as a message to its whole object). False when
// the component has no such operation or the argument does not fit it.
bool call_op(eng::Component& c, std::string_view op, const eng::Value& arg = {});
// Sends a message to the object with that tag when there is one; false when there is none.
bool send_to_tagged(eng::World& w, std::string_view tag, std::string_view op, const eng::Value& arg = {},
                    eng::MessageOptions opt = eng::MessageOptions::RequireReceiver);
// Shows or hides an optional object.
void show(const eng::Ref<eng::Object>& o, bool shown);
// The object's position, or `fallback` when it is missing.
eng::Vec3 position_or(const eng::Ref<eng::Object>& o, const eng::Vec3& fallback);

}  // namespace game::player_links
