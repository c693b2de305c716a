#pragma once
// Builders of the frame's own scenes: the home screen and the grown-ups' screen.

#include "engine/engine.h"

namespace game {

// "MainMenu": twelve game buttons, the language button, the parental gate and the rate dialog.
void buildMainMenu(engine::Scene& scene);
// "ParentalScreen": rate, more games, share, privacy and ads consent, and the way back.
void buildParentalScreen(engine::Scene& scene);

}  // namespace game
