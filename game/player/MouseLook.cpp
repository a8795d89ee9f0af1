/*
 * Adds finger drags, or mouse movement until the first touch, to a pair of target angles. A second
 * pair follows the targets smoothly, and the object's rotation in turn eases towards that pair.
 * The first late update is special: it places the object at the starting yaw, then puts back the
 * limits that start() had set aside. Later updates read input only while the game is in its
 * playing mode.
 */
#include "game/player/MouseLook.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "game/names.h"
#include "game/ui/InGameGUI.h"
#if __has_include("game/enemies/array_start_pos.h")
#include "game/enemies/array_start_pos.h"
#include "game/names.h"
#define PLAYER_HAS_LAYOUT 1
#endif

namespace game {

ENGINE_REGISTER(MouseLook)

namespace {
constexpr float kPixelsPerViewAngle = 600.f;
constexpr float kStartPosePitch = 40.f;

// A layout may give its limits either way round; they still bound a range.
float clamp_range(float v, float a, float b) { return std::clamp(v, std::min(a, b), std::max(a, b)); }
}  // namespace

void MouseLook::describe(eng::TypeBuilder<MouseLook>& t) {
  t.field("axes", &MouseLook::axes);
  t.field("sensitivityX", &MouseLook::sensitivityX);
  t.field("sensitivityY", &MouseLook::sensitivityY);
  t.field("minimumX", &MouseLook::minimumX);
  t.field("maximumX", &MouseLook::maximumX);
  t.field("minimumY", &MouseLook::minimumY);
  t.field("maximumY", &MouseLook::maximumY);
  t.field("rotationXtemp", &MouseLook::rotationXtemp);
  t.field("rotationYtemp", &MouseLook::rotationYtemp);
  t.field("noiseX", &MouseLook::noiseX);
  t.field("noiseY", &MouseLook::noiseY);
  t.op("called_once_time", &MouseLook::called_once_time);
  t.op("set_xtemp", &MouseLook::set_xtemp);
  t.op("do_not_move", &MouseLook::do_not_move);
  t.op("now_move", &MouseLook::now_move);
}

void MouseLook::awake() {
  // The yaw to begin with when the level has no layout to replace it.
  start_x_rot_value = 35;
  is_flag_ignore_limit = false;
}

// Opens the mouse path again after an earlier touch has closed it.
void MouseLook::on_enable() { my_once_time_bool = true; }

void MouseLook::start() {
  // The look sensitivity the player set in the settings (the slider stores it under "sen_value").
  if (eng::prefs().has_key(game::keys::sen_value))
    sensitivity = std::clamp(eng::prefs().get_float(game::keys::sen_value), 0.1f, 2.f);
#ifdef PLAYER_HAS_LAYOUT
  if (eng::Object* env = world().find_with_tag(tags::env))
    if (auto* layout = env->get_component<array_start_pos>()) {
      minimumX = layout->rot_x_limits.y;
      maximumX = layout->rot_x_limits.x;
      rotationXtemp = start_x_rot_value = layout->rot_x_limits.z;
      minimumY = layout->rot_y_limits.y;
      maximumY = layout->rot_y_limits.x;
    }
#endif
  // The real limits must be saved before the pitch range is narrowed below, since the first
  // late_update restores them from here.
  x_min_limit = minimumX;
  x_max_limit = maximumX;
  y_min_limit = minimumY;
  y_max_limit = maximumY;
  minimumY = -kStartPosePitch;
  maximumY = kStartPosePitch;
  called_once_time();
}

void MouseLook::refresh_sensitivity() {
  eng::render::Camera* cam = eng::render::Camera::main(world());
  float fov = cam ? cam->field_of_view : 60.f;
  // Replaces the fields' starting values: a view angle of 60 gives 0.1 degrees per pixel, and 15
  // gives 0.025.
  sensitivityX = sensitivityY = fov / kPixelsPerViewAngle;
}

void MouseLook::drift_step() {
  float T = eng::Time::time();
  float s = eng::Time::time_scale();
  int rx = eng::Random::range(-10, 10);
  int ry = eng::Random::range(-10, 10);
  // The drift moves a hundredth of the way to a new random value each step. With noiseX at 0.1
  // that value stays within 0.2 degrees, and a time scale of 0 stops the drift.
  noisedeltaX += s * ((noiseX * std::cos(T) * static_cast<float>(rx) / 5.f) - noisedeltaX) / 100.f;
  noisedeltaY += s * ((noiseY * std::sin(T) * static_cast<float>(ry) / 5.f) - noisedeltaY) / 100.f;
}

void MouseLook::smoothing_step() {
  float s = eng::Time::time_scale();
  // Covers a third of the gap per step at normal time: from 0 towards 30 it goes to 10 and then
  // about 16.7.
  rotationX += s * (rotationXtemp - rotationX) / 3.f;
  rotationY += s * (rotationYtemp - rotationY) / 3.f;
  // Only the pitch is limited here. The yaw stays in range because its target is clamped at the
  // end of late_update.
  rotationY = clamp_range(rotationY, minimumY, maximumY);
}

void MouseLook::turn_towards(float fraction) {
  eng::Quat want = eng::euler(-rotationY, rotationX, 0.f);
  object().set_local_rotation(eng::slerp(object().local_rotation(), want, fraction));
}

void MouseLook::called_once_time() {
  refresh_sensitivity();
  drift_step();
  smoothing_step();
  turn_towards(9.f * eng::Time::delta_time());
}

void MouseLook::late_update() {
  if (!is_flag_ignore_limit) {
    // Target and smoothed yaw are set together, so the view does not glide in from 0.
    rotationX = rotationXtemp = start_x_rot_value;
    rotationY = clamp_range(rotationYtemp, minimumY, maximumY);
    rotationX = clamp_range(rotationX, minimumX, maximumX);
    object().set_local_rotation(eng::euler(rotationY, rotationX, 0.f));
    is_flag_ignore_limit = true;
    minimumX = x_min_limit;
    maximumX = x_max_limit;
    minimumY = y_min_limit;
    maximumY = y_max_limit;
    return;
  }
  if (InGameGUI::Mode != InGameGUI::kModePlaying) return;

  // Every platform takes this path: on the desktop the mouse arrives as finger 0.
  eng::Input& input = eng::Input::of(world());
  float dt = eng::Time::delta_time();
  if (input.touch_count() > 0) {
    // From the first touch on, the mouse branch stays shut until the component is enabled again.
    my_once_time_bool = false;
    for (const eng::Touch& t : input.touches()) {
      // Smoothing runs only for a finger that moves, so the view stops as soon as the finger
      // rests, even short of its target. Two moving fingers give two steps in one frame.
      if (t.phase != eng::TouchPhase::Moved || axes != MouseXAndY) continue;
      refresh_sensitivity();
      drift_step();
      rotationXtemp += t.delta_position.x * sensitivityX * sensitivity + noisedeltaX;
      rotationYtemp += t.delta_position.y * sensitivityY * sensitivity + noisedeltaY;
      smoothing_step();
      turn_towards(9.f * dt);
    }
  } else if (my_once_time_bool) {
    drift_step();
    // The player's sensitivity multiplier is not applied on this path.
    rotationXtemp += input.get_axis("Mouse X") * sensitivityX + noisedeltaX;
    rotationYtemp += input.get_axis("Mouse Y") * sensitivityY + noisedeltaY;
    smoothing_step();
    turn_towards(5.f * dt);
  }
  // Clamping the targets keeps a drag past the limit from building up, so dragging back turns the
  // view at once.
  rotationXtemp = clamp_range(rotationXtemp, x_min_limit, x_max_limit);
  rotationYtemp = clamp_range(rotationYtemp, y_min_limit, y_max_limit);
}

}  // namespace game
