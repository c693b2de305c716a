#include "game/tablet/game1_tablet.h"

#include "game/frame/game_helper.h"

namespace game {

using namespace engine;

const Game1_Tablet::WordTable Game1_Tablet::_array_txt_numbers{{
    {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
    {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"},
}};

const Game1_Tablet::WordTable Game1_Tablet::_array_txt_colors{{
    {"white", "green", "red", "blue", "pink", "orange", "black", "yellow", "brown"},
    {"blanco", "verde", "rojo", "azul", "rosa", "naranja", "negro", "amarillo", "marrón"},
    {"branco", "verde", "vermelho", "azul", "rosa", "laranja", "preto", "amarelo", "marrom"},
}};

const Game1_Tablet::WordTable Game1_Tablet::_array_txt_animals{{
    {"frog", "pig", "sheep", "monkey", "dog", "chick", "horse", "lion", "cat"},
    {"rana", "cerdo", "oveja", "mono", "perro", "pollito", "caballo", "león", "gato"},
    {"rã", "porco", "ovelha", "macaco", "cão", "pintinho", "cavalo", "leão", "gato"},
}};

const Game1_Tablet::WordTable Game1_Tablet::_array_txt_cars{{
    {"car", "airplane", "train", "helicopter", "motorcycle", "tractor", "ship", "ambulance", "police"},
    {"coche", "avión", "tren", "helicóptero", "moto", "tractor", "barco", "ambulancia", "policía"},
    {"carro", "avião", "trem", "helicóptero", "motocicleta", "trator", "barco", "ambulância", "polícia"},
}};

std::string Game1_Tablet::imagePath(int mode, int key, bool pressed) {
  return std::string("phone/") + nameModes[static_cast<size_t>(mode)] + "/btn" + std::to_string(key + 1) +
         (pressed ? "_2" : "_1");
}

std::string Game1_Tablet::soundPath(int mode, int key, int language) {
  std::string folder = nameSoundModes[static_cast<size_t>(mode)];
  // Only the numbers and the colours are spoken, one folder per language.
  if (mode <= 1) folder.append("/").append(std::to_string(language + 1));
  std::string path = "sounds/";
  return path.append(folder).append("/").append(std::to_string(key + 1));
}

void Game1_Tablet::start() {
  audioSource = get<AudioSource>();
  if (!audioSource) audioSource = &object().add<AudioSource>();
  IDIOMA = GameHelper::IDIOMA;
  if (IDIOMA < 0 || IDIOMA > 2) {
    Log::error("Game1_Tablet: language ", IDIOMA, " is not 0, 1 or 2; speaking English");
    IDIOMA = 0;
  }
  for (int i = 0; i < MODES; ++i) {
    for (int k = 0; k < KEYS; ++k) {
      listImages[i][k] = Resources::sprite(imagePath(i, k, false));
      listImagesPressed[i][k] = Resources::sprite(imagePath(i, k, true));
    }
  }
  loadSounds();
  loadMode(0);
}

void Game1_Tablet::loadSounds() {
  for (int i = 0; i < MODES; ++i) {
    for (int k = 0; k < KEYS; ++k) listSounds[i][k] = Resources::clip(soundPath(i, k, IDIOMA));
  }
}

void Game1_Tablet::loadMode(int mode) {
  if (audioSource) audioSource->playOneShot(touchSound);
  if (mode == ACTUAL_MODE) return;
  cleanScreen();
  ACTUAL_MODE = mode;

  for (int b = 0; b < 3; ++b) setModeButton(b, true);
  const bool pianoShown = ACTUAL_MODE == 2 || ACTUAL_MODE == 3;
  if (ACTUAL_MODE <= 5 && piano) piano->setActive(pianoShown);
  if (ACTUAL_MODE <= 1) {
    setModeButton(0, false);
  } else if (ACTUAL_MODE <= 3) {
    setModeButton(1, false);
  } else if (ACTUAL_MODE <= 5) {
    setModeButton(2, false);
  }

  if (mode == 0 && screenPomes) screenPomes->setActive(true);
  dressKeys(mode);
}

void Game1_Tablet::dressKeys(int mode) {
  int row = mode;
  int column = 0;
  for (size_t i = 0; i < phoneBtns.size(); ++i) {
    const bool inTable = row >= 0 && row < IMAGE_ROWS;
    SpritePtr normal = inTable ? listImages[row][column] : nullptr;
    SpritePtr pressed = inTable ? listImagesPressed[row][column] : nullptr;
    if (SceneObject* key = phoneBtns[i].get()) {
      if (auto* button = key->require<Button>()) {
        // A key held down by another finger would put back the old set's
        // picture on release: let it go first.
        if (button->pressed() && button->interactable()) {
          button->setInteractable(false);
          button->setInteractable(true);
        }
        button->pressedSprite = pressed;
      }
      if (auto* image = key->require<Image>()) image->setSprite(normal);
    }
    if (column == KEYS - 1) {
      row = mode + 1;
      column = 0;
    } else {
      ++column;
    }
  }
}

void Game1_Tablet::setModeButton(int index, bool interactable) {
  if (!btnsMenu || static_cast<size_t>(index) >= btnsMenu->childCount()) return;
  if (auto* button = btnsMenu->child(static_cast<size_t>(index))->require<Button>()) button->setInteractable(interactable);
}

void Game1_Tablet::onTouchTecla(int tecla) {
  if (STOP_PHONE) return;
  if (tecla < 0 || tecla >= TOTAL_KEYS) {
    Log::error("Game1_Tablet: there is no key ", tecla);
    return;
  }
  const int m = ACTUAL_MODE + (tecla >= KEYS ? 1 : 0);
  const int k = tecla >= KEYS ? tecla - KEYS : tecla;
  if (m < 0 || m >= MODES) {
    Log::error("Game1_Tablet: key ", tecla, " has no sound in mode ", m);
    return;
  }

  if (audioSource) {
    audioSource->stop();
    audioSource->playOneShot(listSounds[m][k]);
  }

  switch (m) {
    case 0:
      cleanScreen();
      display(_array_txt_numbers[IDIOMA][k]);
      showGroupChild(screenPomes, k);
      break;
    case 1:
      cleanScreen();
      display(_array_txt_colors[IDIOMA][k]);
      break;
    case 2:
      cleanScreen();
      showGroupChild(screenNotes, k);
      break;
    case 3: {
      if (screenPomes) screenPomes->setActive(false);
      if (screenNotes) screenNotes->setActive(false);
      if (!txtScreen) break;
      const std::string digits = txtScreen->text() + std::to_string(k + 1);
      txtScreen->setText(digits);
      if (digits.size() > MAX_DIGITS) {
        txtScreen->setText("");
        STOP_PHONE = true;
        run("WaitAndRing", WaitAndRing());
      }
      break;
    }
    case 4:
      display(_array_txt_animals[IDIOMA][k]);
      break;
    case 5:
      display(_array_txt_cars[IDIOMA][k]);
      break;
    default:
      break;
  }
}

void Game1_Tablet::display(const std::string& text) {
  if (txtScreen) txtScreen->setText(text);
}

void Game1_Tablet::showGroupChild(const Ref<SceneObject>& group, int child) {
  if (!group) return;
  group->setActive(true);
  if (static_cast<size_t>(child) < group->childCount()) group->child(static_cast<size_t>(child))->setActive(true);
}

void Game1_Tablet::cleanScreen() {
  display("");
  for (SceneObject* group : {screenPomes.get(), screenNotes.get()}) {
    if (!group) continue;
    group->setActive(false);
    for (size_t c = 0; c < KEYS && c < group->childCount(); ++c) group->child(c)->setActive(false);
  }
}

Sequence Game1_Tablet::WaitAndRing() {
  if (audioSource) audioSource->playOneShot(audioRingRing);
  co_await seconds(RING_TIME);
  if (audioSource) audioSource->playOneShot(audioTone);
  co_await seconds(TONE_TIME);
  STOP_PHONE = false;
}

}  // namespace game
