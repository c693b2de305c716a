/*
 * Runs each level as a chain of timed steps. Init() starts the spins and shows the sample, a touch
 * picks a drum by where it began and turns or nudges it, and the end of each turn calls
 * checkCombination(), which starts Init() for the next level or opens the win layer. Two locks
 * guard this: _STOP_GAME refuses touches from a completed character until a start spin has ended,
 * and _STOP_ZONES holds a single row while it moves. Matching compares the character numbers in
 * listPositions, never the pictures.
 */
#include "game/characters/game11_characters.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/shared/game_helper.h"
#include "game/shared/spoken_help.h"

namespace game {

using namespace engine;

namespace {
// Must equal kFaces: start() deals one drawn character to each face, and the help's colours and
// cues are sized by kFaces but indexed by draw.
constexpr int kDrawn = 4;               // characters of a visit: three targets and one that misleads
constexpr float kStartDelay = 1.0f;     // seconds from a level's start to the first row's spin
constexpr float kBetweenSpins = 0.5f;   // seconds between the rows' start spins
constexpr float kSpinSeconds = 3.0f;    // a start spin
constexpr float kTurnSeconds = 1.0f;    // a quarter turn after a swipe
constexpr float kQuarter = 90.0f;       // degrees
constexpr float kFaceTolerance = 1.0f;  // degrees, both bounds included
constexpr float kTickVolume = 0.05f;    // the turning tick on every step
// Three steps make 1.02, which checkCombination() caps at 1, so the third character fills the
// marker completely.
constexpr float kMarkerStep = 0.34f;    // the marker's share of a complete character
constexpr float kWinLayerAfter = 3.0f;  // seconds from the third character to the result screen
// Counted from the bottom of the drums: with a span of 1000 px, a press below 335 is the bottom
// row, below 659 the middle one, and the rest the top.
constexpr float kBottomBand = 0.335f;   // fractions of the drums' height on screen that split the rows
constexpr float kMiddleBand = 0.659f;
constexpr float kNudgeDegrees = 12.0f;  // how far a tapped drum leans
constexpr float kNudgeSeconds = 0.35f;  // out and back
constexpr float kNudgeTickVolume = 0.6f;
// Quarter turns of the start spins: 810°, 900°, 990° or 1170°.
constexpr std::array<int, 4> kSpinQuarters{9, 10, 11, 13};

// The axis the drums turn about: the camera's up, so a drum turns about the
// screen's vertical whatever the camera's slant.
glm::vec3 cameraUp() {
  const Camera* cam = Camera::main();
  return cam ? cam->up() : glm::vec3(0, 1, 0);
}
}  // namespace

// Shuffles all nine characters and keeps the first four for the visit. ARRAY_LEVELS must keep this
// order afterwards, since target() and drawn() read it by index.
void Game11_Characters::start() {
  audioSrc = require<AudioSource>();
  if (textureSprites.size() != static_cast<size_t>(kCharacters * kRows)) {
    Log::error("Game11_Characters: ", textureSprites.size(), " part pictures, the game needs ", kCharacters * kRows);
    // Pads a short list with null pictures so that the index 3 * c + r below stays in range; such
    // a face gets no texture.
    textureSprites.resize(static_cast<size_t>(kCharacters * kRows));
  }
  GameHelper::RandomizeArray(ARRAY_LEVELS);
  std::array<int, kDrawn> visit{};
  for (int k = 0; k < kDrawn; ++k) visit[static_cast<size_t>(k)] = ARRAY_LEVELS[static_cast<size_t>(k)];

  for (int r = 0; r < kRows; ++r) {
    // Only the copy is shuffled again, once per row. Each drum thus holds the same four characters
    // in its own order, and any target can be built.
    GameHelper::RandomizeArray(visit);
    SceneObject* row = zones[static_cast<size_t>(r)].get();
    if (!row || row->childCount() < static_cast<size_t>(kFaces)) {
      Log::error("Game11_Characters: row ", r, " is missing or has fewer than ", kFaces, " faces");
    }
    for (int f = 0; f < kFaces; ++f) {
      const int c = visit[static_cast<size_t>(f)];
      // Recorded before the scene objects are checked, so the table is complete even where a face
      // is missing.
      listPositions[static_cast<size_t>(r)][static_cast<size_t>(f)] = c;
      SceneObject* face = row && static_cast<size_t>(f) < row->childCount() ? row->child(static_cast<size_t>(f)) : nullptr;
      SceneObject* picture = face && face->childCount() > 1 ? face->child(1) : nullptr;
      if (!picture) continue;
      const SpritePtr& part = textureSprites[static_cast<size_t>(3 * c + r)];
      if (auto* mesh = picture->require<MeshRenderer3D>()) mesh->setTexture(part ? part->texture : nullptr);
    }
  }
  if (!GameHelper::SHOW_HELP && INIT_HELP) INIT_HELP->setActive(false);
  run("Init", Init());
}

// A later press replaces the earlier one: the first finger's lift then no longer matches fingerID
// and is ignored.
void Game11_Characters::OnTouchBegin(const TouchPayload& sendObject) {
  if (_STOP_GAME) return;
  posStart = sendObject.position;
  fingerID = sendObject.fingerId;
}

glm::vec2 Game11_Characters::drumsSpan() const {
  const glm::vec2 screen{0.0f, static_cast<float>(Screen::height())};
  const Camera* camera = Camera::main();
  const SceneObject* top = zones[0].get();
  const SceneObject* bottom = zones[kRows - 1].get();
  if (!camera || !top || !bottom) return screen;
  const glm::vec3 topAt = top->transform().position(), bottomAt = bottom->transform().position();
  // The top and bottom axes are two row steps apart, so a quarter of that distance is half a step.
  // Axes at heights 2 and -2 give 1, and the span is measured from 3 down to -3.
  const float halfStep = (topAt.y - bottomAt.y) / static_cast<float>(2 * (kRows - 1));
  const glm::vec3 towardCamera = -camera->forward() * faceDepth;
  const float upper = camera->worldToScreenPoint(topAt + towardCamera + glm::vec3(0, halfStep, 0)).y;
  const float lower = camera->worldToScreenPoint(bottomAt + towardCamera - glm::vec3(0, halfStep, 0)).y;
  // An empty or inverted projection cannot be split into bands, so the whole screen height is
  // used.
  if (upper <= lower) return screen;
  return {lower, upper};
}

void Game11_Characters::OnTouchMove(const TouchPayload&) {}

// The row comes from the height of the press, not of the lift, so a slanting swipe still turns the
// drum it began on.
void Game11_Characters::OnTouchEnd(const TouchPayload& sendObject) {
  if (_STOP_GAME || sendObject.fingerId != fingerID) return;
  const glm::vec2 span = drumsSpan();
  const float h = span.y - span.x, y = posStart.y - span.x;
  const int index = y < kBottomBand * h ? 2 : (y < kMiddleBand * h ? 1 : 0);
  if (_STOP_ZONES[static_cast<size_t>(index)]) return;
  SceneObject* row = zones[static_cast<size_t>(index)].get();
  const float x = sendObject.position.x;
  if (row && x > posStart.x + minDetectar) {
    // Set before the turn starts, because the check at its end refuses to complete a character
    // without it. A tap leaves it alone.
    childTurned_ = true;
    AnimationRotate(*row, index, -kQuarter);
    play(soundChange);
  } else if (row && x < posStart.x - minDetectar) {
    childTurned_ = true;
    AnimationRotate(*row, index, kQuarter);
    play(soundChange);
  } else if (row) {
    // A tap: the drum answers, leaning the way a swipe from that side would turn it.
    nudge(*row, index, x < static_cast<float>(Screen::width()) / 2 ? 1.0f : -1.0f);
  }
  fingerID = -1;
}

void Game11_Characters::ClickHelp() {
  play(soundHelp);
  if (SceneObject* help = INIT_HELP.get()) {
    if (SpokenHelp* voice = help->getInChildren<SpokenHelp>(true)) voice->sayAgain();
    help->setActive(true);
  }
  for (int r = 0; r < kRows; ++r) {
    SceneObject* row = zones[static_cast<size_t>(r)].get();
    if (!row) continue;
    for (int f = 0; f < kFaces && static_cast<size_t>(f) < row->childCount(); ++f) {
      SceneObject* face = row->child(static_cast<size_t>(f));
      SceneObject* frame = face->childCount() > 0 ? face->child(0) : nullptr;
      auto* mesh = frame ? frame->require<MeshRenderer3D>() : nullptr;
      if (!mesh) continue;
      // The four drawn characters differ, so a face matches exactly one k. That k picks both
      // colour and cue, which makes a character's three parts look alike across the drums.
      for (int k = 0; k < kDrawn; ++k) {
        if (characterOn(r, f) != drawn(k)) continue;
        mesh->setColor(listColors[static_cast<size_t>(k)]);
        if (SceneObject* cue = face->find("Cue")) {
          if (auto* shape = cue->require<MeshRenderer3D>())
            shape->setTexture(Resources::texture(listCues[static_cast<size_t>(k)]));
          cue->setActive(true);
        }
      }
    }
  }
  // Stays set for later levels, where ShowMostra() colours the new sample's frame without another
  // press of the button.
  helpShown_ = true;
  colourSampleFrame();
}

// LEVEL serves as the draw index here, since target() equals drawn(LEVEL). The sample therefore
// gets the same colour and cue that ClickHelp() gives that character's faces.
void Game11_Characters::colourSampleFrame() {
  SceneObject* sample = mostra.get();
  SceneObject* frame = sample ? sample->find("Frame") : nullptr;
  Image* edge = frame ? frame->require<Image>() : nullptr;
  if (!edge) return;
  frame->setActive(helpShown_);
  if (!helpShown_) return;
  edge->setColor(listColors[static_cast<size_t>(LEVEL)]);
  if (SceneObject* cue = frame->find("Cue"))
    if (auto* shape = cue->require<Image>()) shape->setSprite(Resources::sprite(listCues[static_cast<size_t>(LEVEL)]));
}

void Game11_Characters::ShowMostra() {
  SceneObject* sample = mostra.get();
  if (!sample) return;
  sample->setActive(true);
  for (int p = 0; p < kRows && static_cast<size_t>(p) < sample->childCount(); ++p) {
    if (auto* img = sample->child(static_cast<size_t>(p))->require<Image>())
      img->setSprite(textureSprites[static_cast<size_t>(3 * target() + p)]);
  }
  colourSampleFrame();
}

// Rows stop near multiples of 90°, so the angles that match no entry are those just under 360°,
// and these belong to face 0.
int Game11_Characters::restingFace(int row) const {
  if (_STOP_ZONES[static_cast<size_t>(row)]) return -1;
  const SceneObject* zone = zones[static_cast<size_t>(row)].get();
  if (!zone) return -1;
  const float a = rowAngle(*zone);
  for (int f = 0; f < kFaces; ++f) {
    if (std::abs(a - rotations1[static_cast<size_t>(f)]) <= kFaceTolerance) return f;
  }
  return 0;
}

void Game11_Characters::checkCombination() {
  // Only the child completes a character: never the start spins alone.
  if (!childTurned_) return;
  // A row still turning is on no face: a character is complete only when all
  // three rows rest on its parts (that row's own end of turn checks again).
  for (int r = 0; r < kRows; ++r) {
    const int f = restingFace(r);
    if (f < 0 || characterOn(r, f) != target()) return;
  }
  play(soundAcierto);
  if (Image* marker = marcador.get()) marker->setFillAmount(std::min(1.0f, marker->fillAmount() + kMarkerStep));
  // Blocks touches at once, so the finished character stays in place until the next level's spins.
  _STOP_GAME = true;
  // LEVEL stops at the last index, which keeps target() within the drawn characters while the win
  // layer is awaited.
  if (LEVEL < kLevels - 1) {
    ++LEVEL;
    run("Init", Init());
  } else {
    run("openWinLayer", openWinLayer(kWinLayerAfter));
  }
}

// Returns four quarter counts, of which the first three are used, one per row. Trying orders works
// because std::next_permutation wraps from the last order to the first, so 24 steps visit all
// orders of four values.
std::array<int, 4> Game11_Characters::startSpins() const {
  std::array<int, 4> quarters = kSpinQuarters;
  GameHelper::RandomizeArray(quarters);
  // The face each row rests on now, from its angle (between levels every row rests).
  std::array<int, kRows> now{};
  for (int r = 0; r < kRows; ++r) {
    const SceneObject* row = zones[static_cast<size_t>(r)].get();
    // Rounding absorbs small angle errors, and the remainder folds a full circle back: 359.5°
    // rounds to 4 quarters, which is face 0.
    now[static_cast<size_t>(r)] = row ? static_cast<int>(std::lround(rowAngle(*row) / kQuarter)) % kFaces : 0;
  }
  const auto landsOnTarget = [&](const std::array<int, 4>& q) {
    for (int r = 0; r < kRows; ++r) {
      // Face f is in front at f quarters, so adding the spin and taking the remainder gives the
      // landing face: from face 3, 9 quarters lead to 12 % 4 = 0.
      const int face = (now[static_cast<size_t>(r)] + q[static_cast<size_t>(r)]) % kFaces;
      if (characterOn(r, face) != target()) return false;
    }
    return true;
  };
  // The top row alone can end on three different faces, so some order never
  // lands on the target; the next orders are tried until one does not.
  for (int tries = 0; tries < 24 && landsOnTarget(quarters); ++tries) std::next_permutation(quarters.begin(), quarters.end());
  return quarters;
}

// The spins overlap. Rows start at 1, 1.5 and 2 seconds and each turns for 3, so the sample
// appears at about 2.5 seconds, while the drums still move.
Sequence Game11_Characters::Init() {
  if (SceneObject* sample = mostra.get()) sample->setActive(false);
  // Cleared before the spins, whose ends also call checkCombination().
  childTurned_ = false;
  co_await seconds(kStartDelay);
  const std::array<int, 4> quarters = startSpins();
  for (int r = 0; r < kRows; ++r) {
    if (SceneObject* row = zones[static_cast<size_t>(r)].get())
      AnimationInit(*row, r, static_cast<float>(quarters[static_cast<size_t>(r)]) * kQuarter);
    co_await seconds(kBetweenSpins);
  }
  ShowMostra();
}

void Game11_Characters::AnimationInit(SceneObject& gobj, int pos, float angle) {
  turn(gobj, pos, angle, "RotateCircle", kSpinSeconds, true);
}

void Game11_Characters::AnimationRotate(SceneObject& gobj, int pos, float angle) {
  turn(gobj, pos, angle, "RotateZone", kTurnSeconds, false);
}

// Tweens an absolute angle from where the row stands now. A row at 90° given 13 quarters runs to
// 1260°, which is 180° after whole turns, so face 2 ends in front.
void Game11_Characters::turn(SceneObject& gobj, int pos, float angle, const char* key, float duration, bool unblocksTouches) {
  _STOP_ZONES[static_cast<size_t>(pos)] = true;
  const float from = rowAngle(gobj);
  // Held as Refs and looked up on each call, so a callback does nothing once the row or the game
  // is gone.
  Ref<SceneObject> row(gobj);
  Ref<Game11_Characters> self(this);
  const glm::vec3 up = cameraUp();
  tweens().start(
      key + std::to_string(pos), from, from + angle, duration, Ease::CubicInOut,
      [row, self, up](float degrees) {
        SceneObject* r = row.get();
        Game11_Characters* game = self.get();
        if (!r || !game) return;
        // Each step starts again from no rotation and applies the full angle, so rounding errors
        // do not add up over a turn.
        r->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        r->transform().rotate(up, degrees);
        game->play(game->soundGiro, kTickVolume);
      },
      [row, self, pos, unblocksTouches] {
        Game11_Characters* game = self.get();
        if (!row || !game) return;
        // The first start spin to end opens touches; rows still spinning stay refused by their own
        // _STOP_ZONES flag. A later spin cannot reopen a completed level, because completion needs
        // all three rows at rest.
        if (unblocksTouches) game->_STOP_GAME = false;
        game->play(game->soundFinalGiro);
        // Free before the check, so that the row that has just stopped counts.
        game->_STOP_ZONES[static_cast<size_t>(pos)] = false;
        game->checkCombination();
      },
      &gobj);
}

void Game11_Characters::nudge(SceneObject& gobj, int pos, float side) {
  // Keeps a swipe from starting during the lean: a turn begun at 12° would end at 102° instead of
  // 90°.
  _STOP_ZONES[static_cast<size_t>(pos)] = true;
  const float from = rowAngle(gobj);
  Ref<SceneObject> row(gobj);
  Ref<Game11_Characters> self(this);
  const glm::vec3 up = cameraUp();
  play(soundGiro, kNudgeTickVolume);
  // The sine is 0 at both ends and 1 halfway, so the drum leans out to 12° and returns within one
  // tween.
  const auto lean = [row, up, from, side](float t) {
    SceneObject* r = row.get();
    if (!r) return;
    r->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    r->transform().rotate(up, from + side * kNudgeDegrees * std::sin(t * 3.14159265f));
  };
  tweens().start(
      "NudgeZone" + std::to_string(pos), 0.0f, 1.0f, kNudgeSeconds, Ease::Linear, lean,
      [lean, self, pos] {
        Game11_Characters* game = self.get();
        if (!game) return;
        lean(0.0f);  // back exactly on its face
        game->play(game->soundFinalGiro);
        game->_STOP_ZONES[static_cast<size_t>(pos)] = false;
      },
      &gobj);
}

// Falls back to the middle of the screen when there is no camera or no such row.
glm::vec2 Game11_Characters::faceOnScreen(int row, float across) const {
  const Camera* camera = Camera::main();
  const SceneObject* zone = row >= 0 && row < kRows ? zones[static_cast<size_t>(row)].get() : nullptr;
  if (!camera || !zone) return {static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f};
  const glm::vec3 towardCamera = -camera->forward() * faceDepth;
  // faceDepth also stands for half the face's width, so across = 1 moves sideways as far as the
  // face lies in front of the axis.
  const glm::vec3 side = glm::normalize(glm::cross(camera->up(), camera->forward())) * faceDepth * across;
  const glm::vec3 p = camera->worldToScreenPoint(zone->transform().position() + towardCamera + side);
  return {p.x, p.y};
}

// The sound plays at once and the layer follows after the wait. _STOP_GAME is still set from the
// completion, so the drums ignore touches meanwhile.
Sequence Game11_Characters::openWinLayer(float time) {
  GameHelper::SHOW_HELP = false;  // playing again skips the opening help
  play(soundComplet);
  co_await seconds(time);
  if (SceneObject* layer = WinLayer.get()) layer->setActive(true);
}

// Reads the angle from where the row's forward axis points in the horizontal plane: +z is 0° and
// +x is 90°. atan2 gives -90° for -x, which becomes 270°.
float Game11_Characters::rowAngle(const SceneObject& row) {
  const glm::vec3 forward = row.transform().rotation() * glm::vec3(0, 0, 1);
  float degrees = glm::degrees(std::atan2(forward.x, forward.z));
  if (degrees < 0.0f) degrees += 360.0f;
  // Adding 360 to a tiny negative angle can round to exactly 360 in a float; this brings it back
  // to 0 and keeps the range half open.
  if (degrees >= 360.0f) degrees -= 360.0f;
  return degrees;
}

// A clip that is not set, or a missing audio source, is silently skipped.
void Game11_Characters::play(const ClipPtr& clip, float volume) {
  if (audioSrc && clip) audioSrc->playOneShot(clip, volume);
}

}  // namespace game
