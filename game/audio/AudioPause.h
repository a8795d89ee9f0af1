#pragma once
// Keeps its object's audio source at the stored effects or music volume, every frame, and
// publishes that setting as the process-wide level in GameManager1.
#include "engine/core/core.h"

namespace game {

class AudioPause : public eng::Component {
  ENGINE_COMPONENT(AudioPause)
 public:
  bool isMusic = false;

  void awake() override { follow(); }
  void start() override { follow(); }
  void update() override { follow(); }

  static void describe(eng::TypeBuilder<AudioPause>& t);

 private:
  void follow();
};

}  // namespace game
