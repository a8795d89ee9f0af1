#include "game/enemies/position_distributor.h"

namespace game {

ENGINE_REGISTER(position_distributor)

void position_distributor::describe(eng::TypeBuilder<position_distributor>& t) {
  t.field("wandering_pos", &position_distributor::wandering_pos);
  t.field("pos_free_lock_wand", &position_distributor::pos_free_lock_wand);
  t.field("counter_wand", &position_distributor::counter_wand);
}

void position_distributor::build_table() {
  if (built_) return;
  built_ = true;
  pos_free_lock_wand.assign(wandering_pos.size(), false);
}

// A soldier placed with the registry may ask before the registry's own first frame; the table is
// then built at that first request and not again.
void position_distributor::start() { build_table(); }

void position_distributor::update() { reservations_.retry(pos_free_lock_wand, wandering_pos, counter_wand); }

void position_distributor::get_random_position(position_requester& move_script, int recieve) {
  build_table();
  reservations_.request(pos_free_lock_wand, wandering_pos, counter_wand, move_script, recieve,
                        &position_requester::set_next_firing_pos);
}

}  // namespace game
