#pragma once
// The result screen every game ends with: a full-screen layer, switched off
// while the game runs, that a game switches on to end.

#include <string>

#include "engine/engine.h"

namespace game {

struct WinLayerOptions {
  std::string name = "WinLayer";
  bool winText = true;    // true: the win presentation; false: the lose one
  bool winScore = false;  // show the score and the high-score table
};

// Builds the layer under a game's canvas, switched off, and returns its object.
engine::SceneObject& buildWinLayer(engine::SceneObject& canvas, const WinLayerOptions& options = {});

}  // namespace game
