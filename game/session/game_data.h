#pragma once
// The one place the game reads the equipped weapon and its upgrade levels from. A singleton:
// reach it with eng::Instance<game_data>(). The in-memory copies (ist_clip_size, ist_damage, zoom)
// are what the weapon screen last copied from the store; the getters read the store itself.
#include "engine/core/core.h"

namespace game {

class game_data : public eng::Component {
  ENGINE_COMPONENT(game_data)
 public:
  int ist_clip_size = 1;
  int ist_damage = 1;
  int zoom = 1;           // the stability level lands here
  int ist_stability = 1;  // kept for scenes that set it; nothing reads it

  // The current level has ended; enemies stop attacking while it is set. Cleared when the player
  // leaves the level (restart, home, next).
  static inline bool is_game_end = false;

  // Equipped weapon number; seeds "weapon_sel_1" with 1 the first time.
  int get_ist_weapon_no();
  void set_ist_weapon_no(int weapon_number);
  // Upgrade levels of the equipped weapon as stored; 1 when never upgraded.
  int get_ist_clipsize();
  int get_ist_damage();
  int get_ist_stability();

  static void describe(eng::TypeBuilder<game_data>& t);
};

}  // namespace game
