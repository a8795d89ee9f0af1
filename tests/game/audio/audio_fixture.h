#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "engine/platform/prefs_store.h"
#include "game/audio/GameManager1.h"
#include "game/audio/interactive_sound_player.h"

namespace audio_test {

// A clip of `seconds` of a quiet square wave; the name identifies it in the voices list.
game::Clip tone(const std::string& name, float seconds);

struct Heard {
  std::string clip;
  float gain;
};

class AudioFixture : public ::testing::Test {
 protected:
  eng::World w{SNIPER_ASSET_DIR};

  void SetUp() override;
  void TearDown() override;

  // Everything sounding now, oldest first.
  std::vector<Heard> heard() const;
  bool hearing(const std::string& clip) const;
  void silence_all();

  // An object with an audio source and an interactive_sound_player whose every clip and list is
  // filled with distinct clips named after the field ("rocket_sound", "mans_left#1"...).
  game::interactive_sound_player& make_cue_player(float clip_seconds = 0.5f);
};

}  // namespace audio_test
