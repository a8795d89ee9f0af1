#include "game/enemies/soldier_dress.h"

namespace game {

ENGINE_REGISTER(soldier_dress)

void soldier_dress::describe(eng::TypeBuilder<soldier_dress>& t) {
  t.field("uniform", &soldier_dress::uniform);
  t.field("trousers", &soldier_dress::trousers);
  t.field("vest", &soldier_dress::vest);
  t.field("helmet", &soldier_dress::helmet);
  t.field("boots", &soldier_dress::boots);
  t.field("skin", &soldier_dress::skin);
}

const soldier_dress* soldier_dress::for_soldier(const eng::Object& soldier) {
  // A soldier built with its layout is still staged (unseen by searches) when it wakes; its
  // layout is an ancestor then. Soldiers spawned later find the level's dress in the world.
  if (auto* own = soldier.get_component_in_parent<soldier_dress>()) return own;
  return soldier.world().find_object_of_type<soldier_dress>();
}

}  // namespace game
