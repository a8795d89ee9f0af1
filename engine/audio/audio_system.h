#pragma once
// The world's audio service: owns the backend, moves it on by the real frame time, and keeps what
// the audio sources' fields say (volume, pitch, loop, mute) applied to their voices.
//
//   eng::AudioSystem::of(world);                                   // installs the null backend
//   eng::AudioSystem::of(world).set_backend(eng::audio::make_device_backend());  // the app's choice
//
// Audio plays in real time: the game's time scale (slow motion, pause at scale 0) does not slow
// it. Voices advance at the start of each frame (System::on_input) by that frame's unscaled time,
// so a clip started in frame N has advanced by exactly the unscaled time elapsed since frame N.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/world.h"

namespace eng {

class AudioSource;

class AudioSystem : public System {
 public:
  // The installed one, or a new one with the null backend.
  static AudioSystem& of(World& world);

  explicit AudioSystem(std::unique_ptr<audio::AudioBackend> backend = nullptr);
  ~AudioSystem() override;

  audio::AudioBackend& backend() { return *backend_; }
  // Replaces the backend; whatever sounded on the old one stops. Listener volume and pause carry over.
  void set_backend(std::unique_ptr<audio::AudioBackend> backend);

  // The global listener volume (0..1) and pause; see AudioListener.
  float listener_volume() const { return listener_volume_; }
  void set_listener_volume(float volume);
  bool listener_paused() const { return listener_paused_; }
  void set_listener_paused(bool paused);

  void on_input(World& world) override;
  void on_end_of_frame(World& world) override;

  // AudioSource keeps itself listed while enabled and active.
  // Sources join while enabled (eng::join_system / leave_system).
  void track(AudioSource* source);
  void untrack(AudioSource* source);

 private:
  std::unique_ptr<audio::AudioBackend> backend_;
  std::vector<AudioSource*> sources_;
  float listener_volume_ = 1;
  bool listener_paused_ = false;
};

}  // namespace eng
