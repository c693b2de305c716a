/*
 * Carries out the grown-ups' settings: the buttons' actions click, then change a setting through
 * GameHelper or switch a dialog layer on or off. The sound and language captions are built empty,
 * so start() fills them in. Both are read back from GameHelper whenever they are drawn, and no
 * copy of either setting is kept here.
 */
#include "game/shared/parental_screen.h"

#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

namespace {

// Keeps the index inside the three-entry tables: a code of -1 or 3 falls back to 0, English.
int language() { return GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3 ? GameHelper::IDIOMA : 0; }

// What the buttons say about their state, by language code.
constexpr const char* kSoundOn[3] = {"Sound: on", "Sonido: sí", "Som: ligado"};
constexpr const char* kSoundOff[3] = {"Sound: off", "Sonido: no", "Som: desligado"};
constexpr const char* kLanguage[3] = {"Language: English", "Idioma: español", "Idioma: português"};
constexpr const char* kErased[3] = {"Progress erased: every game starts again from the beginning.",
                                    "Progreso borrado: cada juego empieza de nuevo desde el principio.",
                                    "Progresso apagado: cada jogo começa de novo do início."};

void setActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.get()) obj->setActive(on);
}

}  // namespace

void ParentalScreen::start() {
  audioSrc = require<AudioSource>();
  showSound();
  showLanguage();
}

void ParentalScreen::click() {
  if (AudioSource* src = audioSrc.get(); src && soundTouch) src->playOneShot(soundTouch);
}

void ParentalScreen::toggleSound() {
  const bool on = !GameHelper::soundOn();
  if (!on) click();  // the last sound before the silence
  GameHelper::setSoundOn(on);
  if (on) click();  // the first sound after it
  showSound();
}

void ParentalScreen::showSound() {
  const bool on = GameHelper::soundOn();
  if (Text* t = txtSound.get()) t->setText((on ? kSoundOn : kSoundOff)[language()]);
  if (Image* i = soundIcon.get()) i->setSprite(on ? iconSoundOn : iconSoundOff);
}

void ParentalScreen::nextLanguage() {
  click();
  GameHelper::chooseLanguage(GameHelper::IDIOMA + 1);
  // The title and the dialogs take their words once, while the scene is built, so changing this
  // button's caption alone would leave them in the old language.
  Scenes::load("ParentalScreen");
}

void ParentalScreen::showLanguage() {
  if (Text* t = txtLanguage.get()) t->setText(kLanguage[language()]);
  if (Image* i = languageIcon.get()) i->setSprite(flags[static_cast<size_t>(language())]);
}

void ParentalScreen::openResetDialog() {
  click();
  setActive(resetDialog, true);
}

void ParentalScreen::closeResetDialog(bool erase) {
  click();
  // Comes before the test so that both answers dismiss the dialog; only erasing goes on to the
  // reset and its notice.
  setActive(resetDialog, false);
  if (!erase) return;
  GameHelper::resetProgress();
  if (Notice* n = notice.get()) n->show(kErased[language()]);
}

// The privacy button also leads here when privacy_link is empty.
void ParentalScreen::openAbout() {
  click();
  setActive(aboutLayer, true);
}

void ParentalScreen::closeAbout() {
  click();
  setActive(aboutLayer, false);
}

void ParentalScreen::quitApp() {
  click();
  Log::info("quit from the grown-ups' screen");
  platform().quit();
}

}  // namespace game
