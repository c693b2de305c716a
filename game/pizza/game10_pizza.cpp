/*
 * Plays the pizza game as a walk through the rows of the steps' table, with POS as the current
 * step. The touch handlers pick up, move and drop a piece; OnTouchEnd compares its picture name
 * with the one wanted at POS, and a match is counted by NextIngredient, which advances the step or
 * begins the next phase, or, at the last step, wins. start() has to come first, because it sets
 * the wanted names and counts and records the starting places. The tweens and sequences share
 * _STOP_GAME to hold touches off while they run.
 */
#include "game/pizza/game10_pizza.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "game/shared/starting_places.h"
#include "game/shared/game_helper.h"
#include "game/shared/wobble.h"

namespace game {

using namespace engine;
using pizza::Phase;
using pizza::row;
using pizza::Step;

namespace {

constexpr int kMaxToppings = 9;     // toppings of one kind under zonaObjectes
constexpr float kZoneShare = 0.9f;  // of the zone's height: the side of the square drops land in
constexpr float kSlideTime = 2.0f;
constexpr float kCountDelay = 0.25f;
constexpr float kBiteTime = 1.5f;
constexpr const char* kNumbersFolder = "sounds/1_numbers/";

// The product of the local scales from `o` up to the canvas: what the canvas's
// scale factor does not already hold (the pizza grows on an upright screen).
float scaleWithin(const SceneObject& o, const SceneObject& canvas) {
  float scale = 1.0f;
  // Only the y scales count, because inZone measures the zone by its height. The canvas itself is
  // left out: a zone scaled 1.5 inside a parent scaled 2 gives 3.
  for (const SceneObject* at = &o; at && at != &canvas; at = at->parent()) scale *= at->transform().localScale().y;
  return scale;
}

}  // namespace

// These are the first values of ARRAY_NAMES; start() replaces the topping entries with the names
// of the pictures drawn for this visit, and the others stay as the table has them.
std::array<std::string, pizza::kStepCount> Game10_Pizza::stepPictureNames() {
  std::array<std::string, pizza::kStepCount> names;
  for (int i = 0; i < pizza::kStepCount; ++i) names[static_cast<size_t>(i)] = row(i).picture;
  return names;
}

std::array<int, pizza::kStepCount> Game10_Pizza::stepDrops() {
  std::array<int, pizza::kStepCount> drops{};
  for (int i = 0; i < pizza::kStepCount; ++i) drops[static_cast<size_t>(i)] = row(i).drops;
  return drops;
}

void Game10_Pizza::start() {
  audioSource = require<AudioSource>();
  if (const auto* canvas = require<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();

  // A scene that fails this check is only reported and start() goes on, so the code further down
  // still has to cope with missing objects and short lists.
  if (!listTouch || listTouch->childCount() < kPieces || !zonaContacte || !zonaObjectes ||
      spriteIngredients.size() < pizza::kToppingKinds || lletrero.size() < pizza::kPlaces ||
      lletreroTapa.size() < pizza::kPlaces) {
    Log::error(
        "Game10_Pizza: the scene lacks pieces, the drop zone, the toppings, four topping pictures or four "
        "signs with their covers");
  }

  GameHelper::RandomizeArray(spriteIngredients);
  GameHelper::RandomizeArray(spriteBasePizza);
  // Seven different values are shuffled and the first four used, so no two toppings want the same
  // number of drops.
  std::array<int, 7> quantities{};  // 3 to 9
  std::iota(quantities.begin(), quantities.end(), 3);
  GameHelper::RandomizeArray(quantities);
  std::array<int, 4> order{0, 1, 2, 3};
  GameHelper::RandomizeArray(order);

  // The base pieces rest at the starting places and take the base pictures in
  // their shuffled order; the topping pieces take the toppings in another.
  const int base = pizza::firstStepOf(Phase::Base), toppings = pizza::firstStepOf(Phase::Toppings);
  for (int k = 0; k < 4; ++k) {
    const size_t c = static_cast<size_t>(k);
    if (SceneObject* b = piece(base + k)) {
      // Only the base pieces supply starting places; the pieces of later phases slide to these
      // same entries through the `place` of their own rows.
      posIniObject[static_cast<size_t>(row(base + k).place)] = b->transform().localPosition();
      if (auto* img = b->require<Image>()) img->setSprite(spriteBasePizza[c]);
    }
    // This separates where a topping lies from when it is wanted. With order {2, 0, 3, 1} the
    // first topping piece shows spriteIngredients[2], while the first topping step wants
    // spriteIngredients[0], which lies on the second piece.
    const size_t shown = static_cast<size_t>(order[c]);
    if (SceneObject* p = piece(toppings + k); p && shown < spriteIngredients.size()) {
      if (auto* img = p->require<Image>()) img->setSprite(spriteIngredients[shown]);
    }
    const size_t step = static_cast<size_t>(toppings + k);
    if (c < spriteIngredients.size() && spriteIngredients[c]) ARRAY_NAMES[step] = spriteIngredients[c]->name;
    ARRAY_CANTITATS[step] = quantities[c];
  }

  // Each language has its folder: 1 English, 2 Spanish, 3 Portuguese.
  const std::string folder = kNumbersFolder + std::to_string(GameHelper::IDIOMA + 1) + "/";
  // Index n holds the spoken number n + 1, so soundNumbers[0] is the clip "1"; OnTouchEnd relies
  // on this shift when it passes the count so far.
  for (int n = 0; n < 9; ++n) soundNumbers[static_cast<size_t>(n)] = Resources::clip(folder + std::to_string(n + 1));

  // SHOW_HELP is cleared by OpenWinLayer, so after a win the next start leaves the help switched
  // off.
  if (!GameHelper::SHOW_HELP && INIT_HELP) INIT_HELP->setActive(false);
}

// ---- touches ----

void Game10_Pizza::OnTouchBegin(const TouchPayload& sendObject) {
  if (_STOP_GAME || !listTouch) return;
  if (carry_.holding()) {  // the tap that puts the lifted piece down
    fingerID = sendObject.fingerId;
    placing_ = true;
    return;
  }
  // One piece at a time: another finger is ignored while a piece is held.
  if (POS_PIEZA_ACTUAL != -1) return;
  // Only the table's pieces play: each has its row.
  const size_t pieces = std::min(listTouch->childCount(), static_cast<size_t>(kPieces));
  for (size_t k = 0; k < pieces; ++k) {
    SceneObject& p = *listTouch->child(k);
    if (!p.activeInHierarchy()) continue;  // a piece switched off has no box
    const auto* box = p.require<RectTransform>();
    // The first child whose rectangle holds the point wins, so where pieces overlap the lower
    // index is taken.
    if (!box || !box->containsScreenPoint(sendObject.position)) continue;
    play(soundTouch);
    POS_PIEZA_ACTUAL = static_cast<int>(k);
    fingerID = sendObject.fingerId;
    if (TapCarry::enabled()) {
      carry_.lift(p, *this);
      placing_ = false;
    }
    return;
  }
}

void Game10_Pizza::OnTouchMove(const TouchPayload& sendObject) {
  if (_STOP_GAME || POS_PIEZA_ACTUAL == -1 || sendObject.fingerId != fingerID || carry_.holding()) return;
  if (SceneObject* p = piece(POS_PIEZA_ACTUAL)) p->transform().setPosition({sendObject.position, 0.0f});
}

void Game10_Pizza::OnTouchEnd(const TouchPayload& sendObject) {
  if (POS_PIEZA_ACTUAL == -1 || _STOP_GAME || sendObject.fingerId != fingerID) return;
  // When the lifting tap returns early below, POS_PIEZA_ACTUAL still names the lifted piece but no
  // finger is tied to it, until the placing tap sets a new id in OnTouchBegin.
  fingerID = -1;
  SceneObject* p = piece(POS_PIEZA_ACTUAL);
  if (p && carry_.holding()) {
    // The tap that lifted the piece keeps it lifted, unless it ended on the pizza.
    if (!placing_ && !inZone(sendObject.position)) return;
    carry_.putDown();
    p->transform().setPosition({sendObject.position, 0.0f});
  }
  // Kept for the closing callback of AnimationError, which needs the piece's index after
  // POS_PIEZA_ACTUAL has gone back to -1.
  LAST_POS = POS_PIEZA_ACTUAL;
  if (p && inZone(glm::vec2(p->transform().position()))) {
    // The picture's name decides, not the piece's index, because start() deals the base and
    // topping pictures in shuffled order.
    if (pictureName(*p) == ARRAY_NAMES[static_cast<size_t>(POS)]) {
      const pizza::StepRow& now = row(POS);
      if (now.phase == Phase::Base) {
        play(soundAcierto, 0.5f);
        if (SceneObject* layer = pizzaArray[static_cast<size_t>(now.layer)].get()) layer->setActive(true);
        p->setActive(false);
        NextIngredient();
      } else if (now.phase == Phase::Toppings) {
        // Read before NextIngredient raises it and perhaps moves POS. On the third drop the count
        // is 2: the voice plays soundNumbers[2], the clip "3", and topping 3 appears.
        const int count = ARRAY_ACIERTOS[static_cast<size_t>(POS)];
        run(PlaySoundNumber(count));
        if (SceneObject* t = topping(pizza::toppingKind(POS), count + 1)) {
          if (auto* anim = t->require<Animator>()) anim->setEnabled(true);
        }
        NextIngredient();
      } else if (now.step == Step::Cut) {
        run("TallarPizza", TallarPizza());
        p->setActive(false);
        NextIngredient();
      } else {
        Log::info("  WIN ");
        p->setActive(false);
        // OpenWinLayer does not clear this again, so no piece can be picked up during the bites or
        // behind the win layer.
        _STOP_GAME = true;
        run("OpenWinLayer", OpenWinLayer(2.0f));
      }
    } else {
      AnimationError(*p, true, -7, 0);
      play(soundError);
    }
  }
  // Whatever the drop, the piece is back at its place at once (unseen when it was used up).
  if (p) sendBack(*p, POS_PIEZA_ACTUAL);
  play(soundIn);
  POS_PIEZA_ACTUAL = -1;
}

bool Game10_Pizza::inZone(glm::vec2 point) {
  const auto* rect = zonaContacte ? zonaContacte->require<RectTransform>() : nullptr;
  if (!rect) return false;
  // The screen may have been resized since the scene started.
  if (const auto* canvas = get<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();
  // The side in pixels: the rect's height in canvas units, grown with the
  // pizza on an upright screen, times the canvas's scale factor.
  const float a = kZoneShare * rect->rect().height * scaleWithin(*zonaContacte, object()) * _SCALE_FACTOR;
  const glm::vec3 z = zonaContacte->transform().position();
  // The zone is a square around its object's position, with the low edges inside and the high
  // edges outside. A height of 400, a scale of 1.5 and a canvas factor of 2 give a side of 0.9 *
  // 400 * 1.5 * 2 = 1080 pixels, 540 each way.
  return z.x - a / 2 <= point.x && point.x < z.x + a / 2 && z.y - a / 2 <= point.y && point.y < z.y + a / 2;
}

// Pieces still sliding in need no move here, because their tweens read posIniObject at each step.
// A piece for which movedPlace gives no result keeps its position.
void Game10_Pizza::movePlaces(const StartingPlaces& from, const StartingPlaces& to) {
  moveHomes(posIniObject, from, to);
  SceneObject* pieces = listTouch.get();
  if (!pieces) return;
  for (size_t k = 0; k < pieces->childCount(); ++k) {
    Transform& t = pieces->child(k)->transform();
    if (const auto at = movedPlace(glm::vec2(t.localPosition()), from, to)) t.setLocalPosition({*at, t.localPosition().z});
  }
}

void Game10_Pizza::sendBack(SceneObject& gobj, int index) {
  // The place comes from the piece's row, since pieces of different phases share the starting
  // places. Only x and y are restored; the piece keeps its own depth.
  const glm::vec3 home = posIniObject[static_cast<size_t>(row(index).place)];
  gobj.transform().setLocalPosition({home.x, home.y, gobj.transform().localPosition().z});
}

// ---- the steps ----

void Game10_Pizza::NextIngredient() {
  const size_t s = static_cast<size_t>(POS);
  // With 4 drops wanted, the sign fills to 0.25, 0.5, 0.75 and 1, and the step is complete at the
  // fourth.
  ARRAY_ACIERTOS[s] += 1;
  if (Image* top = imageOf(sign(row(POS).sign), "ImageTop"))
    top->setFillAmount(static_cast<float>(ARRAY_ACIERTOS[s]) / static_cast<float>(ARRAY_CANTITATS[s]));
  if (ARRAY_ACIERTOS[s] < ARRAY_CANTITATS[s]) return;

  const int done = POS;
  POS = done + 1;
  if (POS >= pizza::kStepCount) return;  // the last step wins without counting
  if (row(POS).phase != row(done).phase) {
    play(soundFaseCompleta);
    beginPhase(row(POS).phase);
  } else {
    // The signs of the steps done stay shown, full.
    showSign(row(POS).sign, true);
  }
}

void Game10_Pizza::beginPhase(Phase phase) {
  // The pieces of the phases done go (the base's are gone already, each with its drop).
  for (int i = 0; i < pizza::kStepCount; ++i) {
    // The comparison relies on the Phase values rising in playing order.
    if (row(i).phase < phase)
      if (SceneObject* o = piece(i)) o->setActive(false);
  }
  // Everything is hidden first because a phase may have fewer steps than there are signs: the
  // finishing has two, and the toppings' other signs would otherwise stay on show.
  for (int i = 0; i < pizza::kPlaces; ++i) {
    if (SceneObject* o = sign(i)) o->setActive(false);
    if (SceneObject* o = cover(i)) o->setActive(false);
  }
  const int first = pizza::firstStepOf(phase);
  for (int i = first; i < pizza::kStepCount && row(i).phase == phase; ++i) {
    dealSign(row(i).sign, stepPicture(i), std::to_string(ARRAY_CANTITATS[static_cast<size_t>(i)]));
    showSign(row(i).sign, i == first);
  }
  AnimationIni(phase == Phase::Finishing);
  if (phase == Phase::Toppings) layOutToppings();
}

void Game10_Pizza::layOutToppings() {
  const int first = pizza::firstStepOf(Phase::Toppings);
  for (int i = 0; i < pizza::kToppingKinds; ++i) {
    const size_t c = static_cast<size_t>(i);
    // Only as many toppings as the step wants are switched on: with 5 wanted, numbers 1 to 5 lie
    // ready, and drop n later enables the Animator of number n.
    for (int j = 1; j <= ARRAY_CANTITATS[static_cast<size_t>(first + i)]; ++j) {
      SceneObject* t = topping(pizza::toppingKind(first + i), j);
      if (!t) continue;
      if (auto* img = t->require<Image>(); img && c < spriteIngredients.size()) img->setSprite(spriteIngredients[c]);
      t->setActive(true);
      const float angle = static_cast<float>(Random::range(0, 360));
      t->transform().setRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
    }
  }
}

SpritePtr Game10_Pizza::stepPicture(int step) const {
  if (row(step).phase == Phase::Toppings) {
    // toppingKind counts from 1, like the names under zonaObjectes, while spriteIngredients counts
    // from 0.
    const size_t kind = static_cast<size_t>(pizza::toppingKind(step) - 1);
    return kind < spriteIngredients.size() ? spriteIngredients[kind] : nullptr;
  }
  // The cutter and the mouth each play their own step (the base's signs come from the scene).
  SceneObject* shown = piece(step);
  const auto* img = shown ? shown->require<Image>() : nullptr;
  return img ? img->sprite() : nullptr;
}

void Game10_Pizza::dealSign(int index, const SpritePtr& picture, const std::string& count) {
  if (Image* img = imageOf(sign(index), "Image")) img->setSprite(picture);
  if (Image* top = imageOf(sign(index), "ImageTop")) {
    top->setSprite(picture);
    // The same signs serve each phase, and those of the phase just done stand at full, so they
    // have to be emptied before reuse.
    top->setFillAmount(0.0f);
  }
  if (Image* img = imageOf(cover(index), "Image")) img->setSprite(picture);
  if (Text* t = textOf(sign(index), "Text")) t->setText(count);
  if (Text* t = textOf(cover(index), "Text")) t->setText(count);
}

void Game10_Pizza::showSign(int index, bool signShown) {
  if (SceneObject* o = sign(index)) o->setActive(signShown);
  if (SceneObject* o = cover(index)) o->setActive(!signShown);
}

void Game10_Pizza::AnimationIni(bool last) {
  // Touches wait for the slide; otherwise a finger and a tween could both be moving the same
  // piece.
  _STOP_GAME = true;
  const Phase phase = last ? Phase::Finishing : Phase::Toppings;
  // The callbacks hold Refs and check them at each call, because the game or a piece may be
  // destroyed before the two seconds are over.
  Ref<Game10_Pizza> self(this);
  int k = 0;  // counts the pieces of the batch, for their tweens' keys
  for (int i = pizza::firstStepOf(phase); i < pizza::kStepCount && row(i).phase == phase; ++i, ++k) {
    Ref<SceneObject> p(piece(i));
    if (!p) continue;
    const glm::vec2 from(p->transform().localPosition());
    // Towards the place as it stands at each step, so a turn while the
    // pieces slide in sends them to the new places.
    const size_t home = static_cast<size_t>(row(i).place);
    tweens().start(
        "MoveInit" + std::to_string(k), 0.0f, 1.0f, kSlideTime, Ease::CubicOut,
        [self, p, from, home](float u) {
          Game10_Pizza* game = self.get();
          SceneObject* o = p.get();
          if (!game || !o) return;
          const glm::vec2 to(game->posIniObject[home]);
          // Interpolates from the fixed start to the current target: from x = 800 to x = 200, u =
          // 0.5 gives 500. The depth is set to 0 throughout.
          o->transform().setLocalPosition(glm::vec3(from + (to - from) * u, 0.0f));
        },
        [self] {
          Game10_Pizza* game = self.get();
          if (!game) return;
          // Each piece's tween ends here. They start together and last equally long, so the first
          // to finish does not free the touches while others still have far to go.
          game->_STOP_GAME = false;
          game->play(game->soundIn);
        },
        this);
  }
}

void Game10_Pizza::AnimationError(SceneObject& gobj, bool firstTime, int angle, int count) {
  _STOP_GAME = true;
  Ref<Game10_Pizza> self(this);
  Ref<SceneObject> ref(gobj);
  wobbleStep(gobj, firstTime, angle, count, [self, ref] {
    Game10_Pizza* game = self.get();
    SceneObject* o = ref.get();
    if (!game || !o) return;
    // The end state is written outright, whatever angle the wobble stopped at. The home is looked
    // up only now, so a screen turn during the wobble is respected.
    o->transform().setRotation(glm::quat(1, 0, 0, 0));
    o->transform().setLocalPosition(game->posIniObject[static_cast<size_t>(row(game->LAST_POS).place)]);
    game->play(game->soundIn);
    game->_STOP_GAME = false;
  });
}

// ---- sequences ----

Sequence Game10_Pizza::PlaySoundNumber(int num) {
  co_await seconds(kCountDelay);
  if (num >= 0 && num < static_cast<int>(soundNumbers.size())) play(soundNumbers[static_cast<size_t>(num)]);
}

Sequence Game10_Pizza::TallarPizza() {
  _STOP_GAME = true;
  SceneObject* cut = pizzaArray[static_cast<size_t>(row(Step::Cut).layer)].get();
  if (cut) {
    cut->setActive(true);
    if (auto* anim = cut->require<Animator>()) anim->setEnabled(true);
  }
  Ref<SceneObject> cutRef(cut);
  // Each pass takes at least a frame, so at 60 frames a second the cut lasts about 1.7 seconds,
  // not the 0.3 that 100 * 0.003 suggests. The cut is looked up again after each wait, as it may
  // have been destroyed meanwhile.
  for (int i = 0; i < 100; ++i) {
    co_await seconds(0.003f);  // at least a frame
    if (SceneObject* o = cutRef.get())
      if (auto* img = o->require<Image>()) img->setFillAmount(static_cast<float>(i) / 100.0f);
  }
  play(soundFaseCompleta);
  _STOP_GAME = false;
}

Sequence Game10_Pizza::OpenWinLayer(float time) {
  GameHelper::SHOW_HELP = false;
  play(soundEat);
  co_await seconds(kBiteTime);
  SceneObject* bitesObject = pizzaArray[static_cast<size_t>(row(Step::Eat).layer)].get();
  Image* bites = bitesObject ? bitesObject->require<Image>() : nullptr;
  // Counted from the start of the sequence, the eating sounds come at 0, 1.5, 3 and 4.5 seconds,
  // and each fill follows its bite: 0.25 at 1.5 seconds, up to 1 at 6. With `time` at 2 the win
  // layer opens at 8 seconds.
  for (float fill : {0.25f, 0.5f, 0.75f}) {
    if (bites) bites->setFillAmount(fill);
    play(soundEat);
    co_await seconds(kBiteTime);
  }
  if (bites) bites->setFillAmount(1.0f);
  play(soundComplete);
  co_await seconds(time);
  if (SceneObject* layer = WinLayer.get()) layer->setActive(true);
}

// ---- lookups ----

SceneObject* Game10_Pizza::piece(int index) const {
  // An index of -1, which POS_PIEZA_ACTUAL has when nothing is held, gives null instead of turning
  // into a huge unsigned index.
  return listTouch && index >= 0 ? listTouch->child(static_cast<size_t>(index)) : nullptr;
}

SceneObject* Game10_Pizza::sign(int index) const {
  return index >= 0 && static_cast<size_t>(index) < lletrero.size() ? lletrero[static_cast<size_t>(index)].get() : nullptr;
}

SceneObject* Game10_Pizza::cover(int index) const {
  return index >= 0 && static_cast<size_t>(index) < lletreroTapa.size() ? lletreroTapa[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

SceneObject* Game10_Pizza::topping(int kind, int number) const {
  // A number outside 1 to 9 returns null without a word, while a topping missing from the scene is
  // logged. Kind 2 and number 5 are looked up as "2/5".
  if (!zonaObjectes || number < 1 || number > kMaxToppings) return nullptr;
  SceneObject* t = zonaObjectes->find(std::to_string(kind) + "/" + std::to_string(number));
  if (!t) Log::error("Game10_Pizza: ", zonaObjectes->path(), " has no topping ", kind, "/", number);
  return t;
}

Image* Game10_Pizza::imageOf(SceneObject* card, const char* child) {
  // A null card is accepted, so callers can pass the result of sign() or cover() straight in.
  SceneObject* o = card ? card->find(child) : nullptr;
  return o ? o->require<Image>() : nullptr;
}

Text* Game10_Pizza::textOf(SceneObject* card, const char* child) {
  SceneObject* o = card ? card->find(child) : nullptr;
  return o ? o->require<Text>() : nullptr;
}

std::string Game10_Pizza::pictureName(const SceneObject& piece) {
  const auto* img = piece.require<Image>();
  return img ? img->spriteName() : std::string{};
}

void Game10_Pizza::play(const ClipPtr& clip, float volume) {
  // A clip left unset in the scene is simply silent, so callers need not check.
  if (audioSource && clip) audioSource->playOneShot(clip, volume);
}

}  // namespace game
