#pragma once
// The level's music object (tagged "ingame_music"): plays its source's clip from the first frame
// and switches track on "change_music".
#include "engine/audio/audio_source.h"
#include "engine/core/core.h"
#include "game/audio/interactive_sound_player.h"

namespace game {

class ingame_music : public eng::Component {
  ENGINE_COMPONENT(ingame_music)
 public:
  Clip clip1, clip2;

  void start() override;
  // 1 selects clip1, any other number clip2.
  void change_music(int i);

  static void describe(eng::TypeBuilder<ingame_music>& t);
};

}  // namespace game
