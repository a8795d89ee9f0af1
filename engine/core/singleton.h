#pragma once
// Singletons: Instance<T>() is the single T in the loaded scenes. Exactly one: that one, and its
// object takes the type's name. More than one: an error is logged, all their objects are destroyed
// and it goes on as with none. None: a new object named after the type is created with a T and
// kept across scene loads. The answer is remembered until that component is gone.
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

template <class T>
T* Instance() {
  World& w = World::current();
  if (Component* c = w.singleton_slot(std::type_index(typeid(T)))) return static_cast<T*>(c);
  std::vector<T*> found = w.find_objects_of_type<T>(true);
  T* chosen = nullptr;
  const std::string& name = T::static_type().name;
  if (found.size() == 1) {
    chosen = found.front();
    chosen->object().set_name(name);
  } else {
    if (found.size() > 1) {
      log::print("You have more than one " + name + " in the scene. You only need 1, it's a singleton!");
      for (T* t : found) w.destroy(t->object());
    }
    Object& o = w.create(name);
    w.keep_across_scenes(o);
    chosen = o.add_component<T>();
  }
  w.set_singleton_slot(std::type_index(typeid(T)), chosen);
  return chosen;
}

}  // namespace eng
