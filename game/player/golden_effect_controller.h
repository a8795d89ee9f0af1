#pragma once
// The kill camera of the last soldier of a level. The rifle creates the golden bullet instead of an
// ordinary one; the bullet flies from the muzzle to the hit point while the world slows towards a
// tenth of its speed, a camera riding behind it (`cam_object`, with the clip "cam_anim1"). On
// arrival the soldier dies, normal speed returns and the camera flies back to the player
// (`goBack_to_player`), which ends the shot. While the shot runs (`is_golden_bullet`) enemies
// neither move nor fire and the player's rides pause.
//
// A shot whose target is gone before arrival still ends the same way, only without the kill; a
// pause during the flight resumes at the flight's slow speed (`resume_time_scale`).
#include "engine/core/core.h"

namespace game {

class golden_effect_controller : public eng::Component {
  ENGINE_COMPONENT(golden_effect_controller)
 public:
  static constexpr float kLaunchTimeScale = 0.5f;
  static constexpr float kSlowestTimeScale = 0.1f;
  static constexpr float kClipToFlight = 14.5f;
  static constexpr float kClipSpeed = 2.5f;
  static constexpr float kKillDamage = 10000.f;
  static constexpr const char* kCamClip = "cam_anim1";

  // A golden shot is running (from the bullet's creation until the camera is back).
  static inline bool is_golden_bullet = false;
  // The time scale to return to after a pause: the flight's own while it runs, else 1.
  static float resume_time_scale() { return is_golden_bullet ? flight_time_scale : 1.f; }
  // Back to an ordinary level: no shot running, normal speed after a pause.
  static void clear() {
    is_golden_bullet = false;
    flight_time_scale = 1.f;
  }

  eng::Ref<eng::Object> cam_object;
  eng::Vec3 final_target{0.f};
  eng::Ref<eng::Object> final_gb;
  eng::Vec3 start_position{0.f};
  bool start_movement = false;
  float speed_lerper = 0;
  float time_of_lerper = 0;
  eng::Ref<eng::Object> zoom_panel;
  float bullet_damage_capacity = 0;  // copied from the bullet manager at the kill

  void set_final_target(const eng::Vec3& p);
  void set_final_gb(eng::Object* o);
  void start_moving();
  void manipulate_final_effect();

  void awake() override;
  void start() override;
  void update() override;
  static void describe(eng::TypeBuilder<golden_effect_controller>& t);

 private:
  static inline float flight_time_scale = 1.f;
  bool finished_ = false;
  void set_scale(float s);
  void finish();
};

// Clears the running-shot flag at the start of every level.
class golden_bullet_setter : public eng::Component {
  ENGINE_COMPONENT(golden_bullet_setter)
 public:
  void start() override { golden_effect_controller::clear(); }
  static void describe(eng::TypeBuilder<golden_bullet_setter>&) {}
};

}  // namespace game
