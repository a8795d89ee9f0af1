/*
 * Hands out firing spots to soldiers through reservations_, which works on the flags, spots and
 * last index kept here. A request goes in with the setter that will receive the answer, and update
 * gives waiting requests another try on each frame.
 */
#include "game/enemies/dest_positions.h"

namespace game {

ENGINE_REGISTER(dest_positions)
ENGINE_REGISTER(target_properties)

void dest_positions::describe(eng::TypeBuilder<dest_positions>& t) {
  t.field("dest_pos", &dest_positions::dest_pos);
  t.field("pos_free_lock_fired", &dest_positions::pos_free_lock_fired);
  t.field("counter_fired", &dest_positions::counter_fired);
  t.field("array_class_of_trans", &dest_positions::array_class_of_trans);
}

void dest_positions::build_table() {
  // Start or the first request, whichever comes first, sizes the flags to one free entry per spot.
  // The guard keeps the later call from wiping reservations made in between.
  if (built_) return;
  built_ = true;
  pos_free_lock_fired.assign(dest_pos.size(), false);
}

void dest_positions::start() { build_table(); }

void dest_positions::update() { reservations_.retry(pos_free_lock_fired, dest_pos, counter_fired); }

void dest_positions::get_random_position_for_firing(position_requester& movement_script, int recieve) {
  build_table();
  reservations_.request(pos_free_lock_fired, dest_pos, counter_fired, movement_script, recieve,
                        &position_requester::set_next_firing_pos_for_firing);
}

void target_properties::describe(eng::TypeBuilder<target_properties>& t) {
  t.field("is_blocker", &target_properties::is_blocker);
  t.field("is_pillar", &target_properties::is_pillar);
  t.field("pillar_new_destination", &target_properties::pillar_new_destination);
}

}  // namespace game
