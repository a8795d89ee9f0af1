/*
 * Loads the calls a scene file wires to widget events and runs them. Loading rejects malformed
 * entries at once, while an object passed as argument is looked up only after the whole document
 * is built. Running a call picks its argument, then goes to a named component's operation, to the
 * built-in set_active, or out as a message to the target object. A missing target, component or
 * operation is logged and the call dropped.
 */
#include "engine/ui/ui_event.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace eng::ui {

void UiCall::invoke(const Value& event_value) const {
  Object* o = target.get();
  if (!o) {
    log::error("interface call '" + op + "': its target no longer exists");
    return;
  }
  // The call's own argument wins over the event's value. An "arg" of null in the file leaves
  // has_arg false, so the event's value is passed then too.
  const Value& a = has_arg ? arg : event_value;
  if (!component.empty()) {
    Component* comp = o->find_component(component);
    if (!comp) {
      log::error("interface call '" + op + "': '" + o->path() + "' has no " + component);
      return;
    }
    const OpInfo* info = comp->type().find_op(op);
    if (!info) {
      log::error("interface call: " + component + " on '" + o->path() + "' has no operation '" + op + "'");
      return;
    }
    std::string why;
    if (!info->call(*comp, a, why))
      log::error("interface call '" + op + "' to " + component + " on '" + o->path() + "': " + why);
    return;
  }
  // Booleans from the file arrive as 1 or 0, so "arg": false hides the target. A value that is
  // neither int nor float, such as that of an event without arguments, shows it.
  if (op == "set_active") {
    bool on = true;
    if (const int* i = std::get_if<int>(&a)) on = *i != 0;
    else if (const float* f = std::get_if<float>(&a)) on = *f != 0;
    o->set_active(on);
    return;
  }
  o->send_message(op, a);
}

void read_field(const Json& j, UiCall& v, LoadContext& c) {
  if (!j.is_object()) c.fail("an interface call must be an object {\"target\", \"op\"}");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
      c.fail("unknown key '" + it.key() + "' in an interface call");
  auto t = j.find("target");
  auto op = j.find("op");
  if (t == j.end() || !t->is_string()) c.fail("an interface call needs a \"target\" object path");
  if (op == j.end() || !op->is_string() || op->get<std::string>().empty())
    c.fail("an interface call needs an \"op\" name");
  v.op = op->get<std::string>();
  v.component.clear();
  if (auto comp = j.find("component"); comp != j.end()) {
    if (!comp->is_string()) c.fail("'component' of an interface call must be a type name");
    v.component = comp->get<std::string>();
    if (!TypeRegistry::instance().find(v.component)) c.fail("unknown component type '" + v.component + "'");
  }
  v.has_arg = false;
  v.arg = Value{};
  if (auto a = j.find("arg"); a != j.end()) {
    // Integers are tested before numbers in general, since is_number() accepts both: 3 becomes an
    // int, 3.0 a float.
    v.has_arg = true;
    if (a->is_boolean()) v.arg = Value(a->get<bool>() ? 1 : 0);
    else if (a->is_number_integer()) v.arg = Value(a->get<int>());
    else if (a->is_number()) v.arg = Value(a->get<float>());
    else if (a->is_string()) v.arg = Value(a->get<std::string>());
    else if (a->is_null()) v.has_arg = false;
    else if (a->is_object() && a->size() == 1 && a->contains("object")) {
      // {"object": "path"}: a scene object handed to the operation (the button that was pressed,
      // the panel to go back to).
      const Json& p = (*a)["object"];
      if (!p.is_string()) c.fail("'arg' {\"object\": path} needs a path");
      std::string path = p.get<std::string>();
      // The location is taken now, for the error text of the deferred step. That step writes
      // through a reference to v, so the UiCall must stay at its address until it has run.
      std::string where = c.location();
      // Resolved once the whole document is built, like every object reference.
      c.defer([&v, &c, path, where] {
        Object* o = c.resolve(path);
        if (!o) throw LoadError(where + ": no object at path '" + path + "'");
        v.arg = Value(Ref<Object>(o));
      });
    } else c.fail("'arg' of an interface call must be a bool, a number, a string or {\"object\": path}");
  }
  eng::read_field(*t, v.target, c);
}

std::string field_text(const UiCall& v) {
  std::string s = v.target ? v.target->path() : std::string("null");
  if (!v.component.empty()) s += ":" + v.component;
  return s + "." + v.op;
}

}  // namespace eng::ui
