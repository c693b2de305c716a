/*
 * Turns key presses into sound and display changes by way of one pair of numbers, a key set and a
 * column 0 to 8. start() fills the picture, sound and shape tables and then calls loadMode(),
 * which sets ACTUAL_MODE and has dressKeys() put the pair's pictures on the keys. onTouchTecla()
 * works out set and column from ACTUAL_MODE and the key number, then plays and shows that entry.
 * STOP_PHONE makes it ignore presses from the eleventh digit until WaitAndRing() ends. update()
 * animates by looking at which objects are active and which keys are held, so it keeps no state of
 * its own.
 */
#include "game/tablet/game1_tablet.h"

#include <cmath>

#include "game/shared/colour_cues.h"
#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

// Rows are English, Spanish and Portuguese, the order IDIOMA counts in; the column is the key
// within its group.
const Game1_Tablet::WordTable Game1_Tablet::_array_txt_numbers{{
    {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"},
    {"uno", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"},
    {"um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"},
}};

// The English row does a second job: start() passes its words to cues::pictureOf() to find each
// colour's shape, whatever the language. Its columns must stay in step with _array_colors.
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

// white, green, red, blue, pink, orange, black, yellow, brown
const std::array<Color, Game1_Tablet::KEYS> Game1_Tablet::_array_colors{hex(0xffffff), hex(0x43a047), hex(0xe53935),
                                                                        hex(0x1e88e5), hex(0xf48fb1), hex(0xfb8c00),
                                                                        hex(0x212121), hex(0xfdd835), hex(0x795548)};

namespace {
// A colour dark enough to want a light word on it.
bool isDark(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b < 0.5f; }
}  // namespace

// Folders and files count from 1 while keys count from 0: mode 1, key 4, pressed gives
// "phone/2_colors/btn5_2".
std::string Game1_Tablet::imagePath(int mode, int key, bool pressed) {
  return std::string("phone/") + nameModes[static_cast<size_t>(mode)] + "/btn" + std::to_string(key + 1) +
         (pressed ? "_2" : "_1");
}

// Mode 0, key 2, language 1 gives "sounds/1_numbers/2/3"; mode 4 with the same key and language
// gives "sounds/5_animals/3".
std::string Game1_Tablet::soundPath(int mode, int key, int language) {
  std::string folder = nameSoundModes[static_cast<size_t>(mode)];
  // Only the numbers and the colours are spoken, one folder per language.
  if (mode <= 1) folder.append("/").append(std::to_string(language + 1));
  std::string path = "sounds/";
  return path.append(folder).append("/").append(std::to_string(key + 1));
}

// The order matters: IDIOMA must be in range before loadSounds() builds paths from it, and the
// pictures must be loaded before loadMode() puts them on the keys.
void Game1_Tablet::start() {
  audioSource = get<AudioSource>();
  if (!audioSource) audioSource = &object().add<AudioSource>();
  IDIOMA = GameHelper::IDIOMA;
  if (IDIOMA < 0 || IDIOMA > 2) {
    Log::error("Game1_Tablet: language ", IDIOMA, " is not 0, 1 or 2; speaking English");
    IDIOMA = 0;
  }
  // Fills rows 0 to 5 only; the remaining rows of both tables keep null sprites.
  for (int i = 0; i < MODES; ++i) {
    for (int k = 0; k < KEYS; ++k) {
      listImages[i][k] = Resources::sprite(imagePath(i, k, false));
      listImagesPressed[i][k] = Resources::sprite(imagePath(i, k, true));
    }
  }
  for (int k = 0; k < KEYS; ++k)
    colourCues_[static_cast<size_t>(k)] = Resources::sprite(cues::pictureOf(_array_txt_colors[0][static_cast<size_t>(k)]));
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
  // Choosing the current pair again still clicks but leaves the display as it is. ACTUAL_MODE
  // starts at -1, so the first call from start() gets past this check.
  if (mode == ACTUAL_MODE) return;
  cleanScreen();
  ACTUAL_MODE = mode;

  // Enables all three buttons first, then disables the one for the chosen pair, so the previous
  // choice becomes pressable again.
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

  // cleanScreen() has just switched off the group's children, so the group comes back with nothing
  // to count until a number key is pressed.
  if (mode == 0 && screenPomes) screenPomes->setActive(true);
  dressKeys(mode);
}

// Walks the keys in order, taking row `mode` for the first nine and `mode + 1` after them. With
// mode 2, key 12 gets row 3, column 3: the telephone set's fourth picture.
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
      // The colour keys (the second row of pictures) carry their colour's shape too.
      if (SceneObject* cue = key->find("Cue")) {
        const bool colour = inTable && row == 1;
        cue->setActive(colour);
        if (auto* image = colour ? cue->require<Image>() : nullptr) image->setSprite(colourCues_[static_cast<size_t>(column)]);
      }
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
  // A negative index turns into a huge size_t in the cast, so this one comparison rejects both
  // ends of the range.
  if (!btnsMenu || static_cast<size_t>(index) >= btnsMenu->childCount()) return;
  if (auto* button = btnsMenu->child(static_cast<size_t>(index))->require<Button>()) button->setInteractable(interactable);
}

void Game1_Tablet::onTouchTecla(int tecla) {
  if (STOP_PHONE) return;
  if (tecla < 0 || tecla >= TOTAL_KEYS) {
    Log::error("Game1_Tablet: there is no key ", tecla);
    return;
  }
  // Key 12 in the pair starting at 2 gives m = 3 and k = 3, which is the digit 4.
  const int m = ACTUAL_MODE + (tecla >= KEYS ? 1 : 0);
  const int k = tecla >= KEYS ? tecla - KEYS : tecla;
  // Guards the table lookups below: m would be -1 before a pair is loaded, and 6 for the second
  // group if the pair started at 5.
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
      // Must follow cleanScreen(), which paints the display white again.
      tintScreen(_array_colors[static_cast<size_t>(k)]);
      display(_array_txt_colors[IDIOMA][k]);
      if (Image* cue = screenCue.get()) {
        cue->setSprite(colourCues_[static_cast<size_t>(k)]);
        cue->object().setActive(true);
      }
      break;
    case 2:
      cleanScreen();
      showGroupChild(screenNotes, k);
      break;
    // The text on the display is the number dialled so far, so this case hides the groups itself
    // instead of calling cleanScreen(), which would erase it.
    case 3: {
      if (screenPomes) screenPomes->setActive(false);
      if (screenNotes) screenNotes->setActive(false);
      if (!txtScreen) break;
      const std::string digits = txtScreen->text() + std::to_string(k + 1);
      txtScreen->setText(digits);
      // Each press adds one character, 1 to 9, so the string's size is the count of digits: ten
      // stay on show, the eleventh starts the call.
      if (digits.size() > MAX_DIGITS) {
        txtScreen->setText("");
        // Set before the sequence is started, so no further key can add a digit or start a second
        // call.
        STOP_PHONE = true;
        run("WaitAndRing", WaitAndRing());
      }
      break;
    }
    case 4:
      cleanScreen();
      showPicture(listImages[static_cast<size_t>(m)][static_cast<size_t>(k)]);
      display(_array_txt_animals[IDIOMA][k]);
      break;
    case 5:
      cleanScreen();
      showPicture(listImages[static_cast<size_t>(m)][static_cast<size_t>(k)]);
      display(_array_txt_cars[IDIOMA][k]);
      break;
    default: break;
  }
}

