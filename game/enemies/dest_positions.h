#pragma once
// The firing registry (on the object tagged "dest_pos"; "dest_pos_active" uses only its lists):
// spots from which alarmed soldiers shoot, handed out under reservation, plus the per-start-point
// attack lists. `target_properties` marks what kind of spot a firing position is.
#include <vector>

#include "engine/core/core.h"
#include "game/enemies/class_of_trans.h"
#include "game/enemies/position_reservations.h"

namespace game {

class dest_positions : public eng::Component {
  ENGINE_COMPONENT(dest_positions)
 public:

  std::vector<eng::Ref<eng::Object>> dest_pos;
  std::vector<bool> pos_free_lock_fired;  // true: held by some soldier
  int counter_fired = 0;                  // the last index handed out
  std::vector<eng::Ref<class_of_trans>> array_class_of_trans;

  // Answers through movement_script.set_next_firing_pos_for_firing(position, index).
  void get_random_position_for_firing(position_requester& movement_script, int recieve);
  size_t waiting_requests() const { return reservations_.waiting(); }

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<dest_positions>& t);

 private:
  void build_table();
  bool built_ = false;
  position_reservations reservations_;
};

class target_properties : public eng::Component {
  ENGINE_COMPONENT(target_properties)
 public:
  bool is_blocker = false;  // cover to crouch behind between bursts
  bool is_pillar = false;   // hide behind, then step out to fire
  eng::Ref<eng::Object> pillar_new_destination;

  eng::Object* get_pillar_new_destination() const { return pillar_new_destination.get(); }

  static void describe(eng::TypeBuilder<target_properties>& t);
};

}  // namespace game
