#pragma once
// Resumable routines, as C++20 coroutines. A routine is a member function returning eng::Routine:
//
//   eng::Routine fire_burst() {
//     for (int i = 0; i < 3; ++i) { shoot(); co_await eng::WaitSeconds{0.2f}; }
//     co_await eng::NextFrame{};
//     co_await eng::WaitUntil{[this] { return reloaded_; }};
//     co_await request;              // any std::shared_ptr<X> whose X has `bool done() const`
//   }
//   start_routine(fire_burst());
//
// start_routine runs the routine at once up to its first wait; the world resumes it in step 5 of a
// later frame once the wait is over. Waits in seconds use game time, so they stand still at time
// scale 0. A routine belongs to the component that started it and ends with it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace eng {

struct RoutineState {
  bool done = false;
  bool stop_requested = false;
};

// Handle to a started routine: stop it, or ask whether it has finished.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool valid() const { return state_ != nullptr; }
  bool done() const { return !state_ || state_->done; }
  const std::shared_ptr<RoutineState>& state() const { return state_; }

 private:
  std::shared_ptr<RoutineState> state_;
};

struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct NextFrame {};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

template <class T>
concept Completion = requires(const T& t) {
  { t.done() } -> std::convertible_to<bool>;
};

namespace detail {
double routine_game_time();
double routine_real_time();
uint64_t routine_frame();
void routine_failed(const char* what);
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    std::function<bool()> wait;  // empty: resume in the next frame
    uint64_t suspended_frame = 0;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      promise_type* p;
      std::function<bool()> cond;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept {
        p->wait = std::move(cond);
        p->suspended_frame = detail::routine_frame();
      }
      void await_resume() const noexcept {}
    };

    Awaiter await_transform(WaitSeconds w) {
      double until = detail::routine_game_time() + w.seconds;
      return {this, [until] { return detail::routine_game_time() >= until; }};
    }
    Awaiter await_transform(WaitRealSeconds w) {
      double until = detail::routine_real_time() + w.seconds;
      return {this, [until] { return detail::routine_real_time() >= until; }};
    }
    Awaiter await_transform(NextFrame) { return {this, {}}; }
    Awaiter await_transform(WaitUntil w) { return {this, std::move(w.condition)}; }
    Awaiter await_transform(WaitWhile w) {
      return {this, [c = std::move(w.condition)] { return !c(); }};
    }
    Awaiter await_transform(RoutineHandle h) {
      return {this, [h] { return h.done(); }};
    }
    template <Completion C>
    Awaiter await_transform(std::shared_ptr<C> c) {
      return {this, [c] { return !c || c->done(); }};
    }
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = nullptr;
  }
  Handle h_;
};

}  // namespace eng