void Game1_Tablet::display(const std::string& text) {
  if (txtScreen) txtScreen->setText(text);
}

void Game1_Tablet::showPicture(const SpritePtr& picture) {
  if (!screenPicture) return;
  screenPicture->setSprite(picture);
  screenPicture->object().setActive(true);
}

void Game1_Tablet::tintScreen(Color colour) {
  if (screenImage) screenImage->setColor(colour);
  // The ink follows the brightness of the background: blue 0x1e88e5 comes to about 0.45 and gets
  // inkLight, yellow 0xfdd835 to about 0.82 and gets inkDark.
  if (txtScreen) txtScreen->setColor(isDark(colour) ? inkLight : inkDark);
}

// Switches one child on and none off, so callers run cleanScreen() first to avoid two children
// showing together.
void Game1_Tablet::showGroupChild(const Ref<SceneObject>& group, int child) {
  if (!group) return;
  group->setActive(true);
  if (static_cast<size_t>(child) < group->childCount()) group->child(static_cast<size_t>(child))->setActive(true);
}

// Leaves the call's two pictures and the piano alone; WaitAndRing() and loadMode() look after
// those.
void Game1_Tablet::cleanScreen() {
  display("");
  tintScreen(kWhite);
  if (screenPicture) screenPicture->object().setActive(false);
  if (screenCue) screenCue->object().setActive(false);
  for (SceneObject* group : {screenPomes.get(), screenNotes.get()}) {
    if (!group) continue;
    group->setActive(false);
    // The children are switched off as well as the group, otherwise the last one shown would
    // reappear when the group is next activated.
    for (size_t c = 0; c < KEYS && c < group->childCount(); ++c) group->child(c)->setActive(false);
  }
}

