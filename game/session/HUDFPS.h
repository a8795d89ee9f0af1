#pragma once
// Samples the frame rate once a second while the game runs; the running average over the whole
// program is what a level stores as "level_end_total_fps" when it ends. In development builds its
// label shows the last sample.
#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class HUDFPS : public eng::Component {
  ENGINE_COMPONENT(HUDFPS)
 public:
  double updateInterval = 1.0;
  double accum = 0;
  double frames = 0;
  double timeleft = 0;
  eng::Ref<eng::ui::Text> label;  // this object's label when not set

  // Sum and count of the finite samples taken since the program started.
  static inline double frame_rates = 0;
  static inline double frame_counter = 0;

  // The average sampled frame rate; false when no sample has been taken yet.
  static bool average(float& out);

  void start() override;
  void update() override;

  static void describe(eng::TypeBuilder<HUDFPS>& t);

 private:
  eng::ui::Text* text() const;
  bool show_label_ = false;
};

}  // namespace game
