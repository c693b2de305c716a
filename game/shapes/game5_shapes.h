#pragma once
// Game5_Shapes: the picture-matching puzzle. A level picture with nine slots,
// one per object of the level's picture set; eight loose pieces show eight of
// the nine objects (the ninth slot starts filled). The child drags each piece
// onto the slot of the same object: a right drop flies it in, a wrong slot
// makes it wobble and jump back, a drop elsewhere sends it straight back.
// Four pieces wait at four starting places; after four right drops the other
// four slide in; after eight the next level is stored, the finished picture
// comes to life and the win layer opens. With the grown-ups' tap to place, a
// tap lifts a piece and the next tap puts it down on a place (TapCarry).
// The level reached is kept under "GAME5"; after level 26 comes level 0.

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "game/shared/starting_places.h"
#include "game/shared/tap_carry.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game5_Shapes : public TouchListener {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> listTouch;           // the eight pieces, children 0..7 (0..3 first batch)
  engine::Ref<engine::SceneObject> listOptions;         // the nine slots; a slot's children: its mask layer, its veil
  engine::Ref<engine::SceneObject> zonaObjectesSombra;  // the nine shadows, child i with slot i
  engine::Ref<engine::SceneObject> zonaObjectes;        // the slots' area
  engine::Ref<engine::Image> levelImage;                // the level's picture, covering the screen
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::SceneObject> INIT_HELP;
  engine::Ref<engine::SceneObject> WinLayer;
  engine::Ref<engine::AudioSource> audioSource;
  engine::ClipPtr soundTouch, soundIn, soundError, soundAcierto, soundComplete, soundPop;
  static constexpr float kVeilAlpha = 0.5f;  // a filled place's veil until the picture is finished

  static constexpr const char* kLevelKey = "GAME5";

  void start() override;

  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  void OnTouchEnd(const TouchPayload& sendObject) override;

  // Slides the second batch into the four starting places.
  void AnimationIni();
  // One turn of the wrong-drop wobble of a piece; the last turn sends it back.
  void AnimationError(engine::SceneObject& gobj, bool firstTime, int angle, int count);
  // A right drop of a piece into slot `pos`.
  engine::Sequence AnimationAcierto(engine::Ref<engine::SceneObject> gobj, int pos);
  // The finished picture comes to life: one after another, each of the nine
  // places loses its veil and pops, with a bubbly sound.
  engine::Sequence ComeToLife();
  // Switches the win layer on after `time` seconds.
  engine::Sequence OpenWinLayer(float time);

  // Read-outs of the working state, for tests and tools.
  int level() const { return LEVEL; }
  int aciertos() const { return ACIERTOS; }
  bool stopped() const { return _STOP_GAME; }
  int draggedPiece() const { return POS_PIEZA_ACTUAL; }
  // The piece lifted by a tap, waiting for the tap that puts it down (or null).
  const engine::SceneObject* liftedPiece() const { return carry_.piece(); }
  // Canvas units to pixels, as the canvas has it now (it changes on a resize).
  float scaleFactor() const;
  glm::vec3 startingPlace(int k) const { return posIniObject[static_cast<size_t>(k)]; }
  // The starting places moved (the screen turned): the pieces resting at a
  // place and the places the pieces come back to follow, from `from[i]` to
  // `to[i]` (anchored positions).
  void movePlaces(const StartingPlaces& from, const StartingPlaces& to);

 private:
  engine::SceneObject* piece(int index) const;
  engine::SceneObject* slot(int index) const;
  engine::SceneObject* maskOf(int slotIndex) const;
  engine::SceneObject* veilOf(int slotIndex) const;
  // The first slot (lowest index) whose drop zone holds the point, or -1.
  int zoneAt(glm::vec2 point) const;
  void sendBack(engine::SceneObject& gobj, int place);
  void pieceArrived(engine::SceneObject& gobj, int pos);
  void play(const engine::ClipPtr& clip);

  int LEVEL = 0;
  int TOTAL_LEVELS = 27;
  int ACIERTOS = 0;
  int ACIERTOS_WIN = 8;
  bool _STOP_GAME = false;
  int POS_PIEZA_ACTUAL = -1;
  int fingerID = -1;
  int LAST_POS = 0;
  std::array<glm::vec3, 4> posIniObject{};  // anchored positions, which a resize keeps
  TapCarry carry_;
  bool placing_ = false;  // the held finger is the tap that puts the lifted piece down
};

}  // namespace game
