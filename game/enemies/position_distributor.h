#pragma once
// The wandering registry (on the object tagged "dest_wand"): idle patrol spots handed out under
// reservation so that no two navigating soldiers head for the same one.
#include <vector>

#include "engine/core/core.h"
#include "game/enemies/position_reservations.h"

namespace game {

class position_distributor : public eng::Component {
  ENGINE_COMPONENT(position_distributor)
 public:

  std::vector<eng::Ref<eng::Object>> wandering_pos;
  std::vector<bool> pos_free_lock_wand;  // true: held by some soldier
  int counter_wand = 0;                  // the last index handed out

  // Answers through move_script.set_next_firing_pos(position, index); `recieve` is the index the
  // requester holds now, or -1.
  void get_random_position(position_requester& move_script, int recieve);
  size_t waiting_requests() const { return reservations_.waiting(); }

  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<position_distributor>& t);

 private:
  void build_table();
  bool built_ = false;
  position_reservations reservations_;
};

}  // namespace game
