#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game5_Shapes": the shapes puzzle.
void buildGame5Shapes(engine::Scene& scene);

}  // namespace game
