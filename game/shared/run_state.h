#pragma once
// RunState: the state the games share for one run of the app, held as one of
// the engine's services (engine/core/services.h). App makes it fresh when it
// starts and when it ends, so a run, and each test's App, begins from the
// defaults below and nothing is carried from one to the next. Nothing of it
// is stored: what must outlive a run is in the preferences.
//
// It is read and written under the names the games know it by
// (GameHelper::IDIOMA, WinScript::SCORE, TouchScript::OnTouchBegin, ...),
// which are RunField handles onto these fields. Each field says who writes
// it; anyone may read it.
//
// State that belongs to one game is not here: it is a member of that game's
// controller, made and dropped with its scene.

#include "engine/platform/ads.h"
#include "game/shared/touch_handlers.h"

namespace game {

struct RunState {
  // GameHelper::IDIOMA, the language of the run: 0 English, 1 Spanish, 2
  // Portuguese. Written by the main menu (the device's language on the first
  // visit, the language button) and the grown-ups' screen.
  int idioma = 0;
  // GameHelper::DIFICULTAD, the breakout's mode, 0 easy or 1 hard. Written by
  // the breakout only, when the child picks a mode; kept for the run.
  int dificultad = 0;
  // GameHelper::GAME_CONTROL, the maze's control, 0 touch or 1 tilt. Written
  // by the maze only, when the child picks a control; kept for the run.
  int gameControl = 0;
  // GameHelper::GDPR_ACCEPTED, the last consent answer of the run. Written by
  // the consent dialog (GameHelper::closeGDPRdialog).
  bool gdprAccepted = true;
  // GameHelper::FIRST_TIME, true until the main menu first starts. Written by
  // the main menu.
  bool firstTime = true;
  // GameHelper::SHOW_HELP: the games show their opening help while true. Set
  // by the main menu at each start; cleared by a game when it opens its win
  // layer (a replay skips the help); set again by the breakout's lose layer.
  bool showHelp = true;
  // WinScript::SCORE, the score the result screen shows and enters in its
  // table. Written by a game before its result screen opens (none does yet);
  // the result screen puts it back to 0 once an entry is saved.
  int score = 0;
  // MainMenu::lastGame, the number of the game the menu last started in this
  // run (0: none yet), whose pictures it decodes ahead. Written by the main menu.
  int lastGame = 0;
  // MainMenu::parentalTouch, true while the parental button is held. Written
  // by the main menu's parental gate.
  bool parentalTouch = false;
  // The touch dispatcher's three events (TouchScript::OnTouchBegin, ...):
  // filled by the listeners that are switched on, raised by TouchScript.
  TouchHandlers onTouchBegin, onTouchMove, onTouchEnd;
  // The interstitial last loaded successfully, or none. Written by
  // GameHelper::RequestInterstitial and ShowIntestitial.
  engine::ads::AdPtr interstitial;
  // AdPacing's clock: the run's real time at which the last shown ad was
  // closed (negative before the first), and whether one is on screen now.
  // Written by GameHelper::ShowIntestitial and the shown ad's dismissal.
  double adClosedAt = -1.0;
  bool adOnScreen = false;

  static RunState& get() { return engine::service<RunState>(); }
};

// A name for one field of the run state that reads and writes like the
// variable it stands for: `GameHelper::SHOW_HELP = false;`,
// `if (GameHelper::IDIOMA == 1)`.
template <class Field, Field RunState::*Member>
class RunField {
 public:
  operator Field() const { return RunState::get().*Member; }
  const RunField& operator=(Field value) const {
    RunState::get().*Member = value;
    return *this;
  }
  const RunField& operator+=(Field value) const {
    RunState::get().*Member += value;
    return *this;
  }
};

}  // namespace game
