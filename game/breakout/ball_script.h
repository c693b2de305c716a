#pragma once
// Ball_script: the breakout's ball. It rests on its carrier until a second
// after Init, then flies off with a push up and to a random side. Every
// physics step it keeps its speed between 3 and maxSpeed; a paddle hit sends
// it off at an angle set by where it met the paddle; it never settles into a
// purely upright or level path. A brick it touches (or flies through, in easy
// mode) is cleared once; the last brick starts the win sequence, which the
// game owns, so it ends even if the ball then reaches the floor. A ball that
// bounces a number of times without meeting a brick (between the paddle, the
// walls and the gaps of the bricks, on a path that repeats) is turned a
// little off its path, so no path loops for ever.

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace game {

class Game6_Breakout;

class Ball_script : public engine::Behaviour, public engine::ContactReceiver2D {
 public:
  // ---- settings ----
  float ballInitialVelocity = 600.0f;  // the launch force, newtons
  float speed = 150.0f;                // metres a second, off the paddle (the regulation brings it down)
  float maxSpeed = 5.0f;               // metres a second, the cruising speed
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::ClipPtr sfxBrickHit, sfxPaddleBorderHit, sfxPaddele;
  engine::Ref<engine::SceneObject> WinLayer;
  engine::Ref<Game6_Breakout> game;  // owner of the win sequence

  static constexpr float kMinSpeed = 3.0f;
  // Bounces without a brick before the ball is turned off its path, and by how much.
  static constexpr int kBouncesBeforeNudge = 6;
  static constexpr float kNudgeDegrees = 14.0f;

  void start() override;
  void fixedUpdate() override;
  // Launches the ball one second from now.
  void Init();
  // Launches the ball now.
  void InitDelay();
  // Where the ball met the racket: (ball x − racket x) / racket width.
  static float hitFactor(glm::vec2 ballPos, glm::vec2 racketPos, float racketWidth);
  // Starts the win sequence on the game: the win layer `time` seconds from now.
  void OpenWinLayer(float time);

  void onCollisionEnter2D(const engine::Collision2D& collision) override;
  void onTriggerEnter2D(engine::Collider2D& other) override;

  // The rules, for tests: the speed regulation and the turn away from
  // upright and level paths.
  static glm::vec2 regulated(glm::vec2 velocity, float maxSpeed);
  static glm::vec2 unstraightened(glm::vec2 velocity);
  float paddleWidth() const { return paddleWith; }

 private:
  engine::Sequence launchLater();
  void clearBrick(engine::SceneObject& brick);
  void play(const engine::ClipPtr& clip, float volume);
  // Counts a bounce that met no brick; every kBouncesBeforeNudge-th turns the ball.
  void bouncedWithoutBrick();

  float paddleWith = 2.0f;  // 1.45 in hard mode
  int bouncesWithoutBrick_ = 0;
  engine::Ref<engine::RigidBody2D> body_;
  engine::Ref<engine::AudioSource> audioSource_;
};

}  // namespace game
