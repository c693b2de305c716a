/*
 * Shows the access settings as lines of text in the current language and changes them at a press.
 * Each toggle plays the screen's click, writes the opposite of the stored value, then calls
 * show(), which reads everything back, so the texts follow what was stored and not what was asked
 * for. The page keeps no setting of its own.
 */
#include "game/shared/access_page.h"

#include <cstdio>
#include <string>

#include "game/shared/access.h"
#include "game/shared/game_helper.h"
#include "game/shared/parental_screen.h"

namespace game {

using namespace engine;

namespace {

// Indexes the three-entry text tables below, so a code outside 0 to 2 falls back to 0, the English
// column.
int language() { return GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3 ? GameHelper::IDIOMA : 0; }

// What the buttons say, by language code.
constexpr const char* kTapPlace[3] = {"Tap to pick up, tap to put down", "Tocar para coger y tocar para soltar",
                                      "Tocar para pegar e tocar para soltar"};
constexpr const char* kLessMotion[3] = {"Less motion", "Menos movimiento", "Menos movimento"};
constexpr const char* kSwitch[3] = {"One-switch play", "Jugar con un pulsador", "Jogar com um acionador"};
constexpr const char* kSwitchMs[3] = {"One switch: a step every", "Pulsador: un paso cada", "Acionador: um passo a cada"};
constexpr const char* kOn[3] = {"on", "sí", "ligado"};
constexpr const char* kOff[3] = {"off", "no", "desligado"};
constexpr const char* kByDevice[3] = {"on (asked by this device)", "sí (lo pide este dispositivo)",
                                      "ligado (pedido por este aparelho)"};

std::string stated(const char* const (&what)[3], bool on) {
  const int l = language();
  return std::string(what[l]) + ": " + (on ? kOn : kOff)[l];
}

// "1.5 s", or "1,5 s" where a comma marks the decimals.
std::string seconds(int ms) {
  char text[16];
  if (ms % 1000 == 0) {
    std::snprintf(text, sizeof text, "%d s", ms / 1000);
  } else {
    // One decimal, cut and not rounded: 1500 leaves 500, and 500 / 100 gives "1.5 s", while 1250
    // would read "1.2 s".
    std::snprintf(text, sizeof text, "%d%c%d s", ms / 1000, language() == 0 ? '.' : ',', ms % 1000 / 100);
  }
  return text;
}

void setText(const Ref<Text>& t, const std::string& s) {
  if (Text* text = t.get()) text->setText(s);
}

}  // namespace

void AccessPage::start() { show(); }

void AccessPage::show() {
  const int l = language();
  setText(txtTapPlace, stated(kTapPlace, access::tapToPlace()));
  // The device's wish is named only while the page's own switch is off; once that is on, the line
  // reads as a plain "on".
  const bool byDevice = !motion::switchedLess() && platform().prefersReducedMotion();
  setText(txtLessMotion,
          byDevice ? std::string(kLessMotion[l]) + ": " + kByDevice[l] : stated(kLessMotion, motion::switchedLess()));
  setText(txtSwitch, stated(kSwitch, access::switchPlay()));
  setText(txtSwitchMs, std::string(kSwitchMs[l]) + " " + seconds(access::switchMs()));
}

void AccessPage::open() {
  if (ParentalScreen* s = screen.get()) s->click();
  // The texts are refreshed before the layer is switched on, so it opens with the values as they
  // are now.
  show();
  if (SceneObject* page = layer.get()) page->setActive(true);
}

void AccessPage::close() {
  if (ParentalScreen* s = screen.get()) s->click();
  if (SceneObject* page = layer.get()) page->setActive(false);
}

void AccessPage::toggleTapPlace() {
  if (ParentalScreen* s = screen.get()) s->click();
  access::setTapToPlace(!access::tapToPlace());
  show();
}

void AccessPage::toggleLessMotion() {
  if (ParentalScreen* s = screen.get()) s->click();
  // Flips only the game's own switch: if the device asks for less motion, turning this off brings
  // back the "asked by this device" line, not "off".
  motion::setSwitchedLess(!motion::switchedLess());
  show();
}

void AccessPage::toggleSwitch() {
  if (ParentalScreen* s = screen.get()) s->click();
  access::setSwitchPlay(!access::switchPlay());
  show();
}

void AccessPage::nextSwitchMs() {
  if (ParentalScreen* s = screen.get()) s->click();
  // The stored rest is read through its range check first, so the step starts from a valid value.
  access::setSwitchMs(access::nextSwitchMs(access::switchMs()));
  show();
}

}  // namespace game
