#pragma once
// The children's table's elements: three bumpers that swell and flash, a
// hole, a kick zone, a piano of six keys, six stars and their switch, the
// helping kicker over the drain and the kick that wakes a resting ball.

#include "engine/engine.h"
#include "game/pinball/table_builder.h"

namespace game {

class Out;

// What the elements are wired to, from the table itself.
struct KidsTableParts {
  engine::SceneObject& popupTemplate;  // the points pop-up's
  engine::SceneObject& ball;
  engine::SceneObject& canvas;  // the screen, for the stars' sparkles
  Out& out;                     // the controller, on the drain
};

void buildKidsElements(table::TableBuilder& t, engine::Scene& scene, const KidsTableParts& parts);

}  // namespace game
