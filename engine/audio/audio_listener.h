#pragma once
// The ears of the scene: one global volume and one global pause for everything that sounds.
// The component itself carries nothing (it marks the camera that hears, for scene files); the
// settings are static and belong to the current world's AudioSystem.
//
//   eng::AudioListener::set_volume(0.5f);  // every voice at half
//   eng::AudioListener::set_pause(true);   // nothing advances until set_pause(false)
#include "engine/core/component.h"

namespace eng {

class AudioListener : public Component {
  ENGINE_COMPONENT(AudioListener)
 public:
  static float volume();
  static void set_volume(float volume);  // clamped to [0, 1]
  static bool pause();
  static void set_pause(bool paused);
};

}  // namespace eng
