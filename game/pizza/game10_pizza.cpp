#include "game/pizza/game10_pizza.h"

#include <numeric>
#include <optional>

#include "game/shared/starting_places.h"
#include "game/shared/game_helper.h"
#include "game/shared/wobble.h"

namespace game {

using namespace engine;

namespace {

constexpr int kBaseSteps = 4;       // steps 0 to 3: plate, dough, tomato, cheese
constexpr int kToppingKinds = 4;    // steps 4 to 7
constexpr int kMaxToppings = 9;     // toppings of one kind under zonaObjectes
constexpr int kCutStep = 8;
constexpr int kEatStep = 9;
constexpr float kZoneShare = 0.9f;  // of the zone's height: the side of the square drops land in
constexpr float kSlideTime = 2.0f;
constexpr float kCountDelay = 0.25f;
constexpr float kBiteTime = 1.5f;
constexpr const char* kNumbersFolder = "sounds/1_numbers/";

}  // namespace

void Game10_Pizza::start() {
  audioSource = require<AudioSource>();
  if (const auto* canvas = require<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();

  if (!listTouch || listTouch->childCount() < kPieces || !zonaContacte || !zonaObjectes ||
      spriteIngredients.size() < kToppingKinds || lletrero.size() < kToppingKinds ||
      lletreroTapa.size() < kToppingKinds) {
    Log::error("Game10_Pizza: the scene lacks pieces, the drop zone, the toppings, four topping pictures or four "
               "signs with their covers");
  }

  GameHelper::RandomizeArray(spriteIngredients);
  GameHelper::RandomizeArray(spriteBasePizza);
  std::array<int, 7> quantities{};  // 3 to 9
  std::iota(quantities.begin(), quantities.end(), 3);
  GameHelper::RandomizeArray(quantities);
  std::array<int, 4> order{0, 1, 2, 3};
  GameHelper::RandomizeArray(order);

  for (int k = 0; k < 4; ++k) {
    const size_t c = static_cast<size_t>(k);
    if (SceneObject* base = piece(k)) {
      posIniObject[c] = base->transform().localPosition();
      if (auto* img = base->require<Image>()) img->setSprite(spriteBasePizza[c]);
    }
    const size_t shown = static_cast<size_t>(order[c]);
    if (SceneObject* p = piece(k + 4); p && shown < spriteIngredients.size()) {
      if (auto* img = p->require<Image>()) img->setSprite(spriteIngredients[shown]);
    }
    if (c < spriteIngredients.size() && spriteIngredients[c]) ARRAY_NAMES[4 + c] = spriteIngredients[c]->name;
    ARRAY_CANTITATS[4 + c] = quantities[c];
  }

  // Each language has its folder: 1 English, 2 Spanish, 3 Portuguese.
  const std::string folder = kNumbersFolder + std::to_string(GameHelper::IDIOMA + 1) + "/";
  for (int n = 0; n < 9; ++n) soundNumbers[static_cast<size_t>(n)] = Resources::clip(folder + std::to_string(n + 1));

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
  if (POS_PIEZA_ACTUAL != -1) return;
  for (size_t k = 0; k < listTouch->childCount(); ++k) {
    SceneObject& p = *listTouch->child(k);
    if (!p.activeInHierarchy()) continue;  // a piece switched off has no box
    const auto* box = p.require<RectTransform>();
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
  fingerID = -1;
  SceneObject* p = piece(POS_PIEZA_ACTUAL);
  if (p && carry_.holding()) {
    // The tap that lifted the piece keeps it lifted, unless it ended on the pizza.
    if (!placing_ && !inZone(sendObject.position)) return;
    carry_.putDown();
    p->transform().setPosition({sendObject.position, 0.0f});
  }
  LAST_POS = POS_PIEZA_ACTUAL;
  if (p && inZone(glm::vec2(p->transform().position()))) {
    if (pictureName(*p) == ARRAY_NAMES[static_cast<size_t>(POS)]) {
      if (POS < kBaseSteps) {
        play(soundAcierto, 0.5f);
        if (SceneObject* layer = pizzaArray[static_cast<size_t>(POS)].get()) layer->setActive(true);
        p->setActive(false);
        NextIngredient();
      } else if (POS < kBaseSteps + kToppingKinds) {
        const int count = ARRAY_ACIERTOS[static_cast<size_t>(POS)];
        run(PlaySoundNumber(count));
        if (SceneObject* t = topping(POS - 3, count + 1)) {
          if (auto* anim = t->require<Animator>()) anim->setEnabled(true);
        }
        NextIngredient();
      } else if (POS == kCutStep) {
        run("TallarPizza", TallarPizza());
        p->setActive(false);
        NextIngredient();
      } else {
        Log::info("  WIN ");
        p->setActive(false);
        _STOP_GAME = true;
        run("OpenWinLayer", OpenWinLayer(2.0f));
      }
    } else {
      AnimationError(*p, true, -7, 0);
      play(soundError);
    }
  }
  // Whatever the drop, the piece is back at its place at once (unseen when it was used up).
  if (p) sendBack(*p, POS_PIEZA_ACTUAL % 4);
  play(soundIn);
  POS_PIEZA_ACTUAL = -1;
}

bool Game10_Pizza::inZone(glm::vec2 point) {
  const auto* rect = zonaContacte ? zonaContacte->require<RectTransform>() : nullptr;
  if (!rect) return false;
  // The screen may have been resized since the scene started.
  if (const auto* canvas = get<Canvas>()) _SCALE_FACTOR = canvas->scaleFactor();
  // In pixels: the canvas's scale and the pizza's own (grown on an upright screen).
  const float a = kZoneShare * rect->rect().height * zonaContacte->transform().lossyScale().y;
  const glm::vec3 z = zonaContacte->transform().position();
  return z.x - a / 2 <= point.x && point.x < z.x + a / 2 && z.y - a / 2 <= point.y && point.y < z.y + a / 2;
}

void Game10_Pizza::movePlaces(const StartingPlaces& from, const StartingPlaces& to) {
  moveHomes(posIniObject, from, to);
  SceneObject* pieces = listTouch.get();
  if (!pieces) return;
  for (size_t k = 0; k < pieces->childCount(); ++k) {
    Transform& t = pieces->child(k)->transform();
    if (const auto at = movedPlace(glm::vec2(t.localPosition()), from, to)) t.setLocalPosition({*at, t.localPosition().z});
  }
}

void Game10_Pizza::sendBack(SceneObject& gobj, int place) {
  const glm::vec3 home = posIniObject[static_cast<size_t>(place)];
  gobj.transform().setLocalPosition({home.x, home.y, gobj.transform().localPosition().z});
}

// ---- the steps ----

void Game10_Pizza::NextIngredient() {
  const size_t s = static_cast<size_t>(POS);
  ARRAY_ACIERTOS[s] += 1;
  if (Image* top = imageOf(sign(POS % 4), "ImageTop"))
    top->setFillAmount(static_cast<float>(ARRAY_ACIERTOS[s]) / static_cast<float>(ARRAY_CANTITATS[s]));
  if (ARRAY_ACIERTOS[s] < ARRAY_CANTITATS[s]) return;

  const int d = POS;
  POS = d + 1;
  if (d == kBaseSteps - 1) {
    // The base is done: the signs show the four toppings and their numbers.
    play(soundFaseCompleta);
    for (int i = 0; i < kToppingKinds; ++i) {
      const size_t c = static_cast<size_t>(i);
      showSign(i, false);
      dealSign(i, c < spriteIngredients.size() ? spriteIngredients[c] : nullptr,
               std::to_string(ARRAY_CANTITATS[4 + c]));
    }
    showSign(0, true);
    AnimationIni(false);
    // The toppings lie ready at random angles, unseen until their drop plays their appearing.
    for (int i = 0; i < kToppingKinds; ++i) {
      const size_t c = static_cast<size_t>(i);
      for (int j = 1; j <= ARRAY_CANTITATS[4 + c]; ++j) {
        SceneObject* t = topping(i + 1, j);
        if (!t) continue;
        if (auto* img = t->require<Image>(); img && c < spriteIngredients.size()) img->setSprite(spriteIngredients[c]);
        t->setActive(true);
        const float angle = static_cast<float>(Random::range(0, 360));
        t->transform().setRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
      }
    }
  } else if (d == kBaseSteps + kToppingKinds - 1) {
    // The toppings are done: the cutter's and the mouth's signs in the middle.
    play(soundFaseCompleta);
    for (int i = 0; i < kToppingKinds; ++i) {
      if (SceneObject* o = sign(i)) o->setActive(false);
      if (SceneObject* o = cover(i)) o->setActive(false);
      if (SceneObject* o = piece(4 + i)) o->setActive(false);
    }
    for (int i : {1, 2}) {
      SceneObject* shown = piece(kCutStep + i - 1);
      const auto* img = shown ? shown->require<Image>() : nullptr;
      dealSign(i, img ? img->sprite() : nullptr, "1");
    }
    showSign(1, true);
    if (SceneObject* o = cover(2)) o->setActive(true);
    AnimationIni(true);
  } else if (d == kCutStep) {
    if (Image* top = imageOf(sign(1), "ImageTop")) top->setFillAmount(1.0f);
    showSign(2, true);
  } else {
    showSign((d + 1) % 4, true);
  }
}

void Game10_Pizza::dealSign(int index, const SpritePtr& picture, const std::string& count) {
  if (Image* img = imageOf(sign(index), "Image")) img->setSprite(picture);
  if (Image* top = imageOf(sign(index), "ImageTop")) {
    top->setSprite(picture);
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
  _STOP_GAME = true;
  const std::array<int, 4> batch = last ? std::array<int, 4>{kCutStep, kEatStep, -1, -1} : std::array<int, 4>{4, 5, 6, 7};
  const std::array<int, 4> places = last ? std::array<int, 4>{1, 2, -1, -1} : std::array<int, 4>{0, 1, 2, 3};
  Ref<Game10_Pizza> self(this);
  for (int k = 0; k < 4 && batch[static_cast<size_t>(k)] >= 0; ++k) {
    Ref<SceneObject> p(piece(batch[static_cast<size_t>(k)]));
    if (!p) continue;
    const glm::vec2 from(p->transform().localPosition());
    // Towards the home as it stands at each step, so a turn while the pieces
    // slide in sends them to the new places. The last batch's homes move down
    // to the first two places below, where the pieces come back to.
    const size_t home = last ? static_cast<size_t>(k) : static_cast<size_t>(places[static_cast<size_t>(k)]);
    tweens().start(
        "MoveInit" + std::to_string(k), 0.0f, 1.0f, kSlideTime, Ease::CubicOut,
        [self, p, from, home](float u) {
          Game10_Pizza* game = self.get();
          SceneObject* o = p.get();
          if (!game || !o) return;
          const glm::vec2 to(game->posIniObject[home]);
          o->transform().setLocalPosition(glm::vec3(from + (to - from) * u, 0.0f));
        },
        [self] {
          Game10_Pizza* game = self.get();
          if (!game) return;
          game->_STOP_GAME = false;
          game->play(game->soundIn);
        },
        this);
  }
  if (last) {
    // The cutter (8 mod 4 = 0) and the mouth (9 mod 4 = 1) come back to the places they slid into.
    posIniObject[0] = posIniObject[1];
    posIniObject[1] = posIniObject[2];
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
    o->transform().setRotation(glm::quat(1, 0, 0, 0));
    o->transform().setLocalPosition(game->posIniObject[static_cast<size_t>(game->LAST_POS % 4)]);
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
  SceneObject* cut = pizzaArray[4].get();
  if (cut) {
    cut->setActive(true);
    if (auto* anim = cut->require<Animator>()) anim->setEnabled(true);
  }
  Ref<SceneObject> cutRef(cut);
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
  SceneObject* bitesObject = pizzaArray[5].get();
  Image* bites = bitesObject ? bitesObject->require<Image>() : nullptr;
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
  return listTouch && index >= 0 ? listTouch->child(static_cast<size_t>(index)) : nullptr;
}

SceneObject* Game10_Pizza::sign(int index) const {
  return index >= 0 && static_cast<size_t>(index) < lletrero.size() ? lletrero[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

SceneObject* Game10_Pizza::cover(int index) const {
  return index >= 0 && static_cast<size_t>(index) < lletreroTapa.size()
             ? lletreroTapa[static_cast<size_t>(index)].get()
             : nullptr;
}

SceneObject* Game10_Pizza::topping(int kind, int number) const {
  if (!zonaObjectes || number < 1 || number > kMaxToppings) return nullptr;
  SceneObject* t = zonaObjectes->find(std::to_string(kind) + "/" + std::to_string(number));
  if (!t) Log::error("Game10_Pizza: ", zonaObjectes->path(), " has no topping ", kind, "/", number);
  return t;
}

Image* Game10_Pizza::imageOf(SceneObject* card, const char* child) {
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
  if (audioSource && clip) audioSource->playOneShot(clip, volume);
}

}  // namespace game
