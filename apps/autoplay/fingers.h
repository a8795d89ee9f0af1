#pragma once
// The bot's fingers on the touch screen. Everything goes through eng::Input::push, the path the
// window's touches take, so the game cannot tell the bot from a person. A finger changes state
// (down, up) at most once per frame, as a real finger between two frames would.
#include <array>

#include "engine/core/math.h"

namespace eng {
class World;
}

namespace sniper_autoplay {

enum class Finger : int { look = 0, fire = 1, hand = 2 };  // hand: taps and the scope slider

class Fingers {
 public:
  explicit Fingers(eng::World& world) : world_(world) {}

  // Starts a frame: every finger may change state again.
  void begin_frame();

  bool is_down(Finger f) const { return state(f).down; }
  eng::Vec2 position(Finger f) const { return state(f).position; }
  // Whether the finger may go down or up in this frame.
  bool can_change(Finger f) const { return !state(f).changed; }

  // Each returns false (and does nothing) when the finger cannot do that in this frame.
  bool press(Finger f, eng::Vec2 at);
  bool move_to(Finger f, eng::Vec2 at);
  bool move_by(Finger f, eng::Vec2 delta) { return move_to(f, position(f) + delta); }
  bool lift(Finger f);

 private:
  struct State {
    bool down = false;
    bool changed = false;  // went down or up in this frame
    bool moved = false;    // moved in this frame
    eng::Vec2 position{0.f};
  };
  State& state(Finger f) { return fingers_[static_cast<size_t>(f)]; }
  const State& state(Finger f) const { return fingers_[static_cast<size_t>(f)]; }

  eng::World& world_;
  std::array<State, 3> fingers_{};
};

}  // namespace sniper_autoplay
