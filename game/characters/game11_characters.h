#pragma once
// Game11_Characters: the character mix-and-match. Three drums are stacked on
// the screen, heads on top, bodies in the middle, legs at the bottom; each
// drum has four faces and turns a quarter with a swipe. A sample shows the
// character to build; when the three drums show its three parts it is
// complete, and after three characters the win layer opens.
//
// Each visit draws four of the nine characters; every drum carries their parts
// in its own order. The first three drawn are the targets, in turn; the fourth
// only fills faces. At the start of each level the drums spin a few turns with
// a ticking sound. The help button colours each character's frames with its
// own colour, and shows the opening help again: a hand swiping the middle drum
// (shown by itself on a first visit, with its spoken sentence). A tap on a drum
// nudges it a little, with a tick, as if it were about to turn. A level's start
// spins never end on the character to build, and a character counts only once
// the child has turned a drum in that level. Nothing is kept between visits.
//
// Scene contract: the controller sits on the world room's controller object
// ("GameController"), next to its AudioSource. `zones[r]` (0 top, 1 middle, 2 bottom) is a drum that turns
// about the vertical axis; its children 0 to 3 are its faces, face f in front
// when the drum's angle is rotations1[f]. Each face has child 0, the frame, and
// child 1, the part's picture, both MeshRenderer3D. `mostra` has three UI
// Images as children 0 to 2, the sample's parts, and child 3 "Frame", the
// card's edge that the help colours. `marcador` is a filled Image.

#include <array>
#include <vector>

#include "engine/engine.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game11_Characters : public TouchListener {
 public:
  static constexpr int kRows = 3;
  static constexpr int kFaces = 4;
  static constexpr int kCharacters = 9;
  static constexpr int kLevels = 3;

  // ---- settings ----
  std::array<engine::Ref<engine::SceneObject>, kRows> zones;
  // From a drum's axis to its front face, toward the camera (world units):
  // the rows' bands are measured on the front faces as the camera sees them.
  float faceDepth = 0.0f;
  std::vector<engine::SpritePtr> textureSprites;  // part p of character c at 3c + p
  engine::Ref<engine::SceneObject> mostra;
  engine::Ref<engine::Image> marcador;
  std::array<engine::Color, kFaces> listColors{};  // the help colours of the four drawn characters
  std::array<std::string, kFaces> listCues{};      // the pictures of those colours' shapes
  engine::ClipPtr soundChange, soundGiro, soundFinalGiro, soundAcierto, soundComplet;
  engine::ClipPtr soundHelp;  // the help button's answer: a little sparkle
  engine::Ref<engine::SceneObject> WinLayer;
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  // The opening help (a hand swiping a drum), switched off at the start
  // unless GameHelper::SHOW_HELP is set; the help button shows it again.
  engine::Ref<engine::SceneObject> INIT_HELP;

  // Draws the visit's characters, deals their parts onto the faces and starts the first level.
  void start() override;

  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  // A swipe on the row its press chose: right turns it −90°, left +90°.
  void OnTouchEnd(const TouchPayload& sendObject) override;

  // The help button: every face's frame takes the colour of its character, and
  // the sample's frame the colour of the character to build.
  void ClickHelp();
  // Shows the current target's three parts in the sample.
  void ShowMostra();
  // Completes the current character when the three rows rest on its parts.
  void checkCombination();

  // A level's start: hides the sample, spins the three rows one after another, shows the sample.
  engine::Sequence Init();
  // The start spin of row `pos` by `angle` degrees, 3 s.
  void AnimationInit(engine::SceneObject& gobj, int pos, float angle);
  // The quarter turn of row `pos` after a swipe, 1 s.
  void AnimationRotate(engine::SceneObject& gobj, int pos, float angle);
  // Plays the completion sound and switches the win layer on after `time` seconds.
  engine::Sequence openWinLayer(float time);

  // The row's angle about the vertical axis, degrees in [0, 360).
  static float rowAngle(const engine::SceneObject& row);
  // Where on the screen (pixels) the front face of row `row` is, at `across`
  // of its half width from its middle (−1 the left edge, 1 the right).
  glm::vec2 faceOnScreen(int row, float across) const;

  // Read-outs of the working state, for tests and tools.
  bool stopped() const { return _STOP_GAME; }
  bool busy(int row) const { return _STOP_ZONES[static_cast<size_t>(row)]; }
  int level() const { return LEVEL; }
  int target() const { return ARRAY_LEVELS[static_cast<size_t>(LEVEL)]; }
  // The character drawn `k`th this visit (0 to 3; 3 is the one that only misleads).
  int drawn(int k) const { return ARRAY_LEVELS[static_cast<size_t>(k)]; }
  int characterOn(int row, int face) const { return listPositions[static_cast<size_t>(row)][static_cast<size_t>(face)]; }
  // The face row `row` rests on: the face within 1° of its angle, face 0 when
  // it stands at none (359.5°), and −1 while it turns.
  int restingFace(int row) const;
  int trackedFinger() const { return fingerID; }
  // Whether the child has turned a drum since the level's start.
  bool childTurned() const { return childTurned_; }

 private:
  // Turns row `pos` from its angle by `angle` degrees under `key` over `duration`; at the end
  // the row is free again and the combination is checked.
  void turn(engine::SceneObject& gobj, int pos, float angle, const char* key, float duration, bool unblocksTouches);
  void play(const engine::ClipPtr& clip, float volume = 1.0f);
  // A tap on row `pos`: it leans a little towards `side` (+1 or −1) and back, ticking.
  void nudge(engine::SceneObject& gobj, int pos, float side);
  // The start spins' quarter turns for the three rows: a shuffle of
  // kSpinQuarters, reordered when it would end on the character to build.
  std::array<int, 4> startSpins() const;
  // Once the help was asked for, the sample's frame wears the target's help colour.
  void colourSampleFrame();

  engine::AudioSource* audioSrc = nullptr;
  bool _STOP_GAME = true;
  std::array<bool, kRows> _STOP_ZONES{false, false, false};
  glm::vec2 posStart{0.0f};
  int fingerID = -1;
  float minDetectar = 0.0f;
  // The screen heights (pixels) of the bottom of the bottom drum's face and
  // the top of the top one's: the whole screen's height when the drums fill it.
  glm::vec2 drumsSpan() const;
  std::array<float, kFaces> rotations1{0.0f, 90.0f, 180.0f, 270.0f};
  std::array<std::array<int, kFaces>, kRows> listPositions{};
  std::array<int, kCharacters> ARRAY_LEVELS{0, 1, 2, 3, 4, 5, 6, 7, 8};
  int LEVEL = 0;
  bool helpShown_ = false;
  bool childTurned_ = false;
};

}  // namespace game
