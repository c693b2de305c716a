#pragma once
// MainMenu: the home screen's controller. On every start it turns the games'
// opening help back on, takes the device language on the first visit of the
// run, starts the ads SDK, shows the current flag, keeps the screen awake and
// counts the visit (every fifteenth visit asks for a store rating). It
// launches the twelve games by number, cycles the language, and guards the
// grown-ups' screen with a button that must be held for a while.

#include <string>

#include "engine/engine.h"

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  // Flags shown on the language button: English, Spanish, Portuguese.
  engine::TexturePtr imgUsa, imgEs, imgPt;
  engine::Ref<engine::RawImage> btnIdioma;
  // Click of the game buttons and of the parental gate.
  engine::ClipPtr soundTouch;
  engine::Ref<engine::SceneObject> rateDialog;
  engine::Ref<engine::Text> txtRateDialog, txtRateYes, txtRateNo;
  // Progress ring of the parental button, filled while it is held.
  engine::Ref<engine::Image> parentalImage;
  // Seconds the parental button must be held; the gate opens on release after more than this.
  float parentalTimeToOpen = 2.5f;

  // True while the parental button is pressed.
  static bool parentalTouch;

  static constexpr int kGames = 12;
  // The scene of game 1 to 12, or null for any other number.
  static const char* gameScene(int numberGame);

  void start() override;
  void update() override;
  void onDisable() override;

  // Plays the click, then loads game 1 to 12; any other number only clicks.
  void loadGame(int numberGame);
  // 1: switch to the next language (English, Spanish, Portuguese, English...).
  // Any other value only shows the current flag.
  void selectLanguage(int tipo);
  void OnPointerDownParental();
  void OnPointerUpParental();
  void openRateDialog();
  void closeRateDialog();
  // The rate dialog's yes: opens the store page, then closes the dialog.
  void openLinkRateAndClose();
  // A hook for controls that report a screen; it does nothing.
  void sendAnalyticsMsg(const std::string& screenName);

 private:
  void countVisitAndMaybeAskForRating();
  void translateRateDialog(const std::string& deviceLanguage);

  float timeParentalTouch = 0.0f;
  engine::Ref<engine::AudioSource> audioSrc;
};

}  // namespace game
