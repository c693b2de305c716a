#pragma once
// TapCarry: a drag game's piece carried by taps instead of a held drag (the
// grown-ups' "tap to pick up, tap to put down", access::tapToPlace()). A tap
// on a piece lifts it: it grows a little and rocks gently (while motion is
// kept down it only grows) and waits where it is. The end of the next touch
// puts it down where that touch ended, and the game judges the place as it
// judges a drop: a right place takes it, a wrong one wobbles it back,
// anywhere else it goes back. A touch that picks a piece and ends over a
// place puts it there at once, so a drag still works.
//
// The game keeps its own record of the piece in hand (its index and finger)
// and asks TapCarry only to show the lift and to say which touch is which.

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class TapCarry {
 public:
  static constexpr float kLiftScale = 1.15f;
  static constexpr float kRockDegrees = 6.0f;
  static constexpr float kRockSeconds = 0.3f;  // one swing from side to side

  // Whether the setting is on (read afresh, so the grown-ups' change counts at the next visit's first touch).
  static bool enabled();

  bool holding() const { return static_cast<bool>(piece_); }
  const engine::SceneObject* piece() const { return piece_.get(); }

  // Lifts the piece: grown by kLiftScale, rocking, until putDown. `game` is
  // the behaviour this carry is a member of: the rocking stops with it.
  void lift(engine::SceneObject& piece, const engine::Behaviour& game);
  // The piece at rest again: its scale and upright; nothing when none is held.
  void putDown();

 private:
  void rock(float towards);

  engine::Ref<engine::SceneObject> piece_;
  const engine::Behaviour* game_ = nullptr;
  glm::vec3 restScale_{1.0f};
};

}  // namespace game
