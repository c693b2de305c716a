#include "game/shared/main_menu.h"

#include <algorithm>
#include <climits>

#include "game/shared/game_helper.h"
#include "game/shared/keep_offline.h"
#include "game/shared/wobble.h"

namespace game {

using namespace engine;

namespace {

constexpr const char* kRateCount = "RATE_COUNT";
// The menu asks for a rating when the visit count read at start is a multiple of this.
constexpr int kRateEvery = 15;

// The language code of a device language given by its English name.
int languageCode(const std::string& deviceLanguage) {
  if (deviceLanguage == "Spanish") return 1;
  if (deviceLanguage == "Portuguese") return 2;
  return 0;
}

// A held button's ring: the share of the hold time held so far.
void fillRing(const Ref<Image>& ring, float held, float timeToOpen) {
  if (Image* r = ring.get()) r->setFillAmount(timeToOpen > 0.0f ? held / timeToOpen : 1.0f);
}

}  // namespace

void MainMenu::start() {
  GameHelper::SHOW_HELP = true;
  const std::string device = platform().deviceLanguage();
  if (GameHelper::FIRST_TIME) {
    GameHelper::FIRST_TIME = false;
    const int chosen = GameHelper::chosenLanguage();
    GameHelper::IDIOMA = chosen >= 0 ? chosen : languageCode(device);
    keep_offline::resume();  // a download of every game, asked for before, goes on
  }
  GameHelper::StartAds();
  selectLanguage(0);
  audioSrc = require<AudioSource>();
  platform().keepAwake(true);
  countVisitAndMaybeAskForRating();
  // The dialog speaks the device's language, whatever the language button chose.
  translateRateDialog(device);
}

void MainMenu::countVisitAndMaybeAskForRating() {
  int visits = 0;
  if (Prefs::hasKey(kRateCount)) {
    // A text, a negative number or a count that cannot grow is not a visit count.
    visits = Prefs::getInt(kRateCount, -1);
    if (visits < 0 || visits == INT_MAX) {
      Log::error(kRateCount, " does not hold a visit count; counting again from 0");
      visits = 0;
    }
  }
  if (visits > 0 && visits % kRateEvery == 0) {
    // A question with nowhere to answer it would only keep a child from the games.
    if (GameHelper::canRate()) {
      openRateDialog();
    } else {
      Log::info("no store to rate the app in here: the rate dialog stays closed");
    }
  }
  Prefs::setInt(kRateCount, visits + 1);
}

void MainMenu::translateRateDialog(const std::string& deviceLanguage) {
  const char *question = nullptr, *yes = nullptr, *no = nullptr;
  if (deviceLanguage == "Spanish") {
    question = "Su opinión es importante, ¿le gustaría calificar esta aplicación?";
    yes = "Si";
    no = "No";
  } else if (deviceLanguage == "Portuguese") {
    question = "A sua opinião é importante, que gostaria de votar neste aplicativo?";
    yes = "Sim";
    no = "Não";
  } else {
    return;  // the scene's own English texts stay
  }
  if (Text* t = txtRateDialog.get()) t->setText(question);
  if (Text* t = txtRateYes.get()) t->setText(yes);
  if (Text* t = txtRateNo.get()) t->setText(no);
}

void MainMenu::update() {
  decodeLikelyNext();
  if (parentalTouch) {
    timeParentalTouch += Time::delta();
    fillRing(parentalImage, timeParentalTouch, parentalTimeToOpen);
  }
  if (rateYesTouch_) {
    timeRateYesTouch_ += Time::delta();
    fillRing(rateYesImage, timeRateYesTouch_, parentalTimeToOpen);
  }
}

void MainMenu::onDisable() {
  // The flag is shared: a press still down when the menu goes away (a second
  // finger started a game) must not count towards the next visit's gate.
  parentalTouch = false;
  timeParentalTouch = 0.0f;
  rateYesTouch_ = false;
  timeRateYesTouch_ = 0.0f;
}

void MainMenu::loadGame(int numberGame) {
  const GameEntry* game = findGame(games, numberGame);
  if (game && !game->built()) {
    comingSoon(*game);
    return;
  }
  if (AudioSource* src = audioSrc.get()) src->playOneShot(soundTouch);
  if (game) {
    lastGame = game->number;
    // Only the chosen game's pictures stay (the scene's build finds them).
    Resources::keepAheadOnly({game->scene});
    Scenes::load(game->scene);
  }
}

const GameEntry* MainMenu::pointedGame() const {
  if (!gameButtons) return nullptr;
  const SceneObject* highlighted = FocusNavigator::shown() ? FocusNavigator::focused() : nullptr;
  for (const GameEntry& game : games) {
    const SceneObject* button = gameButtons->find("Game" + std::to_string(game.number));
    if (!button || !game.built()) continue;
    const Button* b = button->get<Button>();
    if ((b && b->pressed()) || button == highlighted) return &game;
  }
  return nullptr;
}

std::vector<const GameEntry*> MainMenu::likelyNextGames() const {
  std::vector<const GameEntry*> likely;
  auto consider = [&](const GameEntry* game) {
    if (game && game->built() && likely.size() < Resources::kAheadSets &&
        std::find(likely.begin(), likely.end(), game) == likely.end()) {
      likely.push_back(game);
    }
  };
  consider(pointedGame());
  const GameEntry* last = findGame(games, lastGame);
  consider(last);
  // Beside the last played on the menu, after it first.
  for (size_t i = 0; last && i < games.size(); ++i) {
    if (&games[i] != last) continue;
    if (i + 1 < games.size()) consider(&games[i + 1]);
    if (i > 0) consider(&games[i - 1]);
  }
  return likely;
}

std::vector<std::string> MainMenu::picturesAhead(const GameEntry& game) {
  std::vector<std::string> paths(game.pictures.begin(), game.pictures.end());
  for (std::string& path : Resources::picturesOf(game.scene)) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
  }
  return paths;
}

