#include "apps/autoplay/fingers.h"

#include "engine/platform/input.h"

namespace sniper_autoplay {

void Fingers::begin_frame() {
  for (State& s : fingers_) s.changed = s.moved = false;
}

bool Fingers::press(Finger f, eng::Vec2 at) {
  State& s = state(f);
  if (s.down || s.changed) return false;
  eng::Input::of(world_).push(eng::PointerInput{eng::PointerInput::Kind::Down, static_cast<int>(f), at});
  s.down = s.changed = true;
  s.position = at;
  return true;
}

bool Fingers::move_to(Finger f, eng::Vec2 at) {
  State& s = state(f);
  // A move in the frame the finger went down would only be seen a frame later; keep it simple.
  if (!s.down || s.changed || s.moved) return false;
  eng::Input::of(world_).push(eng::PointerInput{eng::PointerInput::Kind::Move, static_cast<int>(f), at});
  s.moved = true;
  s.position = at;
  return true;
}

bool Fingers::lift(Finger f) {
  State& s = state(f);
  if (!s.down || s.changed) return false;
  eng::Input::of(world_).push(eng::PointerInput{eng::PointerInput::Kind::Up, static_cast<int>(f), s.position});
  s.down = false;
  s.changed = true;
  return true;
}

}  // namespace sniper_autoplay
