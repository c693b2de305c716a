#pragma once
// Game12_Colors: three conveyor belts run away from the child towards three
// friendly figures, a red one, a yellow one and a blue one. A coloured ball
// rides a belt; the child swipes left or right to move it one belt over, or
// swipes up to throw it to the figure at once. The figure of the ball's
// colour eats it and the bar grows; a wrong figure panics and the bar shrinks
// a little. A full bar makes the three figures celebrate and the result
// screen follows. There is no losing. Each colour also has its shape on the
// figure, the ball and the belt; while motion is kept down the belts run at half speed.
// The belts move in steps thirty times a second, and until the first touch
// the game asks for the window's decoration pace (FramePace).
//
// Scene contract: the controller sits on the object "GameController" with
// the scene's AudioSource. `cintaLeft`, `cintaCenter`, `cintaRight` carry a
// MeshRenderer3D whose picture scrolls; the three `ballList` objects (each
// with a BallTriggerColors, a kinematic RigidBody3D and a collider) are
// children of one parent and start switched off, each at a lane's x; each
// figure's trigger area at the lane's far end carries the name of the ball it
// wants. `INIT_HELP` starts switched on.

#include <array>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game12_Colors : public TouchListener {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> cintaLeft, cintaCenter, cintaRight;  // the belts of lanes 0, 1, 2
  std::array<engine::Ref<engine::SceneObject>, 3> ballList;             // one ball a colour
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::SceneObject> INIT_HELP;  // the help panel, on at the start
  engine::Ref<engine::AudioSource> audioSrc;
  engine::ClipPtr soundChange;                        // the ball moved a lane
  engine::ClipPtr soundComplet;                       // the bar is full
  engine::Ref<engine::Image> marcador;                // the progress bar
  std::array<engine::Ref<engine::Animator>, 3> anim;  // the figures of lanes 0, 1, 2
  engine::Ref<engine::SceneObject> WinLayer;

  // ---- shared state ----
  float ballScrollSpeed = 1.8f;  // the ball's speed along its lane, units a second
  int POS_SELECTED = 0;          // index in ballList of the current ball
  int CARRIL = 0;                // lane of the current ball, 0 (left) to 2 (right)
  float fillAmount = 0.0f;       // the progress, from 0; never below 0, may pass 1 at the end

  static constexpr float kBallY = -1.48f;     // the balls' local height
  static constexpr float kFarEnd = 10.0f;     // local z of the figures' end, where a throw puts the ball
  static constexpr float kRightGain = 0.15f;  // bar gained by a right ball
  static constexpr float kWrongLoss = 0.05f;  // bar lost by a wrong ball
  static constexpr float kThrowPause = 1.0f;  // seconds
  static constexpr float kWinDelay = 3.0f;    // seconds from the celebration to the result screen
  // The local x of lanes 0, 1 and 2.
  static constexpr std::array<float, 3> kLaneX{-3.7f, 0.0f, 3.7f};

  // Puts the ball speed back to its normal 1.8 units a second (half that while motion is kept down).
  void RestartVelocity();
  static float normalBallSpeed();
  // Whether two floats are equal within the smallest positive float.
  static bool isEqual(float a, float b);
  // The lane whose x the given local x is; anything not lane 0 or 1 is lane 2.
  static int laneOf(float x);

  void start() override;
  void fixedUpdate() override;

  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  void OnTouchEnd(const TouchPayload& sendObject) override;

  // The keys' act on a belt: the ball moves belt by belt onto it and is thrown.
  void SendToLane(int lane);

  // Ends the throw pause after `time` seconds.
  engine::Sequence restart(float time);
  // The celebration 1 s after the bar fills, the win layer `time` seconds later.
  engine::Sequence openWinLayer(float time);

  // Read-outs of the working state, for tests and tools.
  bool stopped() const { return _STOP_GAME; }
  float swipeThreshold() const { return minDetectar; }
  // The swipe threshold for the screen as it is now.
  void measureSwipe();
  int finger() const { return fingerID; }

 private:
  engine::SceneObject* currentBall() const;
  void moveLane(int step);
  void throwBall();

  bool _STOP_GAME = true;
  float scrollSpeed = 0.2f;  // belt picture lengths a second
  float minDetectar = 0.0f;  // swipe threshold, pixels
  float startTime = 0.0f, elapsedTime = 0.0f;
  glm::vec2 posStart{0.0f}, posFinal{0.0f};
  int fingerID = -1;
  std::array<engine::Ref<engine::MeshRenderer3D>, 3> belts_;
};

}  // namespace game
