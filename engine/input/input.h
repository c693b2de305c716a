#pragma once
// Input state for one frame: touches with their phases, the pointer and its
// primary button, keys, named axes and buttons, typed text and acceleration.
//
// Backends (the SDL window, the script runner) queue raw events; at the start
// of each frame beginFrame() turns them into this frame's state. A finger
// changes phase at most once per frame: an event that would change it again
// (a tap's down and up in one frame) waits for the next frame.
// Positions are screen pixels with the origin at the bottom-left corner.

#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // ---- reading (behaviours) ----
  // The touches games see: all of them, except those that began while a
  // modal overlay was up (see setModal).
  static const std::vector<Touch>& touches();
  // Every touch, for the UI event system.
  static const std::vector<Touch>& allTouches();
  static int touchCount();
  static glm::vec2 pointerPosition();
  static bool pointerDown();  // pressed this frame
  static bool pointerHeld();
  static bool pointerUp();  // released this frame
  static bool key(std::string_view name);
  static bool keyDown(std::string_view name);
  static bool keyUp(std::string_view name);
  // "Horizontal", "Vertical" (arrows and WASD, -1..1), "Mouse X", "Mouse Y".
  static float axis(std::string_view name);
  // "Fire1": the primary button (the mouse's left button, a finger), the
  // space key or left Ctrl. "Jump": the space key.
  static bool button(std::string_view name);
  static bool buttonDown(std::string_view name);
  // Released this frame: for "Fire1", the mouse button let go, any finger
  // lifted (not cancelled), or the space key or left Ctrl let go.
  static bool buttonUp(std::string_view name);
  // Gravity as the screen sees it, in g: x grows as the screen's right edge
  // goes down, y as its top edge goes down, z is −1 lying face up. Zero on a
  // device that reports no tilt.
  static glm::vec3 acceleration();
  // The device reports its tilt: an accelerometer is open, or the web page
  // has its motion. A computer without one steers with its arrow keys instead.
  static bool tiltSensor();
  static const std::string& typedText();  // UTF-8 typed this frame

  // ---- keys the focus highlight takes (engine/app/focus_navigator.h) ----
  // Taken keys read as up to key(), keyDown(), keyUp(), the axes and the
  // buttons, so a game never acts on a key the highlight used. `allBut`
  // takes every key except those named. Nothing is taken until set.
  static void takeKeys(std::set<std::string, std::less<>> keys, bool allBut = false);
  // The keys as the device reports them, taken or not.
  static bool rawKey(std::string_view name);
  static bool rawKeyDown(std::string_view name);
  static bool rawKeyUp(std::string_view name);
  static bool anyRawKeyDown();
  // A finger of the device (not one the highlight plays) went down this frame.
  static bool deviceTouchBegan();
  // One-switch play: the device's touches are not touches but the switch.
  // While on, they reach neither games nor controls; deviceTouchBegan() tells
  // of each press.
  static void setTouchesAsSwitch(bool on);
  // Screen areas (pixels, origin bottom-left) where a touch stays a touch
  // while the device's touches are the switch: a grown-up's control, such as
  // the padlock that is held to open the grown-ups' screen. A finger that goes
  // down inside one is an ordinary finger until it lifts.
  struct Area {
    glm::vec2 min{0}, max{0};
  };
  static void setSwitchPassAreas(std::vector<Area> areas);

  // ---- feeding (backends, scripts, tests) ----
  enum class EventKind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text };
  struct Event {
    EventKind kind;
    int finger = 0;
    glm::vec2 position{0};
    std::string text;        // key name or typed text
    bool synthetic = false;  // played by the focus highlight, not the device
  };
  static void queue(Event e);
  static void touchDown(int finger, glm::vec2 p) { queue({EventKind::Down, finger, p, {}}); }
  static void touchMove(int finger, glm::vec2 p) { queue({EventKind::Move, finger, p, {}}); }
  static void touchUp(int finger, glm::vec2 p) { queue({EventKind::Up, finger, p, {}}); }
  static void touchCancel(int finger, glm::vec2 p) { queue({EventKind::Cancel, finger, p, {}}); }
  static void keyPress(std::string name) { queue({EventKind::KeyDown, 0, {}, std::move(name)}); }
  static void keyRelease(std::string name) { queue({EventKind::KeyUp, 0, {}, std::move(name)}); }
  static void typeText(std::string text) { queue({EventKind::Text, 0, {}, std::move(text)}); }
  // A touch event the focus highlight plays, as a finger would.
  static void playTouch(EventKind kind, int finger, glm::vec2 p) { queue({kind, finger, p, {}, true}); }
  // Moves the pointer without a press (mouse hover).
  static void hover(glm::vec2 p);
  static void setAxisOverride(const std::string& name, float value);
  // A modal overlay (a full-screen ad) takes the touches that begin while it
  // is up: games do not see them, from their start to their end, nor the
  // pointer they drive; its own controls get them through the UI. Touches
  // already down go on as they were.
  static void setModal(const void* owner, bool on);
  static bool modal();
  static void setAcceleration(glm::vec3 a);
  static void setTiltSensor(bool present);

  // Builds this frame's state from the queued events.
  static void beginFrame();

 private:
  static bool taken(std::string_view name);
  struct State;
  static State& s();
};

}  // namespace engine
