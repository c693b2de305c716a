#include "game/colors/game12_colors.h"

#include <algorithm>

#include <cmath>
#include <limits>

#include "engine/core/frame_pace.h"

namespace game {

using namespace engine;

namespace {
constexpr float kNormalBallSpeed = 1.8f;
constexpr float kCelebrationDelay = 1.0f;  // seconds from the full bar to the celebration
constexpr float kSwipeShare = 14.0f;       // a swipe must be longer than the screen's short side over this
// The belts move slowly (a fifth of their picture a second, a few pixels a
// frame at the near end of a 4K screen): moved in steps thirty times a second
// they look as smooth as at sixty, and at sixty frames a second every other
// frame leaves their pixels, most of the moving screen, as they are.
constexpr float kBeltSteps = 30.0f;
}  // namespace

// While motion is kept down the belts, and the balls they carry, run slower;
// so they do while one switch plays, for a child who needs the time.
float Game12_Colors::normalBallSpeed() {
  return kNormalBallSpeed * (motion::less() ? motion::kSpeedShare : 1.0f) * FocusNavigator::timedPace();
}

void Game12_Colors::RestartVelocity() { ballScrollSpeed = normalBallSpeed(); }

bool Game12_Colors::isEqual(float a, float b) { return std::abs(a - b) <= std::numeric_limits<float>::denorm_min(); }

int Game12_Colors::laneOf(float x) {
  if (isEqual(x, kLaneX[0])) return 0;
  if (isEqual(x, kLaneX[1])) return 1;
  return 2;
}

// ---- lifecycle ----

void Game12_Colors::start() {
  const std::array<Ref<SceneObject>, 3> cintas{cintaLeft, cintaCenter, cintaRight};
  for (size_t i = 0; i < cintas.size(); ++i) {
    belts_[i] = cintas[i] ? cintas[i]->get<MeshRenderer3D>() : nullptr;
    if (!belts_[i]) Log::error("Game12_Colors: belt ", i, " has no MeshRenderer3D");
  }
  if (motion::less()) scrollSpeed *= motion::kSpeedShare;
  RestartVelocity();
  POS_SELECTED = 0;
  CARRIL = 0;
  measureSwipe();
  fillAmount = 0.0f;
}

void Game12_Colors::fixedUpdate() {
  const float now = Time::sinceSceneLoad();
  // The belts run even while the game waits.
  const float beltTime = std::floor(now * kBeltSteps) / kBeltSteps;
  for (const Ref<MeshRenderer3D>& belt : belts_)
    if (belt) belt->setTextureOffset({0.0f, beltTime * scrollSpeed});
  // Until the first touch only the belts, the help's hand and the figures'
  // bob move: decoration, which thirty frames a second show as well.
  if (INIT_HELP && INIT_HELP->activeSelf()) FramePace::decoration();
  if (_STOP_GAME) return;

  if (!currentBall()) {
    const int b = Random::range(0, 3);
    POS_SELECTED = b;
    SceneObject* ball = ballList[static_cast<size_t>(b)].get();
    if (!ball) return;
    ball->setActive(true);
    CARRIL = laneOf(ball->transform().localPosition().x);
    startTime = now;
  }
  elapsedTime = now - startTime;
  if (SceneObject* ball = ballList[static_cast<size_t>(POS_SELECTED)].get()) {
    const glm::vec3 p = ball->transform().localPosition();
    ball->transform().setLocalPosition({p.x, kBallY, elapsedTime * ballScrollSpeed});
  }
  if (marcador) marcador->setFillAmount(fillAmount);
  if (fillAmount >= 1.0f) {
    _STOP_GAME = true;
    run("openWinLayer", openWinLayer(kWinDelay));
  }
}

// ---- touches ----

void Game12_Colors::OnTouchBegin(const TouchPayload& sendObject) {
  if (INIT_HELP && INIT_HELP->activeSelf()) {
    // Returns before the finger is recorded, so the tap that closes the help does not begin a
    // swipe.
    INIT_HELP->setActive(false);
    _STOP_GAME = false;
    return;
  }
  if (_STOP_GAME) return;
  // A later finger replaces an earlier one, whose lift is then ignored.
  posStart = sendObject.position;
  fingerID = sendObject.fingerId;
}

void Game12_Colors::OnTouchMove(const TouchPayload&) {}

void Game12_Colors::measureSwipe() {
  // By the short side, so that a thumb's swipe counts held wide or upright.
  minDetectar = static_cast<float>(std::min(Screen::width(), Screen::height())) / kSwipeShare;
}

void Game12_Colors::OnTouchEnd(const TouchPayload& sendObject) {
  if (_STOP_GAME || sendObject.fingerId != fingerID) return;
  measureSwipe();
  posFinal = sendObject.position;
  const float dx = posFinal.x - posStart.x;
  const float dy = posFinal.y - posStart.y;
  if (std::abs(dx) > dy) {
    // Sideways; a downward swipe lands here too and moves nothing unless it leans far enough.
    if (dx > minDetectar) {
      if (CARRIL != 2) moveLane(+1);
    } else if (dx < -minDetectar && CARRIL > 0) {
      moveLane(-1);
    }
  } else if (dy > minDetectar) {
    throwBall();
  }
  fingerID = -1;
}

void Game12_Colors::SendToLane(int lane) {
  if (_STOP_GAME || !currentBall() || lane < 0 || lane > 2) return;
  while (CARRIL != lane) moveLane(lane > CARRIL ? +1 : -1);
  throwBall();
}

void Game12_Colors::throwBall() {
  // Upwards: the throw to the far end, judged there during a short pause.
  Log::info(" UP!! ");
  _STOP_GAME = true;
  if (SceneObject* ball = currentBall())
    ball->transform().setLocalPosition({kLaneX[static_cast<size_t>(CARRIL)], kBallY, kFarEnd});
  run("restart", restart(kThrowPause));
}

// The caller must keep CARRIL + step within 0 to 2, since the result indexes kLaneX.
void Game12_Colors::moveLane(int step) {
  if (audioSrc && soundChange) audioSrc->playOneShot(soundChange);
  CARRIL += step;
  if (SceneObject* ball = currentBall()) {
    const float z = ball->transform().localPosition().z;
    ball->transform().setLocalPosition({kLaneX[static_cast<size_t>(CARRIL)], kBallY, z});
  }
}

// The active flag is the only record of a ball in play, so switching the ball off is what makes
// fixedUpdate pick the next.
SceneObject* Game12_Colors::currentBall() const {
  for (const Ref<SceneObject>& ball : ballList)
    if (ball && ball->activeSelf()) return ball.get();
  return nullptr;
}

// ---- sequences ----

Sequence Game12_Colors::restart(float time) {
  co_await seconds(time);
  _STOP_GAME = false;
}

Sequence Game12_Colors::openWinLayer(float time) {
  // This second outlasts the 0.9 s gulp, so the last one can finish before the celebration
  // replaces it.
  co_await seconds(kCelebrationDelay);
  for (const Ref<Animator>& figure : anim)
    if (figure) figure->play("loop_da_loop");
  if (audioSrc && soundComplet) audioSrc->playOneShot(soundComplet);
  co_await seconds(time);
  if (WinLayer) WinLayer->setActive(true);
}

}  // namespace game
