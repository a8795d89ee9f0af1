#pragma once
// Process-wide audio and menu state. The volume levels are copied from the stored "sound_value"
// and "music_value" by the volume followers and sliders; every cue is silent while sound_volume
// is 0. Both are 0 when the process starts, so nothing sounds before a setting has been read.
namespace game {

class GameManager1 {
 public:
  static inline float sound_volume = 0.f;
  static inline float music_volume = 0.f;
  static inline bool isSoundMute = false;
  static inline bool isMusicMute = false;
  // Set by the level's next button so that the main menu opens on level selection.
  static inline bool make_level_selection = false;
};

}  // namespace game
