/*
 * Matches the Image's picture to the tilt sensor, setting it only when it differs.
 */
#include "game/maze/tilt_choice.h"

namespace game {

using namespace engine;

void TiltChoice::update() {
  Image* image = get<Image>();
  const SpritePtr& wanted = Input::tiltSensor() ? tiltPicture : keysPicture;
  if (image && wanted && image->sprite() != wanted) image->setSprite(wanted);
}

}  // namespace game