void MainMenu::decodeLikelyNext() {
  if (world().loadPending()) return;  // a game is chosen: its set is the one kept
  std::vector<std::string> scenes;
  const std::vector<const GameEntry*> likely = likelyNextGames();
  for (const GameEntry* game : likely) scenes.emplace_back(game->scene);
  if (scenes == aheadFor_) return;
  aheadFor_ = scenes;
  Resources::keepAheadOnly(scenes);
  // The likeliest last, so that it is the newest set kept.
  for (auto game = likely.rbegin(); game != likely.rend(); ++game) {
    Resources::decodeAhead((*game)->scene, picturesAhead(**game));
  }
}

void MainMenu::comingSoon(const GameEntry& game) {
  if (AudioSource* src = audioSrc.get()) src->playOneShot(soundSoon);
  SceneObject* button = gameButtons ? gameButtons->find("Game" + std::to_string(game.number)) : nullptr;
  if (!button) return;
  // The same "not this one" sway as a wrong drop, then upright again.
  Ref<SceneObject> swaying(button);
  wobbleStep(*button, true, -7, 0, [swaying] {
    if (SceneObject* b = swaying.get()) b->transform().setRotation(glm::quat(1, 0, 0, 0));
  });
}

void MainMenu::selectLanguage(int tipo) {
  if (tipo == 1) {
    GameHelper::IDIOMA = (GameHelper::IDIOMA + 1) % 3;
    Log::info("GameHelper.IDIOMA ", GameHelper::IDIOMA);
  }
  GameHelper::announceLanguage();
  RawImage* flag = btnIdioma.get();
  if (!flag) return;
  if (GameHelper::IDIOMA == 0) {
    flag->setTexture(imgUsa);
  } else if (GameHelper::IDIOMA == 1) {
    flag->setTexture(imgEs);
  } else {
    flag->setTexture(imgPt);
  }
}

void MainMenu::OnPointerDownParental() { parentalTouch = true; }

void MainMenu::OnPointerUpParental() {
  parentalTouch = false;
  if (timeParentalTouch > parentalTimeToOpen) {
    if (AudioSource* src = audioSrc.get()) src->playOneShot(soundTouch);
    Scenes::load("ParentalScreen");
  }
  timeParentalTouch = 0.0f;
}

void MainMenu::OnPointerCancelParental() {
  parentalTouch = false;
  timeParentalTouch = 0.0f;
  fillRing(parentalImage, 0.0f, parentalTimeToOpen);
}

void MainMenu::openRateDialog() {
  if (SceneObject* dialog = rateDialog.get()) dialog->setActive(true);
}

void MainMenu::closeRateDialog() {
  releaseRateYes();
  if (SceneObject* dialog = rateDialog.get()) dialog->setActive(false);
}

void MainMenu::OnPointerDownRateYes() {
  rateYesTouch_ = true;
  timeRateYesTouch_ = 0.0f;
}

void MainMenu::OnPointerUpRateYes() {
  const bool heldLongEnough = rateYesTouch_ && timeRateYesTouch_ > parentalTimeToOpen;
  releaseRateYes();
  if (heldLongEnough) openLinkRateAndClose();
}

void MainMenu::OnPointerCancelRateYes() { releaseRateYes(); }

void MainMenu::releaseRateYes() {
  rateYesTouch_ = false;
  timeRateYesTouch_ = 0.0f;
  fillRing(rateYesImage, 0.0f, parentalTimeToOpen);
}

void MainMenu::openLinkRateAndClose() {
  if (AudioSource* src = audioSrc.get()) src->playOneShot(soundTouch);
  if (!GameHelper::openLinkRate()) {
    if (Notice* n = notice.get()) n->show(GameHelper::linkFailedMessage());
  }
  closeRateDialog();
}

void MainMenu::sendAnalyticsMsg(const std::string&) {}

}  // namespace game
