/*
 * Keeps the class-wide score and ends the game on the ball's first contact. start clears the score
 * and update writes it to the counter. The contact sets _STOP_GAME before the delayed win layer
 * starts, so later contacts change nothing.
 */
#include "game/pinball/out.h"

#include <cstdio>
#include <cstdlib>

#include "game/shared/ball_tag.h"
#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

int Out::PINBALL_POINTS = 0;

void Out::PinballAddPoints(int points) {
  if (points == -1) {
    PINBALL_POINTS = 0;
  } else {
    PINBALL_POINTS += points;
  }
}

std::string Out::counterText(int points) {
  char buf[24];
  // Widened before the absolute value is taken, because the lowest int has no positive int
  // counterpart. The sign is written apart from the padding, so -42 gives -0000000042.
  const long long magnitude = std::llabs(static_cast<long long>(points));
  std::snprintf(buf, sizeof buf, "%s%010lld", points < 0 ? "-" : "", magnitude);
  return buf;
}

void Out::start() {
  Physics3D::setGravity(kGravity * FocusNavigator::timedPace());  // one-switch play: a slower ball
  PINBALL_POINTS = 0;
  if (!GameHelper::SHOW_HELP && INIT_HELP) INIT_HELP->setActive(false);
}

void Out::update() {
  if (txtPoints) txtPoints->setText(counterText(PINBALL_POINTS));
}

void Out::onCollisionEnter3D(const Collision3D& collision) {
  if (!isBall(collision.gameObject.get()) || _STOP_GAME) return;
  _STOP_GAME = true;
  if (soundClip && audioSource) audioSource->playOneShot(soundClip);
  if (boundaryTapa) {
    boundaryTapa->setActive(false);
    if (soccerGame) boundaryTapa->setActive(true);
  }
  run("openWinLayer", openWinLayer(3.0f));
}

Sequence Out::openWinLayer(float time) {
  GameHelper::SHOW_HELP = false;
  co_await seconds(time);
  if (_winLayer) _winLayer->setActive(true);
}

}  // namespace game
