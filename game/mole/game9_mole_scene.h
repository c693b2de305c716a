#pragma once

#include "engine/engine.h"

namespace game {

// Builds "Game9_Mole": the field, its holes, the mole and helmet templates,
// the hammer, the popup and "ready, go" templates, the bar, back button and win layer.
void buildGame9Mole(engine::Scene& scene);

}  // namespace game
