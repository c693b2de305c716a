/*
 * Runs the result screen from the moment its layer is switched on. onEnable plays the sound, sets
 * the captions and starts timed sequences; menuSequence then either goes to the menu or shows the
 * score table first. When the score earns a line, that sequence ends with the name dialog open,
 * and clickSaveScore carries on from there to the menu. The two share scorePosition, which is −1
 * except while an entry waits to be saved. The table itself lives in the preferences, under keys
 * that begin with the scene's name.
 */
#include "game/shared/win_script.h"

#include <algorithm>

#include "game/shared/game_helper.h"
#include "game/shared/line_highlight.h"

namespace game {

using namespace engine;

const std::array<const char*, 10> WinScript::kCpuNames{"Michael_CPU", "Olivia_CPU", "James_CPU", "Sofia_CPU", "Lucas_CPU",
                                                       "Parker_CPU",  "Taylor_CPU", "Liam_CPU",  "Mia_CPU",   "Ethan_CPU"};

namespace {
// Must match the size of kCpuNames and of the arrays of name and score texts, which are indexed up
// to it.
constexpr int kLines = 10;

void setActive(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* obj = o.get()) obj->setActive(on);
}

Text* textOf(const Ref<SceneObject>& o) {
  SceneObject* obj = o.get();
  return obj ? obj->require<Text>() : nullptr;
}

// Praise and captions by language code; other codes keep the scene's texts.
struct Captions {
  const char *message, *continueCaption, *exitCaption;
};
// Indexed by GameHelper::IDIOMA, so the order matters. The inverted exclamation mark is a literal
// of its own because the B after it is a hex digit and would be read as part of the escape.
constexpr Captions kCaptions[] = {
    {"GOOD JOB!", "Continue", "Exit"},
    {"\xC2\xA1"
     "BIEN HECHO!",
     "Continuar", "Salir"},
    {"BEM FEITO!", "Continuar", "Sair"},
};
}  // namespace

// What follows the game's name must match in full, so a game "Memo" owns "MemoHScore3" but not
// "Memo2HScore3", which leaves "2HScore3".
bool WinScript::ownsKey(std::string_view game, std::string_view key) {
  if (!key.starts_with(game)) return false;
  key.remove_prefix(game.size());
  if (key == "PrimeraVez") return true;
  for (int i = 0; i < kLines; ++i) {
    if (key == "HScore" + std::to_string(i) || key == "HScoreName" + std::to_string(i)) return true;
  }
  return false;
}

std::string WinScript::scoreKey(int line) const { return gameName + "HScore" + std::to_string(line); }
std::string WinScript::nameKey(int line) const { return gameName + "HScoreName" + std::to_string(line); }

void WinScript::onEnable() {
  // Set before anything else, since each table key is built from it.
  gameName = Scenes::activeName();
  GameHelper::RequestInterstitial();

  audioSource = require<AudioSource>();
  const ClipPtr& clip = WIN_TEXT ? soundWin : soundLose;
  if (audioSource && !clip) {
    Log::error("WinScript on ", object().path(), ": no ", WIN_TEXT ? "win sound" : "lose sound");
  } else if (audioSource) {
    audioSource->playOneShot(clip);
  }

  run("menuSequence", menuSequence());
  if (WIN_TEXT) run("particleSequence", particleSequence(1.8f));
  if (WIN_TEXT) run("praiseSequence", praiseSequence(praiseDelay));
  setActive(waitingPlaces, true);

  if (GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3) {
    const Captions& c = kCaptions[GameHelper::IDIOMA];
    if (Text* t = textOf(textWin)) t->setText(c.message);
    if (Text* t = txtContinue.get()) t->setText(c.continueCaption);
    if (Text* t = txtExit.get()) t->setText(c.exitCaption);
  }

  if (!WIN_TEXT) setActive(textWin, false);

  // A missing flag reads as 1, so the first visit fills the table. Only names are written; the
  // scores stay absent and read as 0.
  if (WIN_SCORE && Prefs::getInt(gameName + "PrimeraVez", 1) == 1) {
    Log::info("CARGAR TABLA INICIAL");
    initHighscoreList();
    Prefs::setInt(gameName + "PrimeraVez", 0);
  }
}

Sequence WinScript::particleSequence(float delay) {
  co_await seconds(delay);
  setActive(particleSystem, true);
}

Sequence WinScript::praiseSequence(float delay) {
  co_await seconds(delay);
  if (voicePraise.empty()) co_return;
  const ClipPtr voice = Resources::clip(voicePraise + "_" + GameHelper::languageCode());
  if (AudioSource* src = audioSource.get(); src && voice) src->playOneShot(voice);
}

