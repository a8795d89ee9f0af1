"""Every sound the game ships, and which component field plays which one."""
import effects
import music

# Designed sounds: file name -> generator(rng).
EFFECTS = {
    "rifle_shot": effects.rifle_shot,
    "machine_gun_shot": effects.machine_gun_shot,
    "rocket_launch": effects.rocket_launch,
    "enemy_rifle_shot": effects.distant_shot,
    "bolt_start": effects.bolt_start,
    "bolt_end": effects.bolt_end,
    "reload": effects.reload,
    "impact_sand": effects.impact_sand,
    "impact_wood": effects.impact_wood,
    "impact_metal": effects.impact_metal,
    "impact_flesh": effects.impact_flesh,
    "barrel_blast": lambda rng: effects.explosion(rng, 1.8),
    "building_blast": lambda rng: effects.explosion(rng, 2.8, debris=True),
    "ui_click": effects.ui_click,
    "ui_play": effects.ui_play,
    "ui_buy": effects.ui_buy,
    "ui_next": effects.ui_next,
    "ui_lock": effects.ui_lock,
}
for v in range(3):
    EFFECTS[f"enemy_hit_{v + 1}"] = lambda rng, v=v: effects.hit_grunt(rng, v)
    EFFECTS[f"enemy_death_{v + 1}"] = lambda rng, v=v: effects.death_cry(rng, v)
    EFFECTS[f"player_hit_{v + 1}"] = lambda rng, v=v: effects.player_hit(rng, v)
for v in range(2):
    EFFECTS[f"player_death_{v + 1}"] = lambda rng, v=v: effects.player_death(rng, v)

MUSIC = {"music_battle": music.battle_loop, "music_calm": music.calm_loop}

# Spoken lines: file name -> (text, style). "radio" lines come from the field, "announcer" lines
# frame the level.
VOICES = {
    "vo_head_shot": ("Head shot!", "announcer"),
    "vo_looser": ("You lose, soldier.", "announcer"),
    "vo_open_fire": ("Open fire!", "radio"),
    "vo_random_military": ("Move, move, move! Keep your heads down!", "radio"),
    "vo_request_air_support": ("Air support inbound. Stay clear of the target area.", "radio"),
    "vo_shoot_for_head": ("Shoot for the head.", "radio"),
    "vo_try_again": ("Try again.", "announcer"),
    "vo_try_some_time": ("Try some other time.", "announcer"),
    "vo_under_heavy_fire": ("We are under heavy fire!", "radio"),
    "vo_you_are_notgood": ("You are not good enough, soldier.", "radio"),
    "vo_you_not_forjob": ("You are not fit for this job.", "radio"),
    "vo_enemy_spotted": ("Enemy spotted!", "radio"),
    "vo_mans_left_0": ("Area clear. No men left.", "radio"),
    "vo_mans_left_1": ("One man left.", "radio"),
    "vo_mans_left_2": ("Two men left.", "radio"),
    "vo_mans_left_3": ("Three men left.", "radio"),
    "vo_mans_left_4": ("Four men left.", "radio"),
    "vo_mans_left_5": ("Five men left.", "radio"),
    "vo_golden_bullet_1": ("Last man standing. Make it count.", "announcer"),
    "vo_golden_bullet_2": ("Perfect shot.", "announcer"),
    "vo_kill_them_all_1": ("Kill them all!", "radio"),
    "vo_kill_them_all_2": ("Take them all out!", "radio"),
    "vo_mission_accomplished_1": ("Mission accomplished.", "announcer"),
    "vo_mission_accomplished_2": ("Well done, soldier. Mission accomplished.", "announcer"),
    "vo_you_are_spotted_1": ("You are spotted!", "radio"),
    "vo_you_are_spotted_2": ("They know where you are. Move!", "radio"),
    "vo_mission_failed_1": ("Mission failed.", "announcer"),
    "vo_mission_failed_2": ("Mission failed. We will get them next time.", "announcer"),
    "vo_wave_1": ("Here they come!", "radio"),
    "vo_wave_2": ("Enemy wave incoming!", "radio"),
    "vo_wave_3": ("More hostiles approaching!", "radio"),
    "vo_wave_4": ("Next wave. Stay sharp!", "radio"),
}


def clip(name):
    return f"sounds/{name}.ogg"


def clips(prefix, first, last):
    return [clip(f"{prefix}{i}") for i in range(first, last + 1)]


# The cue player's fields (interactive_sound_player), one real clip for every single and list.
CUE_PLAYER = {
    "rocket_sound": clip("rocket_launch"),
    "head_shot": clip("vo_head_shot"),
    "looser": clip("vo_looser"),
    "open_fire": clip("vo_open_fire"),
    "random_military_sound": clip("vo_random_military"),
    "request_air_support": clip("vo_request_air_support"),
    "shoot_for_head": clip("vo_shoot_for_head"),
    "try_again": clip("vo_try_again"),
    "try_some_time": clip("vo_try_some_time"),
    "under_heavy_fire": clip("vo_under_heavy_fire"),
    "you_are_notgood": clip("vo_you_are_notgood"),
    "you_not_forjob": clip("vo_you_not_forjob"),
    "spotted_sound": clip("vo_enemy_spotted"),
    "fire_sound": clip("enemy_rifle_shot"),
    "barrel_blast": clip("barrel_blast"),
    "building_blast": clip("building_blast"),
    "wood_hit": clip("impact_wood"),
    "enemy_die_sound": clips("enemy_death_", 1, 3),
    "enemy_hit_sound": clips("enemy_hit_", 1, 3),
    "mans_left": clips("vo_mans_left_", 0, 5),  # index = men left
    "golden_bullet": clips("vo_golden_bullet_", 1, 2),
    "kill_them_all": clips("vo_kill_them_all_", 1, 2),
    "mission_accom": clips("vo_mission_accomplished_", 1, 2),
    "you_are_spotted": clips("vo_you_are_spotted_", 1, 2),
    "generic_mission_fail": clips("vo_mission_failed_", 1, 2),
    "wave_sounds": clips("vo_wave_", 1, 4),
    "player_bullet_hit": clips("player_hit_", 1, 3),
    "player_death_sound": clips("player_death_", 1, 2),
}

MUSIC_OBJECT = {"clip1": clip("music_battle"), "clip2": clip("music_calm")}

INTERFACE_SOUNDS = {
    "click_sound": clip("ui_click"),
    "play_sound": clip("ui_play"),
    "buy_sound": clip("ui_buy"),
    "next_sound": clip("ui_next"),
    "lock_sound": clip("ui_lock"),
}

# For the player's weapons and bullets (they pick their own fields).
WEAPONS = {
    "rifle_shot": clip("rifle_shot"),
    "machine_gun_shot": clip("machine_gun_shot"),
    "rocket_launch": clip("rocket_launch"),
    "bolt_start": clip("bolt_start"),
    "bolt_end": clip("bolt_end"),
    "reload": clip("reload"),
    "impact_sand": clip("impact_sand"),
    "impact_wood": clip("impact_wood"),
    "impact_metal": clip("impact_metal"),
    "impact_flesh": clip("impact_flesh"),
}
