#pragma once
// The game's names, written once. Tags, sound cues and store keys are the keys the scenes, the
// messages and a player's saved progress use; they come from the game's own scenes and keep their
// spelling (misspellings included): renaming one here breaks scene files and saved stores.
//
// Every area adds its names in its own block; nothing outside this file spells a tag, a cue or a
// store key as a literal.
#include <string>
#include <string_view>

#include "engine/platform/prefs_store.h"

namespace game {

namespace tags {
// ---- scene objects found by tag ----
inline constexpr std::string_view player = "Player";
inline constexpr std::string_view main_camera = "MainCamera";
inline constexpr std::string_view ingamegui = "ingamegui";
inline constexpr std::string_view interactive_sound = "interactive_sound";
inline constexpr std::string_view ingame_music = "ingame_music";
inline constexpr std::string_view ads_obj = "ads_obj";
inline constexpr std::string_view env = "env";
inline constexpr std::string_view enemy_spawner = "enemy_spawner";
inline constexpr std::string_view store_item_controller = "store_item_controller";
inline constexpr std::string_view rocket_damage_controller = "rocket_damage_controller";
inline constexpr std::string_view gun = "gun";
inline constexpr std::string_view tutorial = "tutorial";
inline constexpr std::string_view tut_manager = "tut_manager";
inline constexpr std::string_view fade = "fade";
inline constexpr std::string_view look = "look";
inline constexpr std::string_view base = "base";
// ---- ads ----
inline constexpr std::string_view custom_banner_timer = "custom_banner_timer";
// ---- enemies ----
inline constexpr std::string_view enemy_soldier = "enemy_soldier";
inline constexpr std::string_view dead_soldier = "dead_soldier";
inline constexpr std::string_view enemy = "Enemy";
inline constexpr std::string_view head = "head";
inline constexpr std::string_view body = "body";
// ---- position registries and vehicle lists ----
inline constexpr std::string_view dest_wand = "dest_wand";
inline constexpr std::string_view dest_pos = "dest_pos";
inline constexpr std::string_view dest_pos_active = "dest_pos_active";
inline constexpr std::string_view humvee_spawn_pos = "humvee_spawn_pos";
inline constexpr std::string_view humvee_end_pos = "humvee_end_pos";
inline constexpr std::string_view heli_spawn_pos = "heli_spawn_pos";
inline constexpr std::string_view tank_spawn_pos = "tank_spawn_pos";
inline constexpr std::string_view tank_end_pos = "tank_end_pos";
// ---- surfaces and props ----
inline constexpr std::string_view blocker = "blocker";
inline constexpr std::string_view horse = "horse";
inline constexpr std::string_view explosion_barrel = "explosion_barrel";
inline constexpr std::string_view wall = "wall";
inline constexpr std::string_view sand = "sand";
inline constexpr std::string_view water = "water";
inline constexpr std::string_view wood = "wood";
inline constexpr std::string_view metal = "metal";
// ---- rides, boats and waves ----
inline constexpr std::string_view heli_wandering_pos = "heli_wandering_pos";
inline constexpr std::string_view boat_wandering_pos = "boat_wandering_pos";
inline constexpr std::string_view heli_moving_container = "heli_moving_container";
inline constexpr std::string_view lookingpos = "lookingpos";
inline constexpr std::string_view player_heli = "player_heli";
inline constexpr std::string_view bullet = "Bullet";
// ---- menus ----
inline constexpr std::string_view store = "store";
// ---- vehicles ----
inline constexpr std::string_view heli_dest_pos = "heli_dest_pos";
inline constexpr std::string_view ground = "ground";
// ---- air strike and golden bullet ----
inline constexpr std::string_view zoom_panel = "zoom_panel";
}  // namespace tags

namespace keys {
// ---- progress and settings in the store ----
inline constexpr std::string_view total_coins = "total_coins";
inline constexpr std::string_view levels_unlocked = "levels_unlocked";
inline constexpr std::string_view weapon_sel_1 = "weapon_sel_1";
inline constexpr std::string_view test_weapon_no = "test_weapon_no";
inline constexpr std::string_view rocket_count = "rocket_count";
inline constexpr std::string_view air_strike_count = "air_strike_count";
inline constexpr std::string_view medic_pack_count = "medic_pack_count";
inline constexpr std::string_view shield_count = "shield_count";
inline constexpr std::string_view grenade_count = "grenade_count";
inline constexpr std::string_view saved_missiles = "saved_missiles";
inline constexpr std::string_view tut = "tut";
inline constexpr std::string_view level_end_total_fps = "level_end_total_fps";
inline constexpr std::string_view sen_value = "sen_value";
inline constexpr std::string_view sound_value = "sound_value";
inline constexpr std::string_view music_value = "music_value";
inline constexpr std::string_view music = "Music";
inline constexpr std::string_view sound = "Sound";
inline constexpr std::string_view language_selected = "language_selected";
inline constexpr std::string_view yes_no_rate_us = "yes_no_rate_us";
inline constexpr std::string_view rate_us_pressed = "rate_us_pressed";
inline constexpr std::string_view which_country = "which_country";
inline constexpr std::string_view dev_rel = "dev_rel";
inline constexpr std::string_view user_consent = "UserConsent";
inline constexpr std::string_view ccpa_consent = "CcpaConsent";
inline constexpr std::string_view consent = "consent";
inline constexpr std::string_view level_start_count = "level_start_count";
inline constexpr std::string_view admob_ad_count = "Admob_ad_count";
inline constexpr std::string_view unity_ad_count = "Unity_ad_count";
inline constexpr std::string_view home_ad_count = "Home_ad_count";
inline constexpr std::string_view reward_ad_count = "Reward_ad_count";
inline constexpr std::string_view video_watched = "video_watched";
inline constexpr std::string_view current_weapon = "current_weapon";
// ---- menus and prompts ----
inline constexpr std::string_view share_us_propmt = "share_us_propmt";
inline constexpr std::string_view music_volume = "music_volume";
inline constexpr std::string_view sound_volume = "sound_volume";

// ---- keys built at run time ----
inline std::string weapon_unlocked(int n) { return eng::key("weapons_unlocked_", n); }
inline std::string weapon_clipsize(int n) { return eng::key("weapon_", n, "_clipsize"); }
inline std::string weapon_damage(int n) { return eng::key("weapon_", n, "_damage"); }
inline std::string weapon_stability(int n) { return eng::key("weapon_", n, "_stability"); }
inline std::string level_fail_count(int level) { return eng::key("level_no_", level, "_fail_count"); }
}  // namespace keys

namespace cues {
// ---- operations of the level's sound-cue player (interactive_sound_player), sent by name ----
inline constexpr std::string_view fire = "play_fire_sound";
inline constexpr std::string_view rocket = "play_rocket_sound";
inline constexpr std::string_view player_hit = "player_hit";
inline constexpr std::string_view player_death = "play_player_death";
inline constexpr std::string_view enemy_hit = "play_enemy_hit_sound";
inline constexpr std::string_view enemy_die = "enemy_die_play";
inline constexpr std::string_view looser = "play_looser";
inline constexpr std::string_view mission_accomplished = "play_mission_accomplished";
inline constexpr std::string_view open_fire = "play_open_fire";
inline constexpr std::string_view random_military = "play_random_military_sound";
inline constexpr std::string_view request_air_support = "play_request_air_support";
inline constexpr std::string_view under_heavyfire = "play_under_heavyfire";
inline constexpr std::string_view spotted = "play_spotted_sound";
inline constexpr std::string_view generic_mission_fail = "play_generic_mission_fail";
inline constexpr std::string_view wave = "play_wave_sound";
inline constexpr std::string_view youare_notforjob = "play_youare_notforjob";
inline constexpr std::string_view you_spotted = "play_you_spotted";
inline constexpr std::string_view youare_notgood = "play_youare_notgood";
inline constexpr std::string_view golden_shot = "play_golden_shot";
inline constexpr std::string_view head_shot = "play_head_shot";
inline constexpr std::string_view kill_em_all = "play_kill_em_all";
inline constexpr std::string_view kill_them_all = "play_kill_them_all";
inline constexpr std::string_view shoot_for_head = "play_shoot_for_head";
inline constexpr std::string_view try_again = "play_try_again";
inline constexpr std::string_view try_some_othertime = "try_some_othertime";
inline constexpr std::string_view barrel_shot = "barrel_shot_sound";
inline constexpr std::string_view building_blast = "building_blast_sound";
inline constexpr std::string_view wood_hit = "wood_hit_sound";
// ---- menu sounds: messages to the main camera's interface-sound player ----
inline constexpr std::string_view menu_click = "Click";
inline constexpr std::string_view menu_next = "Next";
inline constexpr std::string_view menu_play = "Play";
inline constexpr std::string_view menu_buy = "Buy";
inline constexpr std::string_view menu_lock = "Lock";
// ---- the level's interface sounds on its main camera ----
inline constexpr std::string_view hud_click = "play_click_sound";
inline constexpr std::string_view hud_request_air_strike = "play_request_air_strike";
inline constexpr std::string_view level_click = "play_click_sound";
}  // namespace cues

namespace types {
// ---- components reached by their registered type name, from areas that do not include their
// headers. The level start checks this list and logs, once per run, each name that no
// registered component type carries (a reference that would silently do nothing) ----
inline constexpr std::string_view enemy_movement1 = "enemy_movement1";
inline constexpr std::string_view heli_controller = "heli_controller";
inline constexpr std::string_view heli_static_movement = "heli_static_movement";
inline constexpr std::string_view bird_movement_1 = "bird_movement_1";
inline constexpr std::string_view bird_movement_Boat = "bird_movement_Boat";
inline constexpr std::string_view enemy_attacking_1 = "enemy_attacking_1";
inline constexpr std::string_view enemy_weapon_controller = "enemy_weapon_controller";
inline constexpr std::string_view curve_fadeout_image = "curve_fadeout_image";
inline constexpr std::string_view mouse_look = "MouseLook";
inline constexpr std::string_view player_damage_controller = "player_damage_controller";
// ---- menus ----
inline constexpr std::string_view share = "Share";
inline constexpr std::string_view rate_us_check = "rate_us_check";
inline constexpr std::string_view store_selection = "store_selection";
inline constexpr std::string_view array_start_pos = "array_start_pos";
// The language texts' manager, which the main menu reaches by name.
inline constexpr std::string_view language_changer_manager = "Language_Changer_Manager";
// ---- vehicles, air strike, golden bullet, effect helpers ----
inline constexpr std::string_view enemy_damage = "enemy_damage";
inline constexpr std::string_view in_game_gui = "InGameGUI";
inline constexpr std::string_view moving_car_script = "moving_car_script";
inline constexpr std::string_view enemy_attacking_tower = "enemy_attacking_tower";

inline constexpr std::string_view referenced_by_name[] = {
    enemy_movement1, heli_controller, heli_static_movement, bird_movement_1, bird_movement_Boat,
    enemy_attacking_1, enemy_weapon_controller, curve_fadeout_image, mouse_look, player_damage_controller,
    enemy_damage, in_game_gui, moving_car_script, enemy_attacking_tower,
    share, rate_us_check, store_selection, array_start_pos, language_changer_manager,
};
}  // namespace types

namespace terms {
// ---- language texts: words the game writes into labels at run time; each is a key of every
// language document (labels written in the scenes carry their own keys) ----
inline constexpr std::string_view rate_us = "RATE US";
inline constexpr std::string_view more_games = "MORE GAMES";
inline constexpr std::string_view upgrade = "UPGRADE";
// Filled in at run time: {n} soldiers standing, wave {w} of {n}, mission {m} of {n} levels.
inline constexpr std::string_view enemies_left = "{n} LEFT";
inline constexpr std::string_view wave_of = "WAVE {w}/{n}";
inline constexpr std::string_view mission_complete = "MISSION {m} COMPLETE: ALL {n} LEVELS WON";

// ---- ads: the full-screen ad's close button and the rewarded video's countdown ----
inline constexpr std::string_view ad_close = "X";
inline constexpr std::string_view reward_in = "Reward in {n} s";
inline constexpr std::string_view reward_earned = "Reward earned";

inline constexpr std::string_view written_at_run_time[] = {rate_us, more_games, upgrade, enemies_left, wave_of,
                                                           mission_complete, ad_close, reward_in, reward_earned};
}  // namespace terms

}  // namespace game
