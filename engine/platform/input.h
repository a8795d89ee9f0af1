#pragma once
// Touches, keys and pointer axes, polled once per frame in step 1 of World::step.
//
//   eng::Input& in = eng::Input::of(world);
//   for (const eng::Touch& t : in.touches())
//     if (t.phase == eng::TouchPhase::Moved) yaw += t.delta_position.x * per_pixel;
//   if (in.get_button("Aim")) ...;          float dx = in.get_axis("Mouse X");
//
// Positions are pixels with the origin at the bottom-left corner of the screen, y up.
// Every event source (the SDL window, a scripted run) hands its events to push(); the frame's
// touches are built from that one queue, so a scripted tap and a real one are the same thing.
//
// Per finger and per key at most one change of state happens in a frame: a finger that goes down
// and up between two frames is "Began" in one frame and "Ended" in the next, never lost. Moves
// after a "Began" in the same frame wait for the next frame.
//
// The interface layer routes touches to widgets from an after-input hook (add_after_input), so
// widgets learn about a touch in the same frame as game code; touches() keeps every raw touch,
// whether or not a widget took it.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/input_keys.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };
const char* touch_phase_name(TouchPhase p);

struct Touch {
  int finger_id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.f};        // pixels, bottom-left origin
  Vec2 delta_position{0.f};  // pixels moved since the previous frame
  Vec2 start_position{0.f};  // where the finger went down
};

// A pointer event as every source reports it. Hover is the desktop mouse moving with no button
// held: it moves the mouse position and the pointer axes but is not a touch.
struct PointerInput {
  enum class Kind : uint8_t { Down, Move, Up, Cancel, Hover };
  Kind kind = Kind::Down;
  int finger = 0;
  Vec2 position{0.f};
  bool operator==(const PointerInput&) const = default;
};

struct KeyInput {
  Key key = Key::None;
  bool down = true;
  bool operator==(const KeyInput&) const = default;
};

class Input;

// Something that produces events on its own schedule (a script). Polled at the start of every
// input step, before the frame's touches are built. Window events are pushed by the app loop
// instead (see sdl_input.h).
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(Input& input, const TimeState& time) = 0;
};

class Input : public System {
 public:
  // The installed input system, or a new one with no source (events only through push()).
  static Input& of(World& w);

  // ---- event intake, shared by every source ----
  void push(const PointerInput& e);
  void push(const KeyInput& e);
  // Cancels every finger that is down and releases every key (focus lost, app sent to background).
  void cancel_all();
  void set_screen_size(int width, int height);
  template <class S, class... A>
  S& add_source(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S* raw = s.get();
    sources_.push_back(std::move(s));
    return *raw;
  }
  void remove_source(const InputSource& s);
  // Called at the end of every input step, after the touches are known (touch routing).
  void add_after_input(std::function<void(World&)> fn) { after_input_.push_back(std::move(fn)); }

  // ---- touches ----
  const std::vector<Touch>& touches() const { return touches_; }  // in the order fingers went down
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch& get_touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
  const Touch* find_touch(int finger_id) const;

  // ---- mouse, keys, named buttons and axes ----
  Vec2 mouse_position() const { return mouse_position_; }
  bool get_key(Key k) const;
  bool get_key_down(Key k) const;  // went down this frame
  bool get_key_up(Key k) const;    // went up this frame
  // Named buttons: "Aim" (right mouse or Z), "Fire1" (left mouse or left control), "Cancel"
  // (Escape, the phone's back button), "Submit" (Return), "Jump" (Space). Rebind with
  // set_button_keys. An unknown name reads as not pressed and is reported once.
  bool get_button(std::string_view name) const;
  bool get_button_down(std::string_view name) const;
  bool get_button_up(std::string_view name) const;
  void set_button_keys(const std::string& name, std::vector<Key> keys);
  // "Mouse X" / "Mouse Y": this frame's pointer movement in pixels (hover moves and moves of
  // finger 0) times mouse_axis_scale. Unknown names read 0 and are reported once.
  float get_axis(std::string_view name) const;
  float mouse_axis_scale = 0.1f;

  // ---- screen and device requests (the platform layer reads these flags) ----
  int screen_width() const { return screen_width_; }
  int screen_height() const { return screen_height_; }
  bool keep_awake() const { return keep_awake_; }
  void set_keep_awake(bool on) { keep_awake_ = on; }
  bool auto_rotation() const { return auto_rotation_; }
  void set_auto_rotation(bool on) { auto_rotation_ = on; }

  uint64_t frame() const { return frame_; }
  void on_input(World& w) override;

 private:
  struct Finger {
    Touch touch;
    bool changed = false;  // took its one change of state this frame
  };
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  Finger* find_finger(int id);
  void build_touches();
  void build_keys();
  const std::vector<Key>* button_keys(std::string_view name) const;

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::vector<std::function<void(World&)>> after_input_;
  std::deque<PointerInput> pointer_queue_;
  std::deque<KeyInput> key_queue_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  KeyState keys_[static_cast<size_t>(Key::Count)];
  std::unordered_map<std::string, std::vector<Key>> buttons_{
      {"Aim", {Key::MouseRight, Key::Z}},
      {"Fire1", {Key::MouseLeft, Key::LeftControl}},
      {"Cancel", {Key::Escape}},
      {"Submit", {Key::Return}},
      {"Jump", {Key::Space}}};
  mutable std::vector<std::string> reported_;
  Vec2 mouse_position_{0.f};
  Vec2 pointer_motion_{0.f};  // pixels this frame, for the mouse axes
  int screen_width_ = 1280;
  int screen_height_ = 720;
  bool keep_awake_ = false;
  bool auto_rotation_ = false;
  uint64_t frame_ = 0;
};

}  // namespace eng
