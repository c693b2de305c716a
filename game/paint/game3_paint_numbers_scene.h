#pragma once

#include "engine/engine.h"

namespace game {

// Builds the painting game: its objects, their layout and the settings of Game3_PaintNumbers.
void buildGame3PaintNumbers(engine::Scene& scene);

}  // namespace game
