/*
 * Plays interface sounds: each op that screens can send picks one clip field and hands it to play,
 * which decides whether anything is heard.
 */
#include "game/audio/play_fx.h"

#include "game/audio/GameManager1.h"

namespace game {

ENGINE_REGISTER(play_fx)

void play_fx::describe(eng::TypeBuilder<play_fx>& t) {
  t.field("click_sound", &play_fx::click_sound);
  t.field("play_sound", &play_fx::play_sound);
  t.field("buy_sound", &play_fx::buy_sound);
  t.field("next_sound", &play_fx::next_sound);
  t.field("lock_sound", &play_fx::lock_sound);
  t.op("play_click_sound", &play_fx::play_click_sound);
  t.op("Click", &play_fx::Click);
  t.op("Play", &play_fx::Play);
  t.op("Buy", &play_fx::Buy);
  t.op("Next", &play_fx::Next);
  t.op("Lock", &play_fx::Lock);
}

// The volume acts only as a gate: any level above 0, such as 0.1, passes the same 2 to
// play_one_shot. An unset clip or a disabled source makes the call do nothing.
void play_fx::play(const Clip& clip) {
  if (GameManager1::sound_volume <= 0 || !clip) return;
  auto* source = object().get_component<eng::AudioSource>();
  if (source && source->is_active_and_enabled()) source->play_one_shot(clip, 2);
}

void play_fx::play_click_sound() { play(click_sound); }
void play_fx::Click() { play(click_sound); }
void play_fx::Play() { play(play_sound); }
void play_fx::Buy() { play(buy_sound); }
void play_fx::Next() { play(next_sound); }
void play_fx::Lock() { play(lock_sound); }

}  // namespace game
