/*
 * Runs a puzzle in which pieces are dragged, or lifted and put down by taps, onto the slots
 * showing the same texture. The start deals a level's textures to slots and pieces; a touch then
 * picks a piece, and its end sends that piece to a slot, into a wobble or back home. Eight pieces
 * share four homes, piece k using home k % 4, and the second four slide in after four right
 * answers. _STOP_GAME shuts out touches while an animation decides what comes next, so every path
 * that sets it must lead to a step that clears it, except the win, which leaves it set.
 */
#include "game/shapes/game5_shapes.h"

#include <algorithm>
#include <optional>

#include <cstdio>
#include <numeric>

#include "game/shared/starting_places.h"
#include "game/shared/game_helper.h"
#include "game/shared/wobble.h"
#include "game/shapes/shapes_levels.h"

namespace game {

using namespace engine;

namespace {

std::string positionText(glm::vec3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

std::string textureNameOf(const SceneObject& o) {
  const auto* raw = o.require<RawImage>();
  return raw ? raw->textureName() : std::string{};
}

void setTexture(SceneObject* o, const std::string& path) {
  if (!o) return;
  if (auto* raw = o->require<RawImage>()) raw->setTexture(Resources::texture(path));
}

// A piece's place against its anchor (the tray's edge of the screen), which
// stays the same when the screen changes size.
glm::vec2 anchoredAt(const SceneObject& o) {
  const auto* rt = o.require<RectTransform>();
  return rt ? rt->anchoredPosition() : glm::vec2(o.transform().localPosition());
}

void placeAnchored(SceneObject& o, glm::vec2 at) {
  if (auto* rt = o.require<RectTransform>()) rt->setAnchoredPosition(at);
}

// The piece's hit box: the bounds of its rect on screen hold the point.
bool boundsContain(const SceneObject& o, glm::vec2 p) {
  const auto* rt = o.require<RectTransform>();
  if (!rt) return false;
  const Rect r = rt->screenRect();
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

}  // namespace

SceneObject* Game5_Shapes::piece(int index) const { return listTouch ? listTouch->child(static_cast<size_t>(index)) : nullptr; }

SceneObject* Game5_Shapes::slot(int index) const {
  return listOptions ? listOptions->child(static_cast<size_t>(index)) : nullptr;
}

// The mask is found by position, so it must stay the slot's first child; the veil is found by name
// and may stand anywhere among the children.
SceneObject* Game5_Shapes::maskOf(int slotIndex) const {
  SceneObject* s = slot(slotIndex);
  return s ? s->child(0) : nullptr;
}

SceneObject* Game5_Shapes::veilOf(int slotIndex) const {
  SceneObject* s = slot(slotIndex);
  return s ? s->find("Veil") : nullptr;
}

void Game5_Shapes::play(const ClipPtr& clip) {
  if (audioSource) audioSource->playOneShot(clip);
}

// Moves the homes first, then the pieces for which movedPlace finds a new place; the others stay
// where they are. Both use anchored positions, the same units in which the start records the
// homes.
void Game5_Shapes::movePlaces(const StartingPlaces& from, const StartingPlaces& to) {
  moveHomes(posIniObject, from, to);
  SceneObject* pieces = listTouch.get();
  if (!pieces) return;
  for (size_t k = 0; k < pieces->childCount(); ++k) {
    SceneObject& p = *pieces->child(k);
    if (const auto at = movedPlace(anchoredAt(p), from, to)) placeAnchored(p, *at);
  }
}

float Game5_Shapes::scaleFactor() const {
  const auto* canvas = object().get<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

void Game5_Shapes::start() {
  require<Canvas>();
  TOTAL_LEVELS = static_cast<int>(shapes::_listImageTexture.size());
  LEVEL = Prefs::getInt(kLevelKey, 0);
  // A stored level outside the table would index past its end, so it falls back to 0 before
  // anything is looked up.
  if (LEVEL < 0 || LEVEL >= TOTAL_LEVELS) {
    Log::error("Game5_Shapes: stored level ", LEVEL, " under \"", kLevelKey, "\" is not between 0 and ", TOTAL_LEVELS - 1,
               "; playing level 0");
    LEVEL = 0;
  }
  const size_t level = static_cast<size_t>(LEVEL);

  const SpritePtr picture = Resources::sprite(shapes::_listImageTexture[level]);
  if (levelImage) levelImage->setSprite(picture);

  for (int i = 0; i < shapes::kSlotCount; ++i) {
    const size_t c = static_cast<size_t>(i);
    const glm::vec3 at(static_cast<float>(shapes::_listPosX[level][c]), static_cast<float>(shapes::_listPosY[level][c]), 0.0f);
    const std::string& path = shapes::_listPathTexture[level][c];
    SceneObject* shadow = zonaObjectesSombra ? zonaObjectesSombra->child(c) : nullptr;
    // The slot and its shadow take the same position and texture, so the two stay aligned
    // whichever level is shown.
    for (SceneObject* o : {slot(i), shadow}) {
      if (!o) continue;
      o->transform().setLocalPosition(at);
      setTexture(o, path);
    }
  }

  // Eight of the nine objects get a piece; the ninth slot starts filled.
  std::array<int, shapes::kSlotCount> order{};
  // A shuffled list of slot numbers gives each piece a different object: if order begins 5, 2,
  // then piece 0 shows object 5 and piece 1 object 2. The number left in order[8] belongs to no
  // piece.
  std::iota(order.begin(), order.end(), 0);
  GameHelper::RandomizeArray(order);
  for (int k = 0; k < 8; ++k)
    setTexture(piece(k), shapes::_listPathTexture[level][static_cast<size_t>(order[static_cast<size_t>(k)])]);
  // The same mask and veil state that pieceArrived gives a slot once its piece is in.
  if (SceneObject* mask = maskOf(order[8])) mask->setActive(false);
  if (SceneObject* veil = veilOf(order[8])) veil->setActive(true);

  // Only the first four pieces stand at homes now. Pieces 4 to 7 have none of their own and take
  // these over later, so the homes must be recorded before any piece moves.
  for (int k = 0; k < 4; ++k) {
    if (SceneObject* p = piece(k)) posIniObject[static_cast<size_t>(k)] = glm::vec3(anchoredAt(*p), 0.0f);
  }
  if (!GameHelper::SHOW_HELP && INIT_HELP) INIT_HELP->setActive(false);
}

// Picks the first active piece, in child order, whose box holds the point. POS_PIEZA_ACTUAL is -1
// while no piece is held, so a second finger cannot take another piece, and fingerID ties the
// later move and end to the finger that began.
void Game5_Shapes::OnTouchBegin(const TouchPayload& sendObject) {
  if (_STOP_GAME || !listTouch) return;
  if (carry_.holding()) {  // the tap that puts the lifted piece down
    fingerID = sendObject.fingerId;
    placing_ = true;
    return;
  }
  if (POS_PIEZA_ACTUAL != -1) return;
  for (size_t k = 0; k < listTouch->childCount(); ++k) {
    SceneObject& p = *listTouch->child(k);
    if (!p.activeInHierarchy() || !boundsContain(p, sendObject.position)) continue;
    play(soundTouch);
    POS_PIEZA_ACTUAL = static_cast<int>(k);
    fingerID = sendObject.fingerId;
    if (TapCarry::enabled()) {
      carry_.lift(p, *this);
      // This touch lifts the piece; placing_ turns true only with the next one, which lets
      // OnTouchEnd tell the two taps apart.
      placing_ = false;
    }
    return;
  }
}

void Game5_Shapes::OnTouchMove(const TouchPayload& sendObject) {
  if (_STOP_GAME || POS_PIEZA_ACTUAL == -1 || sendObject.fingerId != fingerID || carry_.holding()) return;
  if (SceneObject* p = piece(POS_PIEZA_ACTUAL)) p->transform().setPosition({sendObject.position, 0.0f});
}

// Returns the first slot whose square holds the point, or -1. The square's side is the longer side
// of the slot's rect, so a 100 by 60 slot also accepts points up to 50 above or below its centre.
// The upper edges are left out, so a point on the border between two touching squares belongs to
// one of them only.
int Game5_Shapes::zoneAt(glm::vec2 point) const {
  // Each slot's square on screen, wherever the layout draws the picture and at whatever size.
  for (int i = 0; i < shapes::kSlotCount; ++i) {
    const SceneObject* s = slot(i);
    const auto* rt = s ? s->require<RectTransform>() : nullptr;
    if (!rt) continue;
    const Rect r = rt->screenRect();
    const glm::vec2 c = r.center();
    const float a = std::max(r.width, r.height);
    if (c.x - a / 2 <= point.x && point.x < c.x + a / 2 && c.y - a / 2 <= point.y && point.y < c.y + a / 2) return i;
  }
  return -1;
}

// Settles the piece when its own finger lifts. In tap mode the first tap's end normally returns
// early and keeps POS_PIEZA_ACTUAL, so the piece stays held for the second tap.
void Game5_Shapes::OnTouchEnd(const TouchPayload& sendObject) {
  if (POS_PIEZA_ACTUAL == -1 || _STOP_GAME || sendObject.fingerId != fingerID) return;
  fingerID = -1;
  SceneObject* p = piece(POS_PIEZA_ACTUAL);
  if (p && carry_.holding()) {
    // The tap that lifted the piece keeps it lifted, unless it ended on a place.
    if (!placing_ && zoneAt(sendObject.position) < 0) return;
    carry_.putDown();
    p->transform().setPosition({sendObject.position, 0.0f});
  }
  // POS_PIEZA_ACTUAL is cleared below, before a wobble has finished, so the wobble's end needs
  // this copy to find the piece's home.
  LAST_POS = POS_PIEZA_ACTUAL;
  if (p) {
    // The test uses the piece's position, not the finger's, so a piece that was touched but never
    // dragged is judged where it rests.
    const int i = zoneAt(glm::vec2(p->transform().position()));
    if (i >= 0) {
      // Slots are matched by texture name rather than by index, so slots that share a texture
      // would each accept the piece.
      if (textureNameOf(*slot(i)) == textureNameOf(*p)) {
        run("AnimationAcierto", AnimationAcierto(Ref<SceneObject>(p), i));
      } else {
        AnimationError(*p, true, -7, 0);
        play(soundError);
      }
    } else {
      sendBack(*p, POS_PIEZA_ACTUAL % 4);
      play(soundIn);
    }
  }
  POS_PIEZA_ACTUAL = -1;
}

void Game5_Shapes::sendBack(SceneObject& gobj, int place) {
  placeAnchored(gobj, glm::vec2(posIniObject[static_cast<size_t>(place)]));
}

// Locks the game and glides the piece to its slot in half a second. The tween's end calls
// pieceArrived, which decides whether to unlock; the one-second wait at the end does not. The
// piece is passed as a Ref, checked again at each step because it may be gone by then.
Sequence Game5_Shapes::AnimationAcierto(Ref<SceneObject> gobj, int pos) {
  _STOP_GAME = true;
  Log::info("AnimationAcierto");
  Log::info("antes MoveAcierto");
  SceneObject* p = gobj.get();
  SceneObject* target = slot(pos);
  // The piece and its place are done: the keys' highlight passes them by.
  for (SceneObject* done : {p, target}) {
    if (Focusable* f = done ? done->get<Focusable>() : nullptr) f->reachable = false;
  }
  if (p && target) {
    const glm::vec3 from = p->transform().position();
    const glm::vec3 to = target->transform().position();
    Ref<Game5_Shapes> self(this);
    tweens().start(
        "MoveAcierto", glm::vec3(from.x, from.y, 0.0f), glm::vec3(to.x, to.y, 0.0f), 0.5f, Ease::CubicIn,
        [gobj](glm::vec3 v) {
          SceneObject* o = gobj.get();
          if (!o) {
            Log::info("null");
            return;
          }
          Log::info("update");
          Log::info("t.CurrentValue: ", positionText(v));
          o->transform().setPosition(v);
        },
        [self, gobj, pos]() {
          Game5_Shapes* game = self.get();
          SceneObject* o = gobj.get();
          if (!game || !o) return;
          Log::info("finishMove");
          game->pieceArrived(*o, pos);
        },
        this);
  }
  co_await seconds(1.0f);
}

// Fills the slot, counts it and chooses what follows. The fourth right answer brings in the second
// four pieces, reaching ACIERTOS_WIN ends the level, and any other count gives control back to the
// child.
void Game5_Shapes::pieceArrived(SceneObject& gobj, int pos) {
  play(soundAcierto);
  gobj.setActive(false);
  if (SceneObject* mask = maskOf(pos)) mask->setActive(false);
  if (SceneObject* veil = veilOf(pos)) veil->setActive(true);
  ++ACIERTOS;
  if (ACIERTOS == 4) {
    AnimationIni();
  } else if (ACIERTOS >= ACIERTOS_WIN) {
    play(soundComplete);
    run("ComeToLife", ComeToLife());
    run("OpenWinLayer", OpenWinLayer(2.0f));
    // The level after the last is 0 again. It is stored here, ahead of the win layer, so leaving
    // during the celebration does not lose it.
    LEVEL = (LEVEL + 1) % TOTAL_LEVELS;
    Prefs::setInt(kLevelKey, LEVEL);
  } else {
    _STOP_GAME = false;
  }
}

// Locks the game while the piece wobbles. Only the callback after the wobble straightens the
// piece, sends it home and unlocks, so the piece cannot be grabbed while tilted.
void Game5_Shapes::AnimationError(SceneObject& gobj, bool firstTime, int angle, int count) {
  _STOP_GAME = true;
  Ref<Game5_Shapes> self(this);
  Ref<SceneObject> ref(gobj);
  wobbleStep(gobj, firstTime, angle, count, [self, ref]() {
    Game5_Shapes* game = self.get();
    SceneObject* o = ref.get();
    if (!game || !o) return;
    o->transform().setRotation(glm::quat(1, 0, 0, 0));
    game->sendBack(*o, game->LAST_POS % 4);
    game->play(game->soundIn);
    game->_STOP_GAME = false;
  });
}

// Slides piece k + 4 to home k, the same home that sendBack later finds for it through % 4. The
// game stays locked for the two seconds of the slide.
void Game5_Shapes::AnimationIni() {
  _STOP_GAME = true;
  Ref<Game5_Shapes> self(this);
  for (int k = 0; k < 4; ++k) {
    Ref<SceneObject> p(piece(k + 4));
    if (!p) continue;
    const glm::vec2 from = anchoredAt(*p);
    // Towards the home as it stands at each step: a turn while the pieces
    // slide in moves the homes, and the pieces go on to the new ones.
    tweens().start(
        "MoveInit" + std::to_string(k), 0.0f, 1.0f, 2.0f, Ease::CubicOut,
        [self, p, from, k](float u) {
          Game5_Shapes* game = self.get();
          SceneObject* o = p.get();
          if (!game || !o) return;
          // The home is read afresh at each step while the start point stays fixed: at u = 0.5 the
          // piece is halfway from where it began to wherever the home is now.
          const glm::vec2 to(game->posIniObject[static_cast<size_t>(k)]);
          placeAnchored(*o, from + (to - from) * u);
        },
        [self]() {
          Game5_Shapes* game = self.get();
          if (!game) return;
          game->_STOP_GAME = false;
          game->play(game->soundIn);
        },
        this);
  }
}

// Fades each slot's veil and pops the slot up and back, one after another. With nine slots the
// last begins about 0.88 s in and ends near 1.18 s, before the win layer opens at 2 s.
Sequence Game5_Shapes::ComeToLife() {
  constexpr float kPop = 0.3f, kBetween = 0.11f, kPopScale = 1.25f;
  Ref<Game5_Shapes> self(this);
  for (int i = 0; i < shapes::kSlotCount; ++i) {
    SceneObject* s = slot(i);
    if (!s) continue;
    if (SceneObject* veil = veilOf(i)) {
      if (auto* image = veil->require<Image>()) {
        Ref<Image> ref(image);
        tweens().start(
            "Unveil" + std::to_string(i), image->color().a, 0.0f, kPop, Ease::CubicOut,
            [ref](float a) {
              if (Image* v = ref.get()) v->setColor({v->color().r, v->color().g, v->color().b, a});
            },
            {}, this);
      }
    }
    Ref<SceneObject> ref(s);
    auto scaleTo = [ref](glm::vec3 v) {
      if (SceneObject* o = ref.get()) o->transform().setLocalScale(v);
    };
    tweens().start(
        "Pop" + std::to_string(i), glm::vec3(1.0f), glm::vec3(kPopScale), kPop / 2, Ease::CubicOut, scaleTo,
        [self, scaleTo, i] {
          // The way back starts only when the way up has finished, so the two never set the scale
          // at once and the slot ends at exactly 1.
          if (Game5_Shapes* g = self.get())
            tweens().start("Pop" + std::to_string(i), glm::vec3(kPopScale), glm::vec3(1.0f), kPop / 2, Ease::CubicIn, scaleTo, {},
                           g);
        },
        this);
    play(soundPop);
    co_await seconds(kBetween);
  }
}

Sequence Game5_Shapes::OpenWinLayer(float time) {
  // Cleared before the wait, so the next start finds it false and hides the opening help even if
  // the scene is left before the win layer shows.
  GameHelper::SHOW_HELP = false;
  co_await seconds(time);
  if (WinLayer) WinLayer->setActive(true);
}

}  // namespace game
