#include "game/guess/game8_guess.h"

#include <algorithm>
#include <cmath>

#include "game/shared/game_helper.h"

namespace game {

using namespace engine;

namespace {
constexpr float kRightStep = 0.22f;        // the star's share of a right answer
constexpr float kWrongStep = 0.1f;         // what a wrong answer takes off
constexpr float kUncoverAllAfter = 2.5f;   // seconds from a right answer to the picture fully shown
constexpr float kNextPictureAfter = 3.5f;  // seconds from a right answer to the next picture
constexpr float kWinLayerAfter = 3.0f;     // seconds from the winning answer to the result screen
constexpr float kTickVolume = 0.05f;       // each tile's tick
}  // namespace

void Game8_Guess::start() {
  audioSrc = require<AudioSource>();
  timeToNext1 = 0.3f;
  timeToNext2 = 0.15f;
  timeToNext3 = 0.05f;

  // A picture that failed to load was logged by Resources; it is left out.
  std::erase(arrayImages, nullptr);
  // Without its content the game cannot be played: no answer is taken
  // (init opens the answers).
  _STOP_GAME = true;
  if (!panelImagen || !progress_brain || arrayOptions.empty() || arrayOptions.size() != backgroundOptions.size()) {
    Log::error("Game8_Guess: the scene lacks its hidden picture, its progress star or matching options and cards");
    return;
  }
  if (arrayImages.size() < arrayOptions.size()) {
    Log::error("Game8_Guess: ", arrayImages.size(), " pictures for ", arrayOptions.size(),
               " options; the game needs at least one picture per option");
    return;
  }
  run(init(0.0f));
}

void Game8_Guess::clickImage(int num) {
  if (_STOP_GAME) return;
  if (num < 0 || static_cast<size_t>(num) >= arrayOptions.size()) {
    Log::error("Game8_Guess: there is no option ", num);
    return;
  }
  RawImage* option = arrayOptions[static_cast<size_t>(num)].get();
  RawImage* card = backgroundOptions[static_cast<size_t>(num)].get();
  if (!option || !panelImagen) return;
  if (option->texture() == panelImagen->texture()) {
    _STOP_GAME = true;
    play(soundAcierto);
    addProgress();
    if (card) card->setColor(colorAcierto);
  } else {
    addFill(-kWrongStep);
    play(soundFallo);
    if (card) card->setColor(colorFallo);
  }
}

Sequence Game8_Guess::init(float timeToWait) {
  // The first picture is dealt at once, so that the first frame shows it.
  if (timeToWait > 0.0f) co_await seconds(timeToWait);
  stop("destaparPanel");
  for (const auto& tile : panelArrayDestapar) setCovered(tile, true);
  GameHelper::RandomizeArray(panelArrayDestapar);
  GameHelper::RandomizeArray(arrayImages);
  for (size_t n = 0; n < arrayOptions.size(); ++n) {
    if (RawImage* option = arrayOptions[n].get()) option->setTexture(arrayImages[n]);
    if (RawImage* card = backgroundOptions[n].get()) card->setColor(kWhite);
  }
  const int a = Random::range(0, static_cast<int>(arrayOptions.size()));
  if (panelImagen) panelImagen->setTexture(arrayImages[static_cast<size_t>(a)]);
  _STOP_GAME = false;
  _STOP_ANIMATION = false;
  run("destaparPanel", destaparPanel());
}

Sequence Game8_Guess::destaparPanel() {
  float t = timeToNext1;
  for (size_t i = 0; i < panelArrayDestapar.size(); ++i) {
    if (_STOP_GAME) {
      t = 0.0f;
    } else if (i > 20) {
      t = timeToNext3;
    } else if (i > 10) {
      t = timeToNext2;
    }
    if (!_STOP_ANIMATION) {
      play(soundCorrectStep, kTickVolume);
      co_await seconds(t);  // with t = 0: the next frame
    }
    setCovered(panelArrayDestapar[i], false);
  }
}

Sequence Game8_Guess::pararAnimacion(float time) {
  co_await seconds(time);
  _STOP_ANIMATION = true;
}

Sequence Game8_Guess::openWinLayer(float time) {
  co_await seconds(time);
  GameHelper::SHOW_HELP = false;  // playing again says nothing to start
  if (SceneObject* layer = WinLayer.get()) layer->setActive(true);
}

void Game8_Guess::addProgress() {
  addFill(kRightStep);
  if (progress_brain && progress_brain->fillAmount() < 1.0f) {
    run(pararAnimacion(kUncoverAllAfter));
    run(init(kNextPictureAfter));
    return;
  }
  play(soundWinIni);
  _STOP_GAME = true;
  run("openWinLayer", openWinLayer(kWinLayerAfter));
}

void Game8_Guess::addFill(float delta) {
  Image* star = progress_brain.get();
  if (!star) return;
  const float hundredths = std::round((star->fillAmount() + delta) * 100.0f);
  star->setFillAmount(std::clamp(hundredths / 100.0f, 0.0f, 1.0f));
}

void Game8_Guess::setCovered(const Ref<SceneObject>& tile, bool covered) {
  if (SceneObject* t = tile.get())
    if (auto* cover = t->require<RawImage>()) cover->setEnabled(covered);
}

void Game8_Guess::play(const ClipPtr& clip, float volume) {
  if (audioSrc && clip) audioSrc->playOneShot(clip, volume);
}

}  // namespace game
