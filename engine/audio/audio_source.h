#pragma once
// A sound emitter on a scene object. Its own clip plays with play() (restarting it), loops when
// `loop` is set, and starts by itself on enable when `play_on_awake` is set. play_one_shot mixes
// another clip on top of whatever the source is sounding, without touching the source's clip.
//
//   auto* src = object.add_component<eng::AudioSource>();
//   src->clip = world.assets().load<eng::AudioClip>("sounds/theme.ogg");
//   src->loop = true;
//   src->play();
//   src->play_one_shot(shot_clip, 2.f);   // louder than the source's volume, on top
//
// is_playing() is true while ANYTHING the source started is still sounding: its clip or any of
// its one-shots. That is what a cue player asks ("is this speaker busy?"); clip_playing() asks
// about the source's own clip alone, and time() is the position in that clip.
//
// The fields are read every frame: a change to volume, pitch, loop or mute reaches the sounding
// voices by the end of that frame. Volume is clamped to [0, 1]; a one-shot sounds at volume times
// its scale (a scale above 1 amplifies). Pitch speeds playback up and shortens it (pitch 2 plays a
// 1 s clip in 0.5 s); it applies to one-shots too. spatial_blend places the source in space: at 0
// it is flat (2D, on the listener); towards 1 it sounds from where it lies as seen from the main
// camera (the listener), on that side, and fades with distance by the backend's distance model
// (audio::Spatial): full within `min_distance`, then min_distance / distance, no quieter beyond
// `max_distance`; updated every frame as either moves. Disabling the source, or deactivating its
// object, stops it.
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource)
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool play_on_awake = true;
  bool mute = false;
  float spatial_blend = 0;
  float min_distance = 10;   // metres; a positioned source is at full gain within it
  float max_distance = 1000; // metres; no quieter beyond it

  // Starts the source's clip from the beginning (stopping it first if it was sounding).
  void play();
  // Silences the clip and every one-shot of this source.
  void stop();
  // Holds the clip and the one-shots where they are; unpause() resumes them.
  void pause();
  void unpause();
  void play_one_shot(const std::shared_ptr<const AudioClip>& one_shot, float volume_scale = 1);

  bool is_playing() const;
  bool clip_playing() const;
  int one_shots_playing() const;
  // Seconds into the source's own clip; 0 when it is not sounding.
  float time() const;
  // Length of the source's clip in seconds at pitch 1; 0 without a clip.
  float clip_length() const;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  static void describe(TypeBuilder<AudioSource>& t);

  // ---- for AudioSystem ----
  void drop_finished();
  void apply_fields();
  void forget_voices();  // the backend went away; its voices are gone with it

 private:
  struct OneShot {
    audio::VoiceId id;
    float scale;
  };
  audio::AudioBackend* backend() const;
  audio::VoiceParams params(float scale, bool looping) const;
  void place(audio::VoiceParams& p) const;  // where it sounds from, by spatial_blend

  audio::VoiceId voice_ = 0;
  std::vector<OneShot> one_shots_;
};

}  // namespace eng
