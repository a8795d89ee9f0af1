#pragma once
// The first level's guided tutorial (move, zoom, shoot) and the level's hint hook. The tutorial
// switches itself off on its first frame by storing "tut" = 100, so its steps show only when the
// stored step is advanced by other means; the step handlers still follow the stored value.
#include "engine/core/core.h"

namespace game {

class tutorial : public eng::Component {
  ENGINE_COMPONENT(tutorial)
 public:
  // Stored "tut" values.
  static constexpr int kNotBegun = 0;
  static constexpr int kZoomStep = 2;
  static constexpr int kShootStep = 3;
  static constexpr int kHitStep = 4;
  static constexpr int kCompleted = 5;
  static constexpr int kSwitchedOff = 100;

  // Read by the player's rides: they wait while the guided steps run.
  static inline bool is_tut_running = false;

  eng::Ref<eng::Object> move_tut_panel, zoom_btn_panel, shoot_tut_panel;

  void start() override;
  void Zoom_tut();
  void zoom_move_tut();
  void complete_tut();
  void move_tut() {}

  static void describe(eng::TypeBuilder<tutorial>& t);
};

class tut_manager : public eng::Component {
  ENGINE_COMPONENT(tut_manager)
 public:
  static constexpr int kLastHintLevel = 3;

  bool should_show_help = true;
  eng::Ref<eng::Object> main_camera_obj;
  // Hint graphics from the scene; the hook itself draws nothing with them.
  eng::Ref<eng::Object> circle_tex, circle_texR, enemy_hint_obj;

  void custom_start();
  // Visits the soldiers the hint would point at; returns how many it saw.
  int send_hint_effect();
  void stop_help();

  static void describe(eng::TypeBuilder<tut_manager>& t);
};

}  // namespace game
