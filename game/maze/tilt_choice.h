#pragma once
// TiltChoice: the picture on the maze card's second way to steer. Where the
// device reports its tilt it shows a tilted tablet; where it does not (a
// computer), the arrow keys, which steer there instead. It follows the device
// as it learns of a sensor (a web page hears of one after it starts).

#include "engine/engine.h"

namespace game {

class TiltChoice : public engine::Behaviour {
 public:
  // ---- settings ----
  engine::SpritePtr tiltPicture;  // a tilted tablet
  engine::SpritePtr keysPicture;  // the arrow keys

  void update() override;
};

}  // namespace game
