#pragma once
// Builders of the shared layer's own scenes: the home screen and the grown-ups' screen.

#include <span>

#include "engine/engine.h"
#include "game/shared/game_entry.h"

namespace game {

// "MainMenu": a button for each game of the catalogue, the language button,
// the parental gate and the rate dialog.
void buildMainMenu(engine::Scene& scene, std::span<const GameEntry> games);
// "ParentalScreen": rate, more games, share, privacy and ads consent; sound,
// language, reset progress, about and quit; and the way back.
void buildParentalScreen(engine::Scene& scene);

}  // namespace game
