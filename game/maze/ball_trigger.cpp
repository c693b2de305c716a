/*
 * Scores a dot's first contact, then hides it at once and destroys it later.
 */
#include "game/maze/ball_trigger.h"

#include "game/maze/game7_maze.h"

namespace game {

using namespace engine;

void BallTrigger::onTriggerEnter2D(Collider2D&) {
  if (eaten_) return;
  // Set before scoring: the object lives another second, and a repeated contact would push POINTS
  // past the total.
  eaten_ = true;
  if (Game7_Maze* owner = game.get()) owner->POINTS += 1;
  if (audioSrc) audioSrc->playOneShot(soundEat, 0.5f);
  if (auto* box = get<BoxCollider2D>()) box->setEnabled(false);
  if (auto* picture = get<Image>()) picture->setEnabled(false);
  destroy(&object(), 1.0f);
}

}  // namespace game
