/*
 * Runs a round of sorting, from dealing the pictures to opening the win layer. start() loads the
 * set and deals it, then AnimationIni flies in the first child of listTouch, at once or after the
 * opening help is touched away. The touch handlers move that picture, and a drop on a bin leads to
 * AnimationAcierto or AnimationError. A placed picture is moved under its bin, which makes the
 * next one the first child, and AnimationIni runs again. While _STOP_GAME is set, picks, drags,
 * drops and the help button are ignored; POS_PIEZA_ACTUAL is −1 while no picture is held.
 */
#include "game/sorting/game2_clasificar.h"

#include <numeric>
#include <string>

#include "game/shared/game_helper.h"
#include "game/shared/wobble.h"

namespace game {

using namespace engine;

namespace {
constexpr int kSetSize = 27;       // nine pictures for each of the three bins
constexpr int kPicturesToWin = 8;  // right drops in a level
// One eighth, so kPicturesToWin steps add up to a full bar of 1.0; the two constants must change
// together.
constexpr float kFillStep = 0.125f;
constexpr float kPlacedScale = 0.3f;

// The bin a picture of set index i belongs to: 1 for 0–8, 2 for 9–17, 3 for 18–26.
int categoryOf(int index) { return index < 9 ? 1 : (index > 17 ? 3 : 2); }

// Sets z to 0, the same depth OnTouchMove gives a dragged picture, so flights start and end in one
// plane.
glm::vec3 flat(const SceneObject& o) {
  const glm::vec3 p = o.transform().position();
  return {p.x, p.y, 0.0f};
}
}  // namespace

void Game2_Clasificar::start() {
  audio_ = require<AudioSource>();
  if (auto* canvas = require<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();
  if (!listTouch || !listOptions || !posIniObject || !marcador) {
    Log::error("Game2_Clasificar: the scene lacks its pictures, bins, presentation point or progress bar");
  } else if (listTouch->childCount() < kPicturesToWin) {
    Log::error("Game2_Clasificar: listTouch has ", listTouch->childCount(), " pictures, a level needs ", kPicturesToWin);
  }

  TOTAL_LEVELS = 3;
  LEVEL = Prefs::getInt("GAME2", 0);  // a text there is reported by the store and reads as 0
  // LEVEL indexes kFolders just below, so a stored value outside 0 to 2 has to be replaced first.
  if (LEVEL < 0 || LEVEL >= TOTAL_LEVELS) {
    Log::error("Game2_Clasificar: stored GAME2 = ", LEVEL, " is not a picture set (0 to ", TOTAL_LEVELS - 1, "); playing set 0");
    LEVEL = 0;
  }
  const std::string folder = kFolders[LEVEL];

  for (int b = 0; b < 3; ++b) {
    SceneObject* box = bin(b);
    if (!box) continue;
    SpritePtr picture = Resources::sprite(folder + "/" + std::to_string(b + 1));
    if (auto* img = box->require<Image>()) img->setSprite(picture);
    for (const char* layer : {"Image", "Glow"}) {
      if (SceneObject* inner = box->find(layer))
        if (auto* img = inner->require<Image>()) img->setSprite(picture);
    }
  }

  for (int i = 0; i < kSetSize; ++i) {
    // Each bin's nine pictures are numbered from 01: in set 0, index 13 belongs to bin 2 and is
    // the fifth there, giving "animals/2/05".
    arraySprites[static_cast<size_t>(i)] =
        Resources::sprite(folder + "/" + std::to_string(categoryOf(i)) + "/0" + std::to_string(i % 9 + 1));
  }

  // Must follow the loop above, because Init hands out the sprites in arraySprites.
  Init();

  // With the help showing, the first picture is not presented yet; OnTouchBegin does that when a
  // touch takes the help away.
  if (!GameHelper::SHOW_HELP || !INIT_HELP) {
    if (SceneObject* help = INIT_HELP.get()) help->setActive(false);
    AnimationIni();
  }
}

void Game2_Clasificar::Init() {
  if (!listTouch) return;
  std::array<int, kSetSize> order{};
  std::iota(order.begin(), order.end(), 0);
  GameHelper::RandomizeArray(order);
  // With eight pictures in the scene, the first eight of the 27 shuffled indices are used, so a
  // round may hold more pictures for one bin than for another.
  const size_t used = std::min(listTouch->childCount(), order.size());
  for (size_t j = 0; j < used; ++j) {
    SceneObject* picture = listTouch->child(j);
    const int index = order[j];
    if (auto* img = picture->require<Image>()) img->setSprite(arraySprites[static_cast<size_t>(index)]);
    // The name carries the answer: OnTouchEnd compares it with the bin's name, ApplyHelp picks the
    // wrong bins from it and DragHint finds the bin by it.
    picture->setName(std::to_string(categoryOf(index)));
  }
}

void Game2_Clasificar::AnimationIni() {
  // Input stays closed until the flight's end callback below opens it, so a picture can't be
  // picked up on its way in.
  _STOP_GAME = true;
  ShowHelp(true);
  // Brings back the bin that ApplyHelp may have hidden for the picture before.
  for (int b = 0; b < 3; ++b)
    if (SceneObject* box = bin(b)) box->setActive(true);

  SceneObject* picture = currentPicture();
  if (!picture || !posIniObject) {
    Log::error("Game2_Clasificar: no picture left to present");
    return;
  }
  // The tween outlives this call, so its callbacks hold Refs and check them in case the picture or
  // the game is gone by then.
  Ref<SceneObject> moving(picture);
  Ref<Game2_Clasificar> self(this);
  tweens().start(
      "MoveInit", flat(*picture), flat(*posIniObject), 1.0f, Ease::CubicIn,
      [moving](glm::vec3 v) {
        if (SceneObject* p = moving.get()) p->transform().setPosition(v);
      },
      [self] {
        Game2_Clasificar* game = self.get();
        if (!game) return;
        game->_STOP_GAME = false;
        game->play(game->soundIn);
      },
      picture);
}

// The button's interactable flag doubles as the record of whether it is out: it is set before the
// slide starts, so a second tap during the 0.8 s finds the button already off. Asking for a button
// that is already out does nothing.
void Game2_Clasificar::ShowHelp(bool makeVisible) {
  SceneObject* helpObject = btnHelp.get();
  Button* button = helpObject ? helpObject->require<Button>() : nullptr;
  if (!button || !posStartHelp || !posEndHelp) return;
  if (makeVisible && button->interactable()) return;
  button->setInteractable(makeVisible);
  const glm::vec3 from = (makeVisible ? posStartHelp : posEndHelp)->transform().position();
  const glm::vec3 to = (makeVisible ? posEndHelp : posStartHelp)->transform().position();
  Ref<SceneObject> moving(helpObject);
  tweens().start(
      "MoveHelp", from, to, 0.8f, Ease::CubicIn,
      [moving](glm::vec3 v) {
        if (SceneObject* p = moving.get()) p->transform().setPosition(v);
      },
      {}, helpObject);
}

void Game2_Clasificar::ApplyHelp() {
  if (_STOP_GAME) return;
  // Help is used once per picture: the button comes back with the next one.
  SceneObject* helpObject = btnHelp.get();
  if (Button* button = helpObject ? helpObject->require<Button>() : nullptr; button && !button->interactable()) return;
  SceneObject* picture = currentPicture();
  if (!picture) return;
  const std::string& category = picture->name();
  std::array<int, 2> wrongBins{};
  if (category == "1") {
    wrongBins = {2, 3};
  } else if (category == "2") {
    wrongBins = {1, 3};
  } else if (category == "3") {
    wrongBins = {1, 2};
  } else {
    Log::error("Game2_Clasificar: picture \"", category, "\" has no bin");
    return;
  }
  ShowHelp(false);
  play(soundHelp);
  // Shuffling the two wrong bins and taking the first makes a random choice. The numbers are bin
  // names, one above the index bin() takes: for a "2" picture, {3, 1} hides bin(2).
  GameHelper::RandomizeArray(wrongBins);
  if (SceneObject* box = bin(wrongBins[0] - 1)) box->setActive(false);
}

void Game2_Clasificar::OnTouchBegin(const TouchPayload& sendObject) {
  // The touch that removes the help does nothing else; it must not also pick up a picture. This
  // comes before the _STOP_GAME test because the round has not begun.
  if (SceneObject* help = INIT_HELP.get(); help && help->activeSelf()) {
    help->setActive(false);
    AnimationIni();
    return;
  }
  if (_STOP_GAME) return;
  if (carry_.holding()) {  // the tap that puts the lifted picture down
    fingerID = sendObject.fingerId;
    placing_ = true;
    return;
  }
  // A picture already held can't be taken by a second finger.
  if (POS_PIEZA_ACTUAL != -1) return;
  SceneObject* picture = currentPicture();
  RectTransform* rect = picture ? picture->require<RectTransform>() : nullptr;
  if (!rect || !rect->screenRect().contains(sendObject.position)) return;
  play(soundTouch);
  // Marks the picture as held; the other handlers only test this against −1.
  POS_PIEZA_ACTUAL = ACTUAL_POS;
  fingerID = sendObject.fingerId;
  if (TapCarry::enabled()) {
    carry_.lift(*picture, *this);
    // The release of this same tap must not count as putting the picture down; only a later touch
    // sets placing_.
    placing_ = false;
  }
}

void Game2_Clasificar::OnTouchMove(const TouchPayload& sendObject) {
  if (_STOP_GAME || POS_PIEZA_ACTUAL == -1 || sendObject.fingerId != fingerID) return;
  SceneObject* picture = currentPicture();
  if (!picture) return;
  // A lifted picture waits where it is; the card under the finger still glows.
  if (!carry_.holding()) picture->transform().setPosition({sendObject.position.x, sendObject.position.y, 0.0f});
  if (auto* canvas = require<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();
  lightBin(binAt(sendObject.position));
}

// Visits the bin lit before and the new one, and bin() gives null for −1. Going from 0 to 2 turns
// bin 0 off and bin 2 on; going from 0 to −1 only turns bin 0 off.
void Game2_Clasificar::lightBin(int index) {
  if (index == litBin_) return;
  for (int b : {litBin_, index}) {
    SceneObject* box = bin(b);
    if (!box) continue;
    const bool lit = b == index;
    if (SceneObject* glow = box->find("Glow")) glow->setActive(lit);
    box->transform().setLocalScale(glm::vec3(lit ? kLitScale : 1.0f));
  }
  litBin_ = index;
}

void Game2_Clasificar::OnTouchEnd(const TouchPayload& sendObject) {
  if (POS_PIEZA_ACTUAL == -1 || _STOP_GAME || sendObject.fingerId != fingerID) return;
  fingerID = -1;
  lightBin(-1);
  // The window may have been resized since the scene started.
  if (auto* canvas = require<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();
  SceneObject* picture = currentPicture();
  // When the lifting tap ends away from the bins, the return below leaves POS_PIEZA_ACTUAL set, so
  // the picture stays held until the next touch brings a new fingerID.
  if (picture && carry_.holding()) {
    // The tap that lifted the picture keeps it lifted, unless it ended on a card.
    if (!placing_ && binAt(sendObject.position) < 0) return;
    carry_.putDown();
    picture->transform().setPosition({sendObject.position.x, sendObject.position.y, 0.0f});
  }
  POS_PIEZA_ACTUAL = -1;
  if (!picture) return;

  // The drop is judged by the picture's position, not the finger's, so a touch that never moved
  // the picture is tested where the picture stands.
  const int target = binAt(glm::vec2(picture->transform().position()));
  if (target >= 0) {
    if (picture->name() == bin(target)->name()) {
      play(soundAcierto);
      AnimationAcierto(*picture, target);
    } else {
      AnimationError(*picture, true, -7, 0);
      play(soundError);
    }
    return;
  }
  // Outside every bin: straight back to the presentation point.
  if (auto* rect = picture->require<RectTransform>(); rect && posIniObject) {
    const glm::vec3 home = posIniObject->transform().localPosition();
    rect->setAnchoredPosition({home.x, home.y});
  }
  play(soundIn);
}

// Moves and shrinks the picture in two tweens of equal length. Only the scaling one has an end
// callback, and that one carries the game on; _STOP_GAME keeps input closed until then.
void Game2_Clasificar::AnimationAcierto(SceneObject& gobj, int pos) {
  _STOP_GAME = true;
  if (auto* piece = gobj.get<Focusable>()) piece->reachable = false;  // sorted: no longer to play with
  SceneObject* box = bin(pos);
  if (!box) return;
  // The counter holds how many pictures the bin already has, and slots are named from 1: with two
  // placed, the third goes to "positions/3".
  const std::string slotPath = "positions/" + std::to_string(iteratorAcierto[static_cast<size_t>(pos)] + 1);
  SceneObject* slot = box->find(slotPath);
  if (!slot) Log::error("Game2_Clasificar: bin ", pos + 1, " has no slot ", slotPath, "; the picture goes to its centre");
  const glm::vec3 target = flat(slot ? *slot : *box);

  Ref<SceneObject> moving(gobj);
  Ref<Game2_Clasificar> self(this);
  tweens().start(
      "MoveAcierto", flat(gobj), target, 1.0f, Ease::CubicIn,
      [moving](glm::vec3 v) {
        if (SceneObject* p = moving.get()) p->transform().setPosition(v);
      },
      {}, &gobj);
  tweens().start(
      "ScaleAcierto", gobj.transform().localScale(), glm::vec3(kPlacedScale), 1.0f, Ease::CubicIn,
      [moving](glm::vec3 v) {
        if (SceneObject* p = moving.get()) p->transform().setLocalScale(v);
      },
      [moving, self, pos] {
        SceneObject* p = moving.get();
        Game2_Clasificar* game = self.get();
        if (!p || !game) return;
        // Taking the picture out of listTouch is what moves the game on, since currentPicture()
        // then finds the next one in its place.
        if (SceneObject* into = game->bin(pos)) p->setParent(into, true);
        Image* bar = game->marcador.get();
        if (bar) bar->setFillAmount(bar->fillAmount() + kFillStep);
        // From an empty bar, seven right drops give 0.875 and the next picture comes; the eighth
        // gives 1.0 and ends the round. The limit lies a little under 1 so that rounding in the
        // sum can't matter.
        if (!bar || bar->fillAmount() < 0.98f) {
          game->_STOP_GAME = false;
          game->AnimationIni();
          return;
        }
        game->_STOP_GAME = true;
        game->play(game->soundComplete);
        game->run("OpenWinLayer", game->OpenWinLayer(2.0f));
        // Wraps round, so set 2 is followed by set 0; start() reads the stored number on the next
        // visit.
        game->LEVEL = (game->LEVEL + 1) % game->TOTAL_LEVELS;
        Prefs::setInt("GAME2", game->LEVEL);
      },
      &gobj);
  // Runs as soon as the tweens are started; slotPath is already built, so the new count serves the
  // next picture in this bin.
  iteratorAcierto[static_cast<size_t>(pos)] += 1;
}

void Game2_Clasificar::AnimationError(SceneObject& gobj, bool firstTime, int angle, int count) {
  Ref<SceneObject> piece(gobj);
  Ref<Game2_Clasificar> self(this);
  wobbleStep(gobj, firstTime, angle, count, [piece, self] {
    SceneObject* p = piece.get();
    Game2_Clasificar* game = self.get();
    if (!p || !game) return;
    // The turns −7, +14, −14, +14 and −14 add up to −7°, so the piece would stay tilted without
    // this. The quaternion's first argument is w, which makes this no rotation.
    p->transform().setRotation(glm::quat(1, 0, 0, 0));
    if (game->posIniObject) p->transform().setPosition(flat(*game->posIniObject));
    game->play(game->soundIn);
  });
}

Sequence Game2_Clasificar::OpenWinLayer(float time) {
  // start() tests this flag, so the next round begins without the opening help.
  GameHelper::SHOW_HELP = false;
  co_await seconds(time);
  if (SceneObject* layer = WinLayer.get()) layer->setActive(true);
}

// ACTUAL_POS stays 0, so this is the first child of listTouch.
SceneObject* Game2_Clasificar::currentPicture() const {
  return listTouch ? listTouch->child(static_cast<size_t>(ACTUAL_POS)) : nullptr;
}

// Tests for a negative index before the cast to size_t, which would turn −1 into a huge number;
// lightBin relies on getting null for it.
SceneObject* Game2_Clasificar::bin(int index) const {
  return listOptions && index >= 0 ? listOptions->child(static_cast<size_t>(index)) : nullptr;
}

// The drop zone is a square around each bin's centre, sized from bin 0 for all three. A height of
// 480 at scale 1 gives a side of 432, so a bin centred at x = 0 takes −216 up to, but not
// including, 216. Callers refresh _SCALE_FACTOR first, as the side depends on it.
int Game2_Clasificar::binAt(glm::vec2 point) const {
  SceneObject* first = bin(0);
  RectTransform* rect = first ? first->require<RectTransform>() : nullptr;
  if (!rect) return -1;
  const float side = rect->rect().height * _SCALE_FACTOR * 0.9f;
  for (int b = 0; b < 3; ++b) {
    SceneObject* box = bin(b);
    if (!box) continue;
    const glm::vec3 centre = box->transform().position();
    const float left = centre.x - side / 2, bottom = centre.y - side / 2;
    if (left <= point.x && point.x < left + side && bottom <= point.y && point.y < bottom + side) return b;
  }
  return -1;
}

void Game2_Clasificar::play(const ClipPtr& clip) {
  if (audio_ && clip) audio_->playOneShot(clip);
}

}  // namespace game
