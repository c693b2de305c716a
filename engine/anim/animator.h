#pragma once
// Animator: an object's animation player. It holds named states, each a clip
// (see animation_clip.h), and plays one at a time on its object and the
// objects below it.
//
//   auto& anim = mole.add<Animator>();
//   anim.addState("MoleShow", moleShowClip);
//   anim.addState("MoleHit", moleHitClip, "MoleIdle");  // then back to idle
//   anim.play("MoleHit");     // from its start, even while it already plays
//   anim.currentState();      // "MoleHit": what plays now (tests ask this)
//
// Invariants:
// - play(state) always starts the state from time 0 and poses it at once; it
//   advances from the next frame on, by scaled time (or real time when
//   `realTime` is set) in the frame's lateUpdate, after the tweens.
// - Each event of the playing state fires exactly once each time the clip time
//   passes it: an event at the clip's end fires once when a non-looping state
//   ends, and again only when the state is played again. A looping state fires
//   its events once per turn.
// - An event may play another state, switch objects off or destroy them: the
//   events after it in that frame are dropped when the player is no longer
//   playing the same turn of the same state.
// - A non-looping state that ends stays posed at its end, or plays its `next`
//   state when it has one. A looping state never ends.
// - Switching the player on (its object or itself) plays `defaultState` from
//   its start; switching it off stops it where it stands.
// - Copies (clones of a template) share the clips and start stopped.
// - A state that is not there, or a track naming a missing child or property,
//   costs one error line, never a crash.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class Animator : public Behaviour {
 public:
  // ---- settings ----
  // Played from its start each time the player is switched on; "" for none.
  std::string defaultState;
  // Advance by real time, ignoring the game's time scale (default false).
  bool realTime = false;
  // Clip time per second of time (default 1).
  float speed = 1.0f;
  // Only a decoration (a help's pointing hand): while it plays, its frames
  // ask for the decoration pace (core/frame_pace.h).
  bool decoration = false;

  Animator() = default;
  // A copy (a clone of a template) has the same states and settings, and starts stopped.
  Animator(const Animator& other);

  // Adds a state (a state of the same name is replaced). `next` is the state
  // played when this one ends (ignored for looping clips); "" for none.
  void addState(std::string name, AnimClip clip, std::string next = {});
  // Adds a state named after its clip.
  void addState(AnimClip clip, std::string next = {});
  bool hasState(std::string_view name) const;

  // Plays a state from its start. An unknown state logs one line and changes nothing.
  void play(std::string_view state);
  // Stops playing; the objects keep the pose they have.
  void stop();

  // The state playing (or ended and held at its end); "" when none.
  const std::string& currentState() const { return current_ < 0 ? kNone : states_[static_cast<size_t>(current_)].name; }
  bool isPlaying(std::string_view state) const { return playing_ && currentState() == state; }
  // Whether a state plays and has not reached its end.
  bool playing() const { return playing_; }
  // How many times a state was started since the player was made (for tests and tools).
  int playCount() const { return plays_; }

  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  struct State {
    std::string name;
    AnimClip clip;
    std::string next;
    ClipPose pose;  // bound when first played, again when a bound object has gone
    bool bound = false;
  };
  static const std::string kNone;
  State* find(std::string_view name);
  // Fires the events in (from, to]; false when an event changed what plays.
  bool fireEvents(float from, float to, bool includeFrom);

  std::vector<State> states_;
  int current_ = -1;
  bool playing_ = false;
  float time_ = 0.0f;
  uint64_t startedFrame_ = 0;    // the frame play() was called in: no advance in that frame
  bool startEventsDue_ = false;  // the events at time 0 have not fired yet
  int plays_ = 0;                // counts every start; events check it to know they still belong
};

}  // namespace engine