// Lasts RING_TIME plus TONE_TIME, 5.24 seconds. The references are tested again after each wait,
// and the keys are released only once the face is hidden.
Sequence Game1_Tablet::WaitAndRing() {
  cleanScreen();
  if (callRinging) callRinging->object().setActive(true);
  if (audioSource) audioSource->playOneShot(audioRingRing);
  co_await seconds(RING_TIME);
  if (callRinging) callRinging->object().setActive(false);
  if (callFace) callFace->object().setActive(true);
  if (audioSource) audioSource->playOneShot(audioTone);
  co_await seconds(TONE_TIME);
  if (callFace) callFace->object().setActive(false);
  STOP_PHONE = false;
}

void Game1_Tablet::update() {
  const float t = Time::sinceSceneLoad();
  // In notes mode the first nine keys are the notes: the piano shows the ones held.
  const bool notes = ACTUAL_MODE == 2 && piano && piano->activeSelf();
  for (size_t k = 0; k < pianoKeys.size(); ++k) {
    SceneObject* lit = pianoKeys[k].get();
    if (!lit) continue;
    // Outside notes mode this is null, so `held` is false and a key left lit goes dark on the next
    // update.
    const Button* key = notes && k < phoneBtns.size() && phoneBtns[k] ? phoneBtns[k]->get<Button>() : nullptr;
    const bool held = key && key->pressed();
    if (lit->activeSelf() != held) lit->setActive(held);
  }
  if (Image* phone = callRinging.get(); phone && phone->object().activeSelf()) {
    // A quick buzz, then a short rest, as a telephone rings; while motion is
    // kept down, a slow small rock (the ring is heard all the same).
    const bool calm = motion::less();
    // Each 0.7 second cycle swings up to 14 degrees either way for 0.45 seconds, then stands
    // upright for 0.25. The calm rock reaches 4 degrees, about once a second.
    const float buzz = calm ? std::sin(t * 6.0f) * 4.0f : (std::fmod(t, 0.7f) < 0.45f ? std::sin(t * 60.0f) * 14.0f : 0.0f);
    phone->transform().setRotation(glm::angleAxis(glm::radians(buzz), glm::vec3(0, 0, 1)));
  }
  if (Image* face = callFace.get(); face && face->object().activeSelf()) {
    // Whole steps of TALK_STEP alternate the mouth: at t = 0.20 the step is 1, closed; at t = 0.40
    // it is 2, open.
    const bool open = static_cast<int>(t / TALK_STEP) % 2 == 0;
    const SpritePtr& want = open ? faceTalking : faceClosed;
    if (face->sprite() != want) face->setSprite(want);
  }
}

}  // namespace game
