#pragma once
// What the bot sees of the level: where the on-screen controls are, where the view points, which
// enemies there are and whether it could hit them. Only looking: nothing here changes the game.
#include <optional>
#include <vector>

#include "apps/autoplay/aim_control.h"
#include "engine/core/core.h"

namespace eng::render {
class Camera;
}
namespace eng::ui {
class RectTransform;
}
namespace game {
class InGameGUI;
class Gun;
}  // namespace game

namespace sniper_autoplay {

struct Target {
  eng::Ref<eng::Object> root;  // the soldier or vehicle
  eng::Vec3 aim_point{0.f};    // the middle of its head zone, else of its body
  bool head = false;           // aim_point is a head that still counts as one
  bool vehicle = false;        // tagged "Enemy": a job for the rocket launcher
  float distance = 0;
};

// What the centre of the screen is on.
struct CentreHit {
  eng::Object* root = nullptr;  // the enemy hit, null when the ray hits no enemy
  bool head = false;
  float distance = 0;
};

// Where a finger would press a control: the centre of its laid-out rectangle, when it is shown and
// not empty.
std::optional<eng::Vec2> control_point(eng::Object* o);

class SceneView {
 public:
  explicit SceneView(eng::World& world) : world_(world) {}

  // ---- the display ----
  game::InGameGUI* hud() const;
  int mode() const;  // InGameGUI.Mode: -1 start panel, 0 playing, 1 paused, 2 ended
  bool success_shown() const;
  bool failure_shown() const;
  int player_health() const;   // as the health label shows it
  int medic_kits() const;      // as the medical-kit label shows it

  // ---- controls: the screen point of a shown control, none when it is hidden ----
  std::optional<eng::Vec2> start_button() const;
  std::optional<eng::Vec2> fire_button() const;
  std::optional<eng::Vec2> zoom_button() const;
  std::optional<eng::Vec2> scope_slider() const;
  std::optional<eng::Vec2> switch_button() const;
  std::optional<eng::Vec2> medic_button() const;
  std::optional<eng::Vec2> air_strike_button() const;
  int air_strikes() const;   // as the display counts them
  int rockets_left() const;  // rocket packs the display counts
  // No control lies under this screen point (a drag that starts here only turns the view).
  bool free_of_controls(eng::Vec2 pixel) const;
  eng::Vec2 screen_size() const;

  // ---- the view ----
  eng::render::Camera* camera() const;
  eng::Object* look_object() const;  // the object the touch look turns
  // Angles are taken in the frame of what the player rides (the look's parent: a helicopter or
  // boat that turns on its own), so that only the look moves them; on foot that is the world.
  Angles look_angles() const;
  Angles camera_angles() const;
  Angles angles_to(const eng::Vec3& point) const;
  // What the player rides, if anything: "helicopter", "boat" or "".
  std::string ride() const;
  eng::Vec3 eye() const;
  float view_angle() const;
  // The look's limits from the level layout: min/max yaw, min/max pitch.
  bool look_limits(float& min_yaw, float& max_yaw, float& min_pitch, float& max_pitch) const;

  // ---- weapons ----
  game::Gun* current_gun() const;
  bool rocket_launcher_in_hand() const;
  bool scope_up() const;

  // ---- enemies ----
  std::vector<Target> targets() const;
  // The straight line from the eye to the aim point reaches that enemy first.
  bool in_sight(const Target& t) const;
  CentreHit centre_ray() const;

 private:
  eng::World& world_;
};

}  // namespace sniper_autoplay
