#pragma once
// Widget events (a button's click, a slider's change, a list's drag-begin) with two kinds of
// listener:
//   - calls wired in the scene file, kept with the widget and run first, in file order:
//       "on_click": [ { "target": "Canvas/pause_panel", "op": "set_active", "arg": true },
//                     { "target": "/ingamegui", "component": "InGameGUI", "op": "paused_btn_pressed" } ]
//     Without "component" the op goes to the target object as a named message (every component
//     that has it answers; an unanswered message is logged). With "component" it is called on that
//     component directly, which also reaches objects that are hidden. "set_active" (with a bool)
//     shows or hides the target itself. Without "arg", the event's own value (a slider's new value)
//     is passed along. An "arg" of {"object": "path"} hands that scene object to the operation.
//   - listeners added by code, run next, in the order added:
//       auto id = button->on_click.add([&] { ... });
//       button->on_click.add("fire", [&] { ... });   // a keyed listener replaces one with that key
//       button->on_click.remove(id); button->on_click.remove("fire"); button->on_click.clear();
// Listeners may add and remove listeners while the event runs: a removed one is not called any
// more, an added one first runs at the next invoke.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace eng {
class Object;
}

namespace eng::ui {

using ListenerId = uint64_t;

// One call wired in a scene file.
struct UiCall {
  Ref<Object> target;
  std::string component;  // empty: a named message to the object
  std::string op;
  Value arg;              // monostate: pass the event's value, if it has one
  bool has_arg = false;

  void invoke(const Value& event_value) const;
};

void read_field(const Json& j, UiCall& v, LoadContext& c);
std::string field_text(const UiCall& v);

template <class T>
Value event_value(const T& v) {
  if constexpr (std::is_same_v<T, bool>) return Value(v ? 1 : 0);
  else if constexpr (std::is_integral_v<T>) return Value(static_cast<int>(v));
  else if constexpr (std::is_floating_point_v<T>) return Value(static_cast<float>(v));
  else if constexpr (std::is_convertible_v<T, std::string>) return Value(std::string(v));
  else return Value{};
}

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  std::vector<UiCall> calls;  // from the scene file

  ListenerId add(Fn fn) { return add_keyed({}, std::move(fn)); }
  ListenerId add(std::string key, Fn fn) {
    remove(std::string_view(key));
    return add_keyed(std::move(key), std::move(fn));
  }
  bool remove(ListenerId id) {
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (listeners_[i]->id == id) {
        listeners_[i]->removed = true;
        listeners_.erase(listeners_.begin() + static_cast<long>(i));
        return true;
      }
    return false;
  }
  bool remove(std::string_view key) {
    for (size_t i = 0; i < listeners_.size(); ++i)
      if (!listeners_[i]->key.empty() && listeners_[i]->key == key) {
        listeners_[i]->removed = true;
        listeners_.erase(listeners_.begin() + static_cast<long>(i));
        return true;
      }
    return false;
  }
  // Removes the listeners added by code; the scene's calls stay.
  void clear() {
    for (auto& l : listeners_) l->removed = true;
    listeners_.clear();
  }
  size_t listener_count() const { return listeners_.size(); }

  void invoke(Args... args) {
    if (!calls.empty()) {
      Value v;
      if constexpr (sizeof...(Args) == 1) v = (event_value(args), ...);
      std::vector<UiCall> snapshot = calls;
      for (const UiCall& c : snapshot) c.invoke(v);
    }
    std::vector<std::shared_ptr<Listener>> snapshot = listeners_;
    for (auto& l : snapshot)
      if (!l->removed) l->fn(args...);
  }

 private:
  struct Listener {
    ListenerId id;
    std::string key;
    Fn fn;
    bool removed = false;
  };
  ListenerId add_keyed(std::string key, Fn fn) {
    auto l = std::make_shared<Listener>(Listener{++next_id_, std::move(key), std::move(fn)});
    listeners_.push_back(l);
    return l->id;
  }
  std::vector<std::shared_ptr<Listener>> listeners_;
  ListenerId next_id_ = 0;
};

// Scene files give an event as its list of calls.
template <class... Args>
void read_field(const Json& j, UiEvent<Args...>& v, LoadContext& c) {
  eng::read_field(j, v.calls, c);
}
template <class... Args>
std::string field_text(const UiEvent<Args...>& v) {
  return eng::field_text(v.calls);
}

}  // namespace eng::ui
