/*
 * Watches for the end of a level and passes the outcome on. Once waves_completed is set, update
 * searches for tagged enemies at intervals and reports a win when none remain, while player_dead
 * and game_lost_called report a loss. Each route writes is_game_status and then enters
 * call_game_end, whose latch lets the delayed hand-over be scheduled only once.
 */
#include "game/session/GameManager.h"

#include "game/audio/interactive_sound_player.h"
#include "game/session/game_data.h"
#include "game/ui/InGameGUI.h"
#include "game/names.h"

namespace game {

ENGINE_REGISTER(GameManager)

void GameManager::describe(eng::TypeBuilder<GameManager>& t) {
  t.field("counter", &GameManager::counter);
  t.op("player_dead", &GameManager::player_dead);
  t.op("game_lost_called", &GameManager::game_lost_called);
  t.op("call_game_end", &GameManager::call_game_end);
  t.op("send_msg_for_game_end", &GameManager::send_msg_for_game_end);
}

void GameManager::reset_level_counters() {
  humvee_destroyed = 0;
  heli_destroyed = 0;
  soldier_killed = 0;
  tank_destroyed = 0;
  waves_completed = false;
}

void GameManager::start() {
  // The counters are static and keep their values across scenes, so without this reset a new level
  // would begin with the previous one's kills and waves_completed flag.
  reset_level_counters();
  is_game_end = false;
}

void GameManager::update() {
  if (is_game_end || !waves_completed) return;
  if (++counter < kEndCheckInterval) return;
  counter = 0;
  size_t left = world().find_all_with_tag(tags::enemy_soldier).size() + world().find_all_with_tag(tags::enemy).size();
  if (left == 0 && waves_completed) {
    is_game_status = true;
    is_game_end = true;
    call_game_end();
  }
}

// is_game_end stays as it is here, so update can go on searching during the hand-over delay.
void GameManager::player_dead() {
  is_game_status = false;
  call_game_end();
}

void GameManager::game_lost_called() {
  is_game_status = false;
  call_game_end();
}

void GameManager::call_game_end() {
  if (game_end_called) return;
  game_end_called = true;
  invoke("send_msg_for_game_end", kEndHandOverDelay);
  eng::Object* sound = world().find_with_tag(tags::interactive_sound);
  if (!sound) return;
  if (auto* cues = sound->get_component<interactive_sound_player>()) {
    if (is_game_status) cues->play_mission_accomplished();
    else cues->play_generic_mission_fail();
  }
}

void GameManager::send_msg_for_game_end() {
  // The outcome is read now, not when the end began: a loss or a win reported during the wait
  // decides the level.
  if (auto* gui = object().get_component<InGameGUI>()) gui->game_is_ended(is_game_status);
}

}  // namespace game
