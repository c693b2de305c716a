#pragma once
// ParentalScreen: the grown-ups' own settings on the screen behind the
// parental gate, beside GameHelper's links and consent. Sound on or off for
// the whole app, the app's language (remembered across runs once chosen
// here; the menu's flag still changes it for a visit), erasing the games'
// progress after a confirmation, an "about" page (version, what is kept,
// nothing sent) and quitting the app. Every button clicks.

#include <array>

#include "engine/engine.h"
#include "game/shared/notice.h"

namespace game {

class ParentalScreen : public engine::Behaviour {
 public:
  engine::ClipPtr soundTouch;
  // The sound button's caption and icon, and the icons of its two states.
  engine::Ref<engine::Text> txtSound;
  engine::Ref<engine::Image> soundIcon;
  engine::SpritePtr iconSoundOn, iconSoundOff;
  // The language button's caption and flag, and the three flags by language code.
  engine::Ref<engine::Text> txtLanguage;
  engine::Ref<engine::Image> languageIcon;
  std::array<engine::SpritePtr, 3> flags;
  engine::Ref<engine::SceneObject> resetDialog, aboutLayer;
  engine::Ref<Notice> notice;

  void start() override;

  // The click every button of the screen gives.
  void click();
  void toggleSound();
  // The next language (English, Spanish, Portuguese, English...), kept for
  // the next runs; the screen is built again in it.
  void nextLanguage();
  void openResetDialog();
  // erase: the games' levels and high scores go; either way the dialog closes.
  void closeResetDialog(bool erase);
  void openAbout();
  void closeAbout();
  void quitApp();

 private:
  void showSound();
  void showLanguage();
  engine::Ref<engine::AudioSource> audioSrc;
};

}  // namespace game
