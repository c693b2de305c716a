#pragma once
// Focusable: marks a thing a child plays with (a piece, a bin, a drum, a hole,
// a flipper) so that the focus highlight (engine/app/focus_navigator.h) can
// reach it with the arrows, Tab, a gamepad or one switch, and act on it with
// Space or Enter. A game names its playable things by adding one; every
// interactable Button is reached without one.
//
// Acting plays, at the thing's place on the screen, the touches a finger
// would make there, so the game's own touch rules decide what happens:
//   Tap    a press and a release at its centre
//   Hold   pressed while the key (or the switch) is held, released with it
//   Swipe  a stroke from its centre by `stroke`
//   Drag   picks it up (a press at its centre); the highlight then moves over
//          the targets of its `group`, the finger following it, and the next
//          act puts it down there (the release)
//   Steer  presses at its centre; then held arrows move the finger, at
//          `steerSpeed`, until the next act lets go (with one switch the
//          finger sweeps from side to side by itself)
//   Target a place a Drag of its `group` is put down on: reached only while
//          carrying one
// A game whose act is not a finger's gesture (a ball sent to a figure through
// the belts between) sets `onAct`, which then runs instead of the touches.
// Used by every game room for its pieces, places and controls of play.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class Focusable : public Behaviour {
 public:
  enum class Action { Tap, Hold, Swipe, Drag, Steer, Target };

  Action action = Action::Tap;
  // Drag and Target: which targets a piece is put down on (default: the one group).
  std::string group;
  // Swipe: the stroke, in shares of the screen's short side, x right and y up (default none).
  glm::vec2 stroke{0.0f};
  // Steer: the finger's speed while an arrow is held, in shares of the short side a second.
  float steerSpeed = 0.6f;
  // Runs instead of the touches when set.
  std::function<void()> onAct;
  // Whether the highlight may rest on it now (a game clears it for a piece in flight; default true).
  bool reachable = true;
};

// Keys a game reads itself while this component is active (the maze's arrows
// while the ball rolls, the pinball's flippers on Left and Right, the
// hammer's arrows and Space): the highlight leaves them to the game and is
// moved with Tab and the other keys instead.
class KeysForGame : public Behaviour {
 public:
  std::vector<std::string> keys;
};

// Marks what is for grown-ups while active. On a canvas, a whole screen for
// grown-ups (its settings, its links): one-switch play stands aside there, so
// the device's touches stay ordinary touches and the highlight does not step
// by itself; the keys move it as on any screen. On a control (the padlock
// held to open that screen), a touch that begins on it stays a touch while
// the others are the switch, so a grown-up can always reach the settings.
class ForGrownUps : public Behaviour {};

}  // namespace engine
