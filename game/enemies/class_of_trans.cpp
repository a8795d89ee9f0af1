/*
 * Gives bounds-checked access to scene-set lists of objects and picks the list that belongs to a
 * start point.
 */
#include "game/enemies/class_of_trans.h"

#include <string>

namespace game {

ENGINE_REGISTER(class_of_trans)
ENGINE_REGISTER(array_class_of_trans)

void class_of_trans::describe(eng::TypeBuilder<class_of_trans>& t) { t.field("trasn", &class_of_trans::trasn); }

eng::Object* class_of_trans::at(int i) const {
  if (i < 0 || i >= count()) return nullptr;
  return trasn[static_cast<size_t>(i)].get();
}

void array_class_of_trans::describe(eng::TypeBuilder<array_class_of_trans>& t) {
  t.field("class_of_trans_array", &array_class_of_trans::class_of_trans_array);
}

class_of_trans* list_for_start_point(const std::vector<eng::Ref<class_of_trans>>& lists, int spawn_id,
                                     const char* who) {
  if (lists.empty()) {
    eng::log::print(std::string(who) + ": no position lists for start point " + std::to_string(spawn_id));
    return nullptr;
  }
  int n = static_cast<int>(lists.size());
  // With 3 lists, ids 0 to 2 are used as they stand, while -1 or 3 is logged and becomes 0.
  if (spawn_id < 0 || spawn_id >= n) {
    eng::log::print(std::string(who) + ": start point " + std::to_string(spawn_id) +
                    " has no position list, using start point 0");
    spawn_id = 0;
  }
  // The chosen entry may itself be unset, so callers must test for null even when the vector is
  // not empty.
  return lists[static_cast<size_t>(spawn_id)].get();
}

}  // namespace game
