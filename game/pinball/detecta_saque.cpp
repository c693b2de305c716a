/*
 * Turns the ball's passage out of the lane into a completed serve; switching initButton off also
 * disarms the detector, so further passes do nothing until that control is shown again.
 */
#include "game/pinball/detecta_saque.h"

#include "game/shared/ball_tag.h"
#include "game/pinball/out.h"

namespace game {

using namespace engine;

void DetectaSaque::onTriggerEnter3D(Collider3D& other) {
  if (!initButton || !initButton->activeSelf() || !isBall(&other.object())) return;
  if (boundaryTapa) {
    boundaryTapa->setActive(true);
    if (soccerGame) boundaryTapa->setActive(false);
  }
  initButton->setActive(false);
  if (newRecord) newRecord->setActive(false);
  if (soundClip) {
    if (auto* source = get<AudioSource>()) source->playOneShot(soundClip);
  }
  Out::PinballAddPoints(points);
}

}  // namespace game
