#pragma once

#include "engine/engine.h"

namespace game {

// Builds the scene "Game10_Pizza": the table, the pizza's layers and
// toppings, the ten pieces at four starting places, the step signs and their
// covers, the opening help, sounds, the back button and the win layer.
void buildGame10Pizza(engine::Scene& scene);

}  // namespace game
