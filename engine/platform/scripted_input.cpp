/*
 * Builder calls append steps stamped with the cursor, an anchor plus a frame offset, and poll
 * later turns those steps into input calls one frame at a time. A step owns the same index in
 * steps_, anchor_frame_ and done_, which grow together in add. Building and polling share no
 * order: steps added between polls join the same scan.
 */
#include "engine/platform/scripted_input.h"

#include <algorithm>

namespace eng {

// Replaces the whole cursor, so offsets gathered by earlier waits are dropped. Clamping to 0 also
// keeps a frame anchor clear of -1, the mark for an unresolved one.
ScriptedInput& ScriptedInput::at_frame(int frame) {
  cursor_ = When{false, static_cast<double>(std::max(0, frame)), 0};
  return *this;
}

ScriptedInput& ScriptedInput::at_time(double seconds) {
  cursor_ = When{true, std::max(0.0, seconds), 0};
  return *this;
}

// Only the offset grows, which works even while a time anchor has no known frame:
// at_time(1.5).wait(5) lands five frames after the frame that reaches 1.5 s.
ScriptedInput& ScriptedInput::wait(int frames) {
  cursor_.offset += std::max(0, frames);
  return *this;
}

ScriptedInput::When ScriptedInput::cursor_at(int extra) const {
  When w = cursor_;
  w.offset += extra;
  return w;
}

void ScriptedInput::add(const When& w, std::variant<PointerInput, KeyInput, ScreenSize> what) {
  steps_.push_back(Step{w, what});
  anchor_frame_.push_back(-1);
  done_.push_back(false);
}

ScriptedInput& ScriptedInput::touch(int finger, TouchPhase phase, Vec2 position) {
  using K = PointerInput::Kind;
  K kind = K::Move;
  switch (phase) {
    case TouchPhase::Began: kind = K::Down; break;
    case TouchPhase::Moved: kind = K::Move; break;
    case TouchPhase::Ended: kind = K::Up; break;
    case TouchPhase::Cancelled: kind = K::Cancel; break;
    case TouchPhase::Stationary: return *this;  // nothing happens: a held finger is stationary anyway
  }
  add(cursor_, PointerInput{kind, finger, position});
  return *this;
}

ScriptedInput& ScriptedInput::tap(Vec2 p, int finger) { return hold(p, 1, finger); }

ScriptedInput& ScriptedInput::hold(Vec2 p, int frames, int finger) {
  frames = std::max(1, frames);
  add(cursor_at(0), PointerInput{PointerInput::Kind::Down, finger, p});
  add(cursor_at(frames), PointerInput{PointerInput::Kind::Up, finger, p});
  // One frame past the release: a tap at frame 2 is down in 2, up in 3, and leaves the cursor at
  // 4.
  cursor_.offset += frames + 1;
  return *this;
}

ScriptedInput& ScriptedInput::drag(Vec2 from, Vec2 to, int frames, int finger) {
  frames = std::max(1, frames);
  add(cursor_at(0), PointerInput{PointerInput::Kind::Down, finger, from});
  for (int i = 1; i <= frames; ++i) {
    // With 10 frames, t runs from 0.1 to 1 at offsets 1 to 10; the down is at 0, the up at 11.
    float t = static_cast<float>(i) / static_cast<float>(frames);
    add(cursor_at(i), PointerInput{PointerInput::Kind::Move, finger, from + (to - from) * t});
  }
  add(cursor_at(frames + 1), PointerInput{PointerInput::Kind::Up, finger, to});
  cursor_.offset += frames + 2;
  return *this;
}

ScriptedInput& ScriptedInput::hover(Vec2 p) {
  add(cursor_, PointerInput{PointerInput::Kind::Hover, 0, p});
  return *this;
}

ScriptedInput& ScriptedInput::key(Key k, bool down) {
  add(cursor_, KeyInput{k, down});
  return *this;
}

ScriptedInput& ScriptedInput::press_key(Key k, int frames) {
  frames = std::max(1, frames);
  add(cursor_at(0), KeyInput{k, true});
  add(cursor_at(frames), KeyInput{k, false});
  cursor_.offset += frames + 1;
  return *this;
}

ScriptedInput& ScriptedInput::screen(int width, int height) {
  add(cursor_, ScreenSize{width, height});
  return *this;
}

// Frame times are floats: their sum drifts by a few nanoseconds a frame, which must not push an
// event a whole frame late.
constexpr double kTimeSlack = 1e-5;

void ScriptedInput::poll(Input& input, const TimeState& time) {
  const int k = frame_;
  while (first_pending_ < steps_.size() && done_[first_pending_]) ++first_pending_;
  // Scans all pending steps because at_frame may move the cursor backwards, so list order need not
  // be time order. Steps due in one frame fire in list order.
  for (size_t i = first_pending_; i < steps_.size(); ++i) {
    if (done_[i]) continue;
    const When& w = steps_[i].when;
    if (anchor_frame_[i] < 0) {
      if (!w.by_time) anchor_frame_[i] = static_cast<int>(w.at);
      else if (elapsed_ + kTimeSlack >= w.at) anchor_frame_[i] = k;
      else continue;
    }
    // Less-than rather than inequality: a step added after its frame has passed fires at the next
    // poll instead of being lost.
    if (k < anchor_frame_[i] + w.offset) continue;
    done_[i] = true;
    ++fired_;
    std::visit(
        [&](const auto& e) {
          using E = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<E, ScreenSize>) input.set_screen_size(e.width, e.height);
          else input.push(e);
        },
        steps_[i].what);
  }
  // Advanced after the scan, so elapsed_ holds the start time of the frame being polled.
  ++frame_;
  elapsed_ += time.unscaled_delta_time;
}

}  // namespace eng
