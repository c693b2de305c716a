#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game2_Clasificar": the sorting game's canvas, bins,
// pictures, help, progress bar, sounds and win layer.
void buildGame2Clasificar(engine::Scene& scene);

}  // namespace game
