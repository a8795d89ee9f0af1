#pragma once
// Set while the kill camera follows the bullet to the last soldier of a level: enemies neither
// move nor fire and the player's rides pause meanwhile. The camera behaviour itself joins this
// class later; everything else only needs the flag.
namespace game {

class golden_effect_controller {
 public:
  static inline bool is_golden_bullet = false;
};

}  // namespace game
