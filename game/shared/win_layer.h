#pragma once
// The result screen every game ends with: one call builds a complete win (or
// lose) layer under a game's canvas, switched off, with its WinScript; the
// game switches it on to end. Build it last, so it is drawn over the game.
//
// What it holds (paths from the layer):
//   textWin                      the big praise, later the score line
//   Particles/{Left,Right,Rain}  confetti, switched on 1.8 s after a win
//   scoreLayer/Puntuaciones/Linea1..Linea10, each with Rank, Name and Score
//                                texts and a LineHighlight
//   menuExit/{Exit,Continue}     home and play-again buttons, TxtExit, TxtContinue
//   waitingPlaces/{ExitPlace,ContinuePlace}
//                                the buttons' pictures, faint, growing where the
//                                buttons come, until they do
//   loseFriend                   (lose layer only) a smiling ball above the buttons
//   dialogSaveScore/Panel/{dialogTxtPosition,NameInput,Save}
//                                the name dialog for a new table entry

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
