#pragma once
// Exit: the back or exit button of any screen. Pressing it loads the main
// menu, quits the app, or loads a named scene, optionally showing an
// interstitial ad on the way (one is requested when its scene starts).
// The keyboard's Escape (and a phone's back key) presses the back button of
// the screen: an Exit that goes to the main menu.

#include <string>

#include "engine/engine.h"

namespace game {

class Exit : public engine::Behaviour {
 public:
  bool toMainMenu = true;
  bool toExitApp = false;  // only when toMainMenu is false
  std::string sceneName;   // when both flags are false
  bool showIntestitial = false;

  void start() override;
  void update() override;
  void onTouchExit();
  // A click on its object (usually a Button, which gives the pressed look).
  bool receivesPointer() const override { return true; }
  void onPointerClick(const engine::PointerEvent&) override;
};

}  // namespace game
