/*
 * Drives the ball through physics callbacks: Init waits, InitDelay hands the body to the physics,
 * and from then on contacts set the direction while fixedUpdate corrects the speed. Bricks reach
 * clearBrick by collision or by trigger, and each one raises a counter kept on Game6_Breakout.
 * That class must have counted its bricks before the ball moves, since a win is found by comparing
 * the two counters.
 */
#include "game/breakout/ball_script.h"

#include <cmath>

#include "game/breakout/brick_particles.h"
#include "game/breakout/game6_breakout.h"
#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

namespace {

// The win sequence, owned by the game: the layer `time` seconds from now.
Sequence winSequence(Game6_Breakout& game, Ref<SceneObject> winLayer, float time) {
  // The flag and the next layout are set before the wait, so leaving during it loses neither.
  GameHelper::SHOW_HELP = false;
  game.NextLevel();
  co_await seconds(time);
  if (SceneObject* layer = winLayer.get()) layer->setActive(true);
}

}  // namespace

void Ball_script::start() {
  body_ = get<RigidBody2D>();
  audioSource_ = get<AudioSource>();
  paddleWith = GameHelper::DIFICULTAD != 0 ? 1.45f : 2.0f;
  maxSpeed *= FocusNavigator::timedPace();  // one-switch play: a slower ball
  if (!GameHelper::SHOW_HELP) Init();
}

void Ball_script::fixedUpdate() {
  if (RigidBody2D* body = body_.get()) {
    const glm::vec2 v = body->velocity();
    const glm::vec2 kept = regulated(v, maxSpeed);
    if (kept != v) body->setVelocity(kept);
  }
}

glm::vec2 Ball_script::regulated(glm::vec2 velocity, float maxSpeed) {
  const float s = glm::length(velocity);
  // Too slow is treated like too fast: with maxSpeed 5, (0, 2) becomes (0, 5), not (0, 3). A zero
  // velocity has no direction and stays zero, so a resting ball is not set moving.
  if (s <= maxSpeed && s >= kMinSpeed) return velocity;
  const glm::vec2 direction = s > 0.00001f ? velocity / s : glm::vec2(0.0f);
  return direction * maxSpeed;
}

glm::vec2 Ball_script::unstraightened(glm::vec2 v) {
  // The replacement is positive whatever the sign was: (-0.2, -4) becomes (1, -4). This can change
  // the speed, which fixedUpdate then corrects.
  if (v.x > -0.5f && v.x < 0.5f) v = {1.0f, v.y};
  if (v.y > -0.5f && v.y < 0.5f) v = {v.x, 1.0f};
  return v;
}

float Ball_script::hitFactor(glm::vec2 ballPos, glm::vec2 racketPos, float racketWidth) {
  return (ballPos.x - racketPos.x) / racketWidth;
}

void Ball_script::Init() { run("InitDelay", launchLater()); }

Sequence Ball_script::launchLater() {
  co_await seconds(1.0f);
  InitDelay();
}

void Ball_script::InitDelay() {
  object().setParent(nullptr);  // off the carrier, where it stands
  RigidBody2D* body = body_.get();
  if (!body) return;
  body->setBodyType(BodyType2D::Dynamic);
  bouncesWithoutBrick_ = 0;
  const float x = Random::range(-ballInitialVelocity, ballInitialVelocity);
  body->addForce({x, ballInitialVelocity}, ForceMode2D::Force);
}

void Ball_script::play(const ClipPtr& clip, float volume) {
  if (audioSource_) audioSource_->playOneShot(clip, volume);
}

void Ball_script::onCollisionEnter2D(const Collision2D& collision) {
  RigidBody2D* body = body_.get();
  SceneObject* other = collision.gameObject.get();
  if (!body || !other) return;
  if (other->tag() == "Brick") {
    clearBrick(*other);
  } else if (other->tag() == "Paddle") {
    play(sfxPaddele, 1.0f);
    // In easy mode a hit 0.5 m right of the centre gives 0.5 / 2 = 0.25, so the ball leaves along
    // (0.25, 1).
    const float f = hitFactor(body->position(), glm::vec2(other->transform().position()), paddleWith);
    body->setVelocity(glm::normalize(glm::vec2(f, 1.0f)) * speed);
  } else if (other->tag() == "Border") {
    play(sfxPaddleBorderHit, 0.5f);
  }
  body->setVelocity(unstraightened(body->velocity()));
  if (other->tag() != "Brick") bouncedWithoutBrick();
}

void Ball_script::bouncedWithoutBrick() {
  // A nudge does not reset the count, so turns come at 6, 12, 18 and so on until a brick or a
  // launch clears it.
  if (++bouncesWithoutBrick_ % kBouncesBeforeNudge != 0) return;
  RigidBody2D* body = body_.get();
  if (!body) return;
  // Either way at random, so that two nudges do not undo each other by rule.
  const float turn = glm::radians(Random::value() < 0.5f ? -kNudgeDegrees : kNudgeDegrees);
  const glm::vec2 v = body->velocity();
  const float c = std::cos(turn), s = std::sin(turn);
  // The turn itself can level the path: (4.9, 1) turned by -14 degrees is about (5, -0.2), which
  // becomes (5, 1).
  body->setVelocity(unstraightened({c * v.x - s * v.y, s * v.x + c * v.y}));
}

void Ball_script::onTriggerEnter2D(Collider2D& other) { clearBrick(other.object()); }

void Ball_script::clearBrick(SceneObject& brick) {
  // A brick counts once: its collider goes with the first touch.
  auto* box = brick.get<BoxCollider2D>();
  if (!box || !box->enabled()) return;
  Game6_Breakout* owner = game.get();
  if (owner) owner->BREAK_BRICKS += 1;
  bouncesWithoutBrick_ = 0;
  play(sfxBrickHit, 0.6f);
  auto* sprite = brick.get<SpriteRenderer>();
  if (auto* burst = brick.get<BrickParticles>()) {
    Color c = sprite ? sprite->color() : kWhite;
    burst->startColor = {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
    burst->Play();
  }
  if (sprite) sprite->setEnabled(false);
  box->setEnabled(false);
  // The sparks are children of the brick and live up to 0.85 s by default, so the hidden brick has
  // to outlast them.
  destroy(&brick, 1.0f);
  if (owner && owner->BREAK_BRICKS >= owner->TOTAL_BRICKS) {
    owner->_STOP_GAME = true;
    OpenWinLayer(1.0f);
  }
}

void Ball_script::OpenWinLayer(float time) {
  if (Game6_Breakout* owner = game.get()) owner->run("OpenWinLayer", winSequence(*owner, WinLayer, time));
}

}  // namespace game
