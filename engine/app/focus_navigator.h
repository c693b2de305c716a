#pragma once
// The focus highlight: a ring that keys, a gamepad or one switch move over
// everything a child can act on, so a child who cannot point, tap, hold or
// drag plays every scene too.
//
// What it reaches: every interactable Button, and every thing a game names
// with a Focusable (engine/ui/focusable.h), while a tap at its centre would
// reach it (a control drawn over it hides it). The arrows move the ring to
// the nearest thing that way, Tab (Shift+Tab) to the next (previous) in
// reading order, rows from the top and each row from the left; Space or
// Enter acts, by playing at the thing's place the touches a finger would
// (see Focusable), so the games' own touch rules apply unchanged. A game
// that reads some keys itself keeps them with a KeysForGame.
//
// The ring shows only once a key or a pad is used, and goes again at the
// device's next touch. A scene's selected control (EventSystem::setSelected)
// takes the ring when it is set.
//
// One-switch play (preference ACCESS_SWITCH 1): the ring is always shown and
// moves by itself to the next thing every ACCESS_SWITCH_MS milliseconds
// (1000 to 4000, default 1500); any key but Escape, any pad button and any
// touch of the screen act on the thing it rests on. Not on a screen for
// grown-ups (an active ForGrownUps): there touches and keys are as without it.
//
// Driven by the app once a frame, after the input state is built and before
// the UI's pointer events; drawn over everything else.

#include <string>

#include <glm/glm.hpp>

namespace engine {

class Renderer;
class SceneObject;

class FocusNavigator {
 public:
  static constexpr const char* kSwitchPref = "ACCESS_SWITCH";
  static constexpr const char* kSwitchIntervalPref = "ACCESS_SWITCH_MS";
  static constexpr int kSwitchIntervalDefault = 1500;  // milliseconds
  static constexpr int kSwitchIntervalMin = 1000;
  static constexpr int kSwitchIntervalMax = 4000;

  // Reads this frame's keys, moves the ring, plays the touches of an act.
  static void process();
  // The ring (and, while carrying or steering, the finger's place), when shown.
  static void draw(Renderer& renderer);

  // Whether the ring is shown.
  static bool shown();
  // What the ring rests on, or null.
  static SceneObject* focused();
  // One-switch play is on (the preference).
  static bool oneSwitch();
  // The share of their normal pace the timed games keep (their moles, balls
  // and belts): 0.5 while one-switch play is on, so each can be won; else 1.
  static float timedPace();
  // The one-switch step, in seconds, from the preference (out-of-range values are brought into range).
  static float switchInterval();
};

}  // namespace engine
