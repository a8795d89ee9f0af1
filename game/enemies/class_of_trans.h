#pragma once
// Ordered lists of scene transforms: one list (`class_of_trans`, also the vehicle start and end
// lists of a level) and a list of such lists (`array_class_of_trans`, the patrol and attack lists
// by start point). Set in the scene and only read.
#include <vector>

#include "engine/core/core.h"

namespace game {

class class_of_trans : public eng::Component {
  ENGINE_COMPONENT(class_of_trans)
 public:
  std::vector<eng::Ref<eng::Object>> trasn;

  int count() const { return static_cast<int>(trasn.size()); }
  // The entry at `i`, null when out of range or gone.
  eng::Object* at(int i) const;

  static void describe(eng::TypeBuilder<class_of_trans>& t);
};

class array_class_of_trans : public eng::Component {
  ENGINE_COMPONENT(array_class_of_trans)
 public:
  std::vector<eng::Ref<class_of_trans>> class_of_trans_array;

  static void describe(eng::TypeBuilder<array_class_of_trans>& t);
};

// The list a soldier of start point `spawn_id` uses. A soldier that was never told its start point
// (still -1) or got one beyond the lists is logged and takes the first list, so that it still
// patrols and fights instead of reading outside the table. Null when there are no lists at all.
class_of_trans* list_for_start_point(const std::vector<eng::Ref<class_of_trans>>& lists, int spawn_id,
                                     const char* who);

}  // namespace game
