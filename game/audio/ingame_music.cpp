/*
 * Starts and switches the clip on the object's own audio source, doing nothing when there is none.
 */
#include "game/audio/ingame_music.h"

namespace game {

ENGINE_REGISTER(ingame_music)

void ingame_music::describe(eng::TypeBuilder<ingame_music>& t) {
  t.field("clip1", &ingame_music::clip1);
  t.field("clip2", &ingame_music::clip2);
  t.op("change_music", &ingame_music::change_music);
}

void ingame_music::start() {
  auto* source = object().get_component<eng::AudioSource>();
  // A clip already playing is left alone rather than restarted.
  if (source && source->clip && !source->clip_playing()) source->play();
}

void ingame_music::change_music(int i) {
  auto* source = object().get_component<eng::AudioSource>();
  if (!source) return;
  source->stop();
  source->clip = i == 1 ? clip1 : clip2;
  // An unassigned track leaves the music stopped.
  if (source->clip) source->play();
}

}  // namespace game
