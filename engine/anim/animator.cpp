/*
 * Plays one named clip state at a time. play() binds the state's clip to the objects, resets the
 * clip time and poses them. From then on lateUpdate() moves the time, writes the pose and has
 * fireEvents() send what the time passed. Events can call back into this player, so the pose and
 * time are set before they go out, and nothing is assumed unchanged after them.
 */
#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/frame_pace.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

const std::string Animator::kNone;

// Poses are left unbound, since the other player's are tied to its own objects.
Animator::Animator(const Animator& other)
    : Behaviour(other), defaultState(other.defaultState), realTime(other.realTime), speed(other.speed) {
  for (const State& s : other.states_) states_.push_back(State{s.name, s.clip, s.next, {}, false});
}

void Animator::addState(std::string name, AnimClip clip, std::string next) {
  if (!clip) {
    Log::error("Animator on \"", object().name(), "\": state \"", name, "\" has no clip; left out");
    return;
  }
  // Replacing in place keeps the state's index, so current_ still points at the right entry.
  if (State* s = find(name)) {
    *s = State{std::move(name), std::move(clip), std::move(next), {}, false};
    return;
  }
  states_.push_back(State{std::move(name), std::move(clip), std::move(next), {}, false});
}

void Animator::addState(AnimClip clip, std::string next) {
  std::string name = clip ? clip->name : std::string{};
  addState(std::move(name), std::move(clip), std::move(next));
}

bool Animator::hasState(std::string_view name) const {
  for (const State& s : states_) {
    if (s.name == name) return true;
  }
  return false;
}

Animator::State* Animator::find(std::string_view name) {
  for (State& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::play(std::string_view name) {
  State* s = find(name);
  if (!s) {
    Log::error("Animator on \"", object().name(), "\" has no state \"", name, "\"");
    return;
  }
  if (!s->bound || s->pose.stale()) {
    s->pose = ClipPose(s->clip, object());
    s->bound = true;
  }
  // An index survives states_ growing; a pointer would not.
  current_ = static_cast<int>(s - states_.data());
  playing_ = true;
  time_ = 0.0f;
  startedFrame_ = Time::frameCount();
  startEventsDue_ = true;
  ++plays_;
  s->pose.apply(0.0f);
  invalidate();
}

void Animator::stop() { playing_ = false; }

void Animator::onEnable() {
  if (!defaultState.empty()) play(defaultState);
}

void Animator::onDisable() { stop(); }

bool Animator::fireEvents(float from, float to, bool includeFrom) {
  const State& s = states_[static_cast<size_t>(current_)];
  const AnimClip clip = s.clip;  // the state may be replaced by an event
  const int turn = plays_;
  const int state = current_;
  // Tested first after each send, before any member is read, as the event may have destroyed this
  // player.
  const Ref<Behaviour> self(this);
  for (const AnimationEvent& e : clip->events) {
    // The start is normally left out because the previous frame already fired it: after a step to
    // 0.5, the next step to 0.7 skips an event at 0.5.
    const bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
    if (!inside) continue;
    send(object(), e.function, e.argument);
    // The event may have destroyed, stopped or restarted this player.
    if (!self || !playing_ || plays_ != turn || current_ != state || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::lateUpdate() {
  if (!playing_ || current_ < 0) return;
  if (decoration) FramePace::decoration();
  const float dt = Time::frameCount() == startedFrame_ ? 0.0f : (realTime ? Time::unscaledDelta() : Time::delta()) * speed;
  State* s = &states_[static_cast<size_t>(current_)];
  const float length = s->clip->duration();
  const float from = time_;
  float to = time_ + dt;
  const bool includeFrom = startEventsDue_;
  // Cleared before any event goes out, so a play() made by an event can set it again.
  startEventsDue_ = false;

  if (s->clip->loop && length > 0.0f) {
    if (to > length) {
      // The end of this turn, then the new turn from 0.
      time_ = length;
      s->pose.apply(length);
      if (!fireEvents(from, length, includeFrom)) return;
      s = &states_[static_cast<size_t>(current_)];
      // With length 1, a step from 0.9 to 1.2 fires (0.9, 1], then wraps to 0.2 and fires [0,
      // 0.2].
      to = std::fmod(to - length, length);
      time_ = to;
      s->pose.apply(to);
      fireEvents(0.0f, to, true);
      return;
    }
    time_ = to;
    s->pose.apply(to);
    fireEvents(from, to, includeFrom);
    return;
  }

  const bool ends = to >= length;
  time_ = ends ? length : to;
  s->pose.apply(time_);
  if (!fireEvents(from, time_, includeFrom)) return;
  if (!ends) return;
  s = &states_[static_cast<size_t>(current_)];
  // Cleared before play(), which sets it again for the next state.
  playing_ = false;
  if (!s->next.empty()) play(s->next);
}

}  // namespace engine