// Without a score the menu comes straight after the wait. With one, the table is shown, then
// either the menu three seconds later or the name dialog.
Sequence WinScript::menuSequence() {
  co_await seconds(static_cast<float>(std::max(0, _TIME)));
  if (!WIN_SCORE) {
    showMenu();
    co_return;
  }
  setActive(scoreLayer, true);
  if (Text* t = textOf(textWin)) t->setText("YOUR SCORE \n " + std::to_string(SCORE));
  loadHighscoreList();
  const int p = isHisghScore(SCORE);
  if (p == -1) {
    co_await seconds(3.0f);
    showMenu();
    co_return;
  }
  // Kept for clickSaveScore, which opens the menu once the name is entered; this sequence does
  // not.
  scorePosition = p;
  setActive(waitingPlaces, false);  // the dialog comes first: nothing to wait for until it is saved
  setActive(dialogSaveScore, true);
  if (Text* t = dialogTxtPosition.get()) t->setText("Position: " + std::to_string(p + 1));
}

void WinScript::showMenu() {
  setActive(waitingPlaces, false);
  setActive(textWin, false);
  setActive(menuExit, true);
  // The keys' highlight comes to the round arrow (play again).
  if (SceneObject* menu = menuExit.get()) EventSystem::setSelected(menu->find("Continue"));
}

void WinScript::initHighscoreList() {
  const Prefs::Batch oneWrite;
  for (int i = 0; i < kLines; ++i) Prefs::setString(nameKey(i), kCpuNames[static_cast<size_t>(i)]);
}

void WinScript::loadHighscoreList() {
  for (int i = 0; i < kLines; ++i) {
    const auto at = static_cast<size_t>(i);
    Text* name = array_hscore_name[at].get();
    Text* score = array_hscore_score[at].get();
    if (!name || !score) {
      Log::error("WinScript on ", object().path(), ": the score table has no texts for line ", i + 1);
      continue;
    }
    name->setText(Prefs::getString(nameKey(i)));
    score->setText(std::to_string(Prefs::getInt(scoreKey(i), 0)));
  }
}

// Relies on the lines being in descending order. With 90, 70, 50, 30 at the top, 50 points give
// index 3, below the equal score. On a fresh table 0 points give −1, as 0 is not lower than 0.
int WinScript::isHisghScore(int points) {
  for (int i = 0; i < kLines; ++i) {
    if (Prefs::getInt(scoreKey(i), 0) < points) return i;
  }
  return -1;
}

void WinScript::clickSaveScore() {
  const std::string name = dialogTxtNameInput ? dialogTxtNameInput->text() : std::string{};
  Log::info("dialogTxtNameInput ", name);
  setActive(dialogSaveScore, false);
  // A second press (two fingers in one frame) or a press without an open
  // dialog must not enter the score again.
  if (scorePosition < 0 || scorePosition >= kLines) {
    Log::error("WinScript: save pressed without a table position; nothing saved");
    showMenu();
    return;
  }
  {
    const Prefs::Batch oneWrite;
    for (int i = kLines - 2; i >= scorePosition; --i) {
      Prefs::setInt(scoreKey(i + 1), Prefs::getInt(scoreKey(i), 0));
      Prefs::setString(nameKey(i + 1), Prefs::getString(nameKey(i)));
    }
    Prefs::setInt(scoreKey(scorePosition), SCORE);
    Prefs::setString(nameKey(scorePosition), name.empty() ? "Player" : name);
  }
  // Reads the table back from the preferences, so the texts show the new entry and the shifted
  // lines.
  loadHighscoreList();

  // Line objects are numbered from 1, positions from 0; the name must be built before
  // scorePosition is reset below.
  const std::string line = "Puntuaciones/Linea" + std::to_string(scorePosition + 1);
  SceneObject* lineObject = scoreLayer ? scoreLayer->find(line) : nullptr;
  if (LineHighlight* h = lineObject ? lineObject->get<LineHighlight>() : nullptr) {
    h->setEnabled(true);
  } else {
    Log::error("WinScript on ", object().path(), ": no highlight for ", line);
  }
  SCORE = 0;
  // Closes the entry: a further press now fails the range check above and saves nothing.
  scorePosition = -1;
  showMenu();
}

// Once a button has chosen the next scene (it loads at the end of the
// frame), further presses in the same frame change nothing.
void WinScript::clickContinue() {
  if (world().loadPending()) return;
  GameHelper::ShowIntestitial();
  Scenes::load(Scenes::activeName());
}

void WinScript::returnToMainMenu() {
  if (world().loadPending()) return;
  GameHelper::ShowIntestitial();
  Scenes::load("MainMenu");
}

}  // namespace game
