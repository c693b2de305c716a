#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour.
//
//   Sequence Door::open(float delay) {
//     co_await seconds(delay);
//     panel->setActive(true);
//   }
//   run("open", open(2.0f));   // stop("open") ends it early
//
// A started sequence runs at once up to its first co_await. Waiting on
// seconds() uses scaled game time, realSeconds() real time, nextFrame() one
// frame, endOfFrame() the end of the current frame (after drawing). A sequence
// may co_await another Sequence, which then runs to its end first, or a tween
// (flow/tween.h), which resumes it once the tween is over. Sequences stop when
// their owner's object is switched off or destroyed.

#include <coroutine>
#include <cstdint>
#include <string>
#include <utility>

namespace engine {

enum class WaitKind { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Tween };

struct WaitCondition {
  WaitKind kind = WaitKind::None;
  double until = 0.0;      // clock value to reach (scaled or real)
  uint64_t fromFrame = 0;  // the frame in which the wait began
  uint64_t tween = 0;      // the tween waited for (WaitKind::Tween)
};

class Sequence {
 public:
  struct promise_type {
    WaitCondition wait;
    std::coroutine_handle<promise_type> child;  // a sequence this one awaits
    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // Hands the coroutine over (to the scheduler or an awaiting parent).
  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a child to its end.
  bool await_ready() const noexcept { return !handle_; }
  void await_suspend(Handle parent) noexcept {
    parent.promise().child = release();
    parent.promise().wait = {};
  }
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The awaitables.
struct WaitAwaiter {
  WaitCondition condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept { h.promise().wait = condition; }
  void await_resume() const noexcept {}
};

WaitAwaiter seconds(float t);
WaitAwaiter realSeconds(float t);
WaitAwaiter nextFrame();
WaitAwaiter endOfFrame();

}  // namespace engine
