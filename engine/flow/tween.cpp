/*
 * Moves values along easing curves and reports them through callbacks on each update. Floats and
 * vectors share one record, a float travelling in the x component. Stopping a tween only marks it
 * dead, because a callback may do so while update() walks the list; update() erases the dead at
 * its end. Sequences wait by id and not by key, so a replacement under the same key does not hold
 * them up.
 */
#include "engine/flow/tween.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/services.h"

namespace engine {

Tweens& tweens() { return service<Tweens>(); }

float applyEase(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::CubicIn: return t * t * t;
    case Ease::CubicOut: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    // The two halves meet at 0.5: 0.25 gives 4 * 0.015625 = 0.0625, and 0.75 gives u = 0.5 and so
    // 1 - 0.0625 = 0.9375.
    case Ease::CubicInOut:
      if (t < 0.5f) return 4.0f * t * t * t;
      {
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * u / 2.0f;
      }
  }
  return t;
}

bool TweenHandle::running() const { return tweens().isRunning(*this); }

void TweenHandle::await_suspend(Sequence::Handle h) const noexcept {
  WaitCondition wait;
  wait.kind = WaitKind::Tween;
  wait.tween = id_;
  h.promise().wait = wait;
}

TweenHandle Tweens::add(Tween t) {
  // Tweens with an empty key never replace one another.
  if (!t.key.empty()) stop(t.key);
  // Ids start at 1, so a default handle, with id 0, matches no tween and awaiting it does not
  // suspend.
  t.id = ++lastId_;
  const TweenHandle handle(t.id);
  tweens_.push_back(std::make_unique<Tween>(std::move(t)));
  return handle;
}

Tweens::Tween Tweens::make(std::string key, glm::vec3 from, glm::vec3 to, float duration, Ease ease, End onEnd,
                           const Tracked* owner) {
  Tween t;
  t.key = std::move(key);
  t.from = from;
  t.to = to;
  t.duration = duration;
  t.ease = ease;
  t.onEnd = std::move(onEnd);
  if (owner) {
    // An expired weak pointer looks the same as one never set; this flag tells a lost owner from
    // no owner.
    t.hasOwner = true;
    t.owner = owner->lifetime();
  }
  return t;
}

TweenHandle Tweens::start(std::string key, float from, float to, float duration, Ease ease, FloatStep onStep, End onEnd,
                          const Tracked* owner) {
  Tween t = make(std::move(key), glm::vec3(from, 0, 0), glm::vec3(to, 0, 0), duration, ease, std::move(onEnd), owner);
  t.floatStep = std::move(onStep);
  return add(std::move(t));
}

TweenHandle Tweens::start(std::string key, glm::vec3 from, glm::vec3 to, float duration, Ease ease, VecStep onStep, End onEnd,
                          const Tracked* owner) {
  Tween t = make(std::move(key), from, to, duration, ease, std::move(onEnd), owner);
  t.isVector = true;
  t.vecStep = std::move(onStep);
  return add(std::move(t));
}

void Tweens::stop(std::string_view key) {
  for (auto& t : tweens_) {
    if (!t->dead && t->key == key) t->dead = true;
  }
}

bool Tweens::isRunning(std::string_view key) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return !t->dead && t->key == key; });
}

bool Tweens::isRunning(const TweenHandle& tween) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) { return !t->dead && t->id == tween.id(); });
}

size_t Tweens::count() const {
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->dead; }));
}

void Tweens::clear() { tweens_.clear(); }

void Tweens::update(float delta) {
  // Tweens started by a callback during this pass begin on the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    // Records are held by pointer, so this reference stays good when a callback starts a tween and
    // the vector grows.
    Tween& t = *tweens_[i];
    if (t.dead) continue;
    if (t.hasOwner && t.owner.expired()) {
      t.dead = true;
      continue;
    }
    t.elapsed += delta;
    // Decided before the division below, so a duration of zero finishes on the first update with k
    // = 1 and is never divided by.
    const bool finished = t.elapsed + 1e-6f >= t.duration;
    const float k = finished ? 1.0f : applyEase(t.ease, t.elapsed / t.duration);
    const glm::vec3 value = t.from + (t.to - t.from) * k;
    if (t.isVector) {
      if (t.vecStep) t.vecStep(value);
    } else if (t.floatStep) {
      t.floatStep(value.x);
    }
    // The step callback may have stopped this tween or started another under its key; the end
    // callback must then not run.
    if (!finished || t.dead) continue;
    // Marked before the end callback, which therefore sees the tween as over and may reuse its
    // key.
    t.dead = true;
    // The step callback may also have destroyed the owner.
    if (t.hasOwner && t.owner.expired()) continue;
    if (t.onEnd) {
      End end = std::move(t.onEnd);
      end();
    }
    invalidate();
  }
  std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

}  // namespace engine
