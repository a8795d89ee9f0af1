#pragma once
// Holds the audio sources on its object at their own volume times the player's effects volume
// (GameManager1::sound_volume), every frame: with the sound turned down or off, the engines,
// rotors and blasts that start by themselves follow it like every other sound effect.
#include <vector>

#include "engine/core/core.h"

namespace eng {
class AudioSource;
}

namespace game {

class effects_volume : public eng::Component {
  ENGINE_COMPONENT(effects_volume)
 public:
  void awake() override;
  void update() override { follow(); }
  static void describe(eng::TypeBuilder<effects_volume>&) {}

 private:
  void follow();
  struct Held {
    eng::Ref<eng::AudioSource> source;
    float own_volume;
  };
  std::vector<Held> held_;
};

}  // namespace game
