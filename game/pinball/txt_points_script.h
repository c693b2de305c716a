#pragma once
// TxtPointsScript: the points pop-up, a "+N" in the world above the element
// that scored, in the element's colour. It fades in ten steps 0.1 s apart
// (alpha 255, 230, ... 30), then 0.1 s later it is gone: 1.1 s in all. It
// does not move.
//
// Scene contract: on a template object (switched off) that carries a Text3D;
// showPointsPopup clones it.

#include "engine/engine.h"

namespace game {

class TxtPointsScript : public engine::Behaviour {
 public:
  int points = 0;                            // the number shown
  engine::Color initColor = engine::kWhite;  // the text colour, 8 bits a channel (see rounded8)

  void start() override;

 private:
  engine::Sequence fade();
};

// Clones the pop-up template at `worldPosition` with the template's own
// rotation, and sets its points and colour before it starts. Returns the
// clone, or null when there is no template: the element asking says so in
// one log line, the first time only, and goes on without its pop-ups.
engine::SceneObject* showPointsPopup(const engine::SceneObject* popupTemplate, glm::vec3 worldPosition, int points,
                                     engine::Color color, const engine::Behaviour& askedBy);

}  // namespace game
