#pragma once
// Touch look on the player's aiming object: a drag anywhere on the screen turns it (yaw and pitch)
// within the level's limits, with a slight random drift and a smoothed follow. The turn per pixel
// is the view angle over 600, so aiming gets finer as the scope closes in, times the player's
// sensitivity setting.
#include "engine/core/core.h"

namespace game {

class MouseLook : public eng::Component {
  ENGINE_COMPONENT(MouseLook)
 public:
  enum RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

  // The player's sensitivity multiplier (the stored "sen_value"); kept for the whole run.
  static inline float sensitivity = 1;

  RotationAxes axes = MouseXAndY;
  float sensitivityX = 15, sensitivityY = 15;
  float minimumX = -360, maximumX = 360;
  float minimumY = -60, maximumY = 60;
  float rotationXtemp = 0, rotationYtemp = 0;
  float rotationX = 0, rotationY = 0;
  float noiseX = 0.1f, noiseY = 0.1f;
  float noisedeltaX = 0, noisedeltaY = 0;
  float start_x_rot_value = 35;
  float x_min_limit = -360, x_max_limit = 360, y_min_limit = -60, y_max_limit = 60;
  bool is_flag_ignore_limit = false;
  bool my_once_time_bool = true;

  void called_once_time();
  void set_xtemp(float value) { rotationXtemp = value; }
  void do_not_move(int) {}
  void now_move() {}

  void awake() override;
  void on_enable() override;
  void start() override;
  void late_update() override;
  static void describe(eng::TypeBuilder<MouseLook>& t);

 private:
  void drift_step();
  void smoothing_step();
  void refresh_sensitivity();
  // Turns the object towards pitch -rotationY, yaw rotationX by `fraction` of the way.
  void turn_towards(float fraction);
};

}  // namespace game
