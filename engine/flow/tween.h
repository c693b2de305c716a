#pragma once
// Value tweens: a float or a 3D vector from a start to an end value over a
// duration with an easing curve. Every tween runs under a text key; keys are
// global, and starting a tween under the key of a running one stops the
// running one where it stands, without its end callback. A tween with an
// owner stops silently once the owner is destroyed: its callbacks never run
// for an object that no longer exists.
//
// start() returns a handle that a sequence may co_await, so that steps read
// in order in one place:
//
//   Sequence Card::present() {
//     co_await tweens().start("Slide", from, to, 0.5f, Ease::CubicOut, moveTo, {}, this);
//     speak();                                // the slide is over
//     co_await seconds(1.0f);
//     openNext();
//   }
//
// The sequence resumes in the frame after the tween is over: finished (its end
// callback has run), stopped, replaced under its key, or gone with its owner.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/flow/sequence.h"

namespace engine {

enum class Ease { Linear, CubicIn, CubicOut, CubicInOut };

float applyEase(Ease ease, float t);

// One started tween, to look at or to co_await in a sequence.
class TweenHandle {
 public:
  explicit TweenHandle(uint64_t id = 0) : id_(id) {}
  uint64_t id() const { return id_; }
  bool running() const;

  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}

 private:
  uint64_t id_;
};

class Tweens {
 public:
  using FloatStep = std::function<void(float)>;
  using VecStep = std::function<void(glm::vec3)>;
  using End = std::function<void()>;

  TweenHandle start(std::string key, float from, float to, float duration, Ease ease, FloatStep onStep, End onEnd = {},
                    const Tracked* owner = nullptr);
  TweenHandle start(std::string key, glm::vec3 from, glm::vec3 to, float duration, Ease ease, VecStep onStep, End onEnd = {},
                    const Tracked* owner = nullptr);

  // Stops the tween under the key, without its end callback.
  void stop(std::string_view key);
  bool isRunning(std::string_view key) const;
  bool isRunning(const TweenHandle& tween) const;
  size_t count() const;
  void clear();

  // Advances every tween by the frame's scaled time.
  void update(float delta);

 private:
  struct Tween {
    uint64_t id = 0;
    std::string key;
    glm::vec3 from{0}, to{0};
    bool isVector = false;
    float duration = 0, elapsed = 0;
    Ease ease = Ease::Linear;
    FloatStep floatStep;
    VecStep vecStep;
    End onEnd;
    bool hasOwner = false;
    std::weak_ptr<Lifetime> owner;
    bool dead = false;
  };
  static Tween make(std::string key, glm::vec3 from, glm::vec3 to, float duration, Ease ease, End onEnd, const Tracked* owner);
  TweenHandle add(Tween t);
  std::vector<std::unique_ptr<Tween>> tweens_;
  uint64_t lastId_ = 0;
};

Tweens& tweens();

}  // namespace engine
