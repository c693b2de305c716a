#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game12_Colors".
void buildGame12Colors(engine::Scene& scene);

}  // namespace game
