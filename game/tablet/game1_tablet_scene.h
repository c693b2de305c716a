#pragma once

#include "engine/engine.h"

namespace game {

// Builds the toy tablet: its objects, their layout and the settings of Game1_Tablet.
void buildGame1Tablet(engine::Scene& scene);

}  // namespace game
