#pragma once
// The level session: what the player has destroyed in this level and when the level is over.
// Lives on the object tagged "ingamegui" next to the heads-up display (InGameGUI), which it hands
// the outcome to two seconds after the end is detected.
#include "engine/core/core.h"

namespace game {

class GameManager : public eng::Component {
  ENGINE_COMPONENT(GameManager)
 public:
  // ---- class-wide: shared by every scene, lives as long as the program ----
  static inline int level_no = 0;          // level being played, from 1; 0 in the weapon trial
  static inline int game_mode = 1;         // 1 campaign, 0 weapon trial
  static inline int soldier_killed = 0;
  static inline int humvee_destroyed = 0;
  static inline int heli_destroyed = 0;
  static inline int tank_destroyed = 0;    // boats count here
  static inline bool waves_completed = false;
  static inline int level_start_count = 0; // level scenes created since the program started

  // ---- this level ----
  int counter = 0;              // frames since the last look for remaining enemies
  bool is_game_end = false;     // a win has been detected
  bool game_end_called = false; // the end sequence has begun
  bool is_game_status = false;  // the outcome: true for a win

  // How often (in frames) the battlefield is searched for remaining enemies.
  static constexpr int kEndCheckInterval = 6;
  // Seconds between the end being detected and the outcome reaching the display.
  static constexpr float kEndHandOverDelay = 2.f;

  void start() override;
  void update() override;

  // The level is lost ("player_dead" from the player's health, "game_lost_called" from a ride
  // reaching a failing waypoint).
  void player_dead();
  void game_lost_called();
  // Begins the end sequence, once per level.
  void call_game_end();
  // The delayed hand-over of the outcome to the display on this object.
  void send_msg_for_game_end();
  bool is_game_ended() const { return game_end_called; }

  // Puts every class-wide level counter back to the start of a level.
  static void reset_level_counters();

  static void describe(eng::TypeBuilder<GameManager>& t);
};

}  // namespace game
