/*
 * Helpers that search an object's ancestors or descendants for a component by type name, call
 * operations by name, and act on objects that may be absent. A missing object or component gives
 * null, false, a fallback or no action.
 */
#include "game/player/player_links.h"

namespace game::player_links {

bool root_tagged(eng::Object& o, std::string_view tag) { return o.root().compare_tag(tag); }

eng::Component* component_up(eng::Object& o, std::string_view type_name) {
  for (eng::Object* p = &o; p; p = p->parent())
    if (eng::Component* c = p->find_component(type_name)) return c;
  return nullptr;
}

eng::Component* component_down(eng::Object& o, std::string_view type_name) {
  eng::Component* found = nullptr;
  o.visit([&](eng::Object& x) {
    // The visit goes on after a match, so the test keeps the first component found from being
    // overwritten.
    if (!found) found = x.find_component(type_name);
  });
  return found;
}

bool call_op(eng::Component& c, std::string_view op, const eng::Value& arg) {
  const eng::OpInfo* info = c.type().find_op(op);
  // An unknown operation fails silently, while a call that is refused below is logged with its
  // reason.
  if (!info) return false;
  std::string why;
  if (info->call(c, arg, why)) return true;
  eng::log::error("call '" + std::string(op) + "' on " + c.type().name + ": " + why);
  return false;
}

bool send_to_tagged(eng::World& w, std::string_view tag, std::string_view op, const eng::Value& arg,
                    eng::MessageOptions opt) {
  eng::Object* o = w.find_with_tag(tag);
  if (!o) return false;
  o->send_message(op, arg, opt);
  // True means only that a tagged object was found, not that anything on it handled the message.
  return true;
}

void show(const eng::Ref<eng::Object>& o, bool shown) {
  if (o) o->set_active(shown);
}

eng::Vec3 position_or(const eng::Ref<eng::Object>& o, const eng::Vec3& fallback) {
  return o ? o->position() : fallback;
}

}  // namespace game::player_links
