#pragma once
// The interface-sound player on the main camera. Screens send it "Click", "Play", "Buy", "Next",
// "Lock" and "play_click_sound" (no receiver required); silent while the effects volume is 0.
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "game/audio/interactive_sound_player.h"

namespace game {

class play_fx : public eng::Component {
  ENGINE_COMPONENT(play_fx)
 public:
  Clip click_sound, play_sound, buy_sound, next_sound, lock_sound;

  void play_click_sound();
  void Click();
  void Play();
  void Buy();
  void Next();
  void Lock();

  static void describe(eng::TypeBuilder<play_fx>& t);

 private:
  void play(const Clip& clip);
};

}  // namespace game
