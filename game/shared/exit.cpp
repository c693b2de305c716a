#include "game/shared/exit.h"

#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

void Exit::onPointerClick(const PointerEvent&) {
  // The button on the same object gives the look; a disabled one does nothing.
  if (const auto* button = get<Button>(); button && !button->interactable()) return;
  onTouchExit();
}

void Exit::start() {
  if (showIntestitial) GameHelper::RequestInterstitial();
}

void Exit::update() {
  // Only a way back answers the key: an Exit that quits or goes elsewhere
  // needs its own press. A scene already on its way out is left to go.
  if (!toMainMenu || world().loadPending()) return;
  if (const auto* button = get<Button>(); button && !button->interactable()) return;
  if (Input::keyDown("Escape") || Input::keyDown("AC Back")) onTouchExit();
}

void Exit::onTouchExit() {
  if (showIntestitial) GameHelper::ShowIntestitial();
  if (toMainMenu) {
    Scenes::load("MainMenu");
  } else if (toExitApp) {
    platform().quit();
  } else {
    Scenes::load(sceneName);
  }
}

}  // namespace game
