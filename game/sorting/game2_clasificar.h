#pragma once
// Game2_Clasificar: the sorting game. Eight pictures of one picture set come
// one at a time to a presentation point; the child drags each into the one of
// three bins it belongs to. A right drop flies the picture into the bin and
// fills the progress bar by an eighth; a wrong drop wobbles the picture and
// sends it back. While a picture is dragged, the bin under it lights up.
// With the grown-ups' tap to place, a tap lifts the picture and the next tap
// puts it down on a bin (TapCarry). After the eighth right drop the next picture set is stored
// under "GAME2" and the win layer opens. The help button hides one wrong bin.
//
// Scene contract: `listTouch` holds the pictures (each an Image with a
// RectTransform, hit-tested by its rectangle); `listOptions` holds the bins
// "1", "2", "3", each with an Image, children "Glow" and "Image", and a child "positions"
// whose children "1", "2", ... are the slots placed pictures rest in. The
// controller sits on the canvas object, next to its AudioSource.

#include <array>

#include "engine/engine.h"
#include "game/shared/tap_carry.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game2_Clasificar : public TouchListener {
 public:
  engine::Ref<engine::SceneObject> listTouch;
  engine::Ref<engine::SceneObject> listOptions;
  engine::Ref<engine::SceneObject> posIniObject;
  engine::Ref<engine::SceneObject> btnHelp;
  engine::Ref<engine::SceneObject> posStartHelp, posEndHelp;
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::SceneObject> INIT_HELP;
  engine::Ref<engine::Image> marcador;
  engine::Ref<engine::SceneObject> WinLayer;
  engine::ClipPtr soundTouch, soundAcierto, soundError, soundIn, soundComplete, soundHelp;
  // A bin's shadow, and the tint of its halo ("Glow", on while a dragged picture is over the bin).
  engine::Color binRestColour = engine::hex(0x1b2a4a, 0.25f);
  engine::Color binLitColour = engine::hex(0xffe066, 0.95f);
  static constexpr float kLitScale = 1.06f;

  // The picture sets, by LEVEL.
  static constexpr const char* kFolders[3] = {"animals", "casa", "llocs"};

  void start() override;

  // Deals the set's pictures to the children of listTouch in a shuffled order.
  void Init();
  // Presents the next picture: it flies to the presentation point.
  void AnimationIni();
  // Slides the help button in (true) or out (false).
  void ShowHelp(bool makeVisible);
  // The help button: hides one of the two wrong bins for the current picture.
  void ApplyHelp();

  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  void OnTouchEnd(const TouchPayload& sendObject) override;

  // A right drop: picture `gobj` flies into the next free slot of bin `pos`.
  void AnimationAcierto(engine::SceneObject& gobj, int pos);
  // A wrong drop: the shared wobble, then back to the presentation point.
  void AnimationError(engine::SceneObject& gobj, bool firstTime, int angle, int count);
  // Clears the opening help for the next visit, waits, opens the win layer.
  engine::Sequence OpenWinLayer(float time);

  int level() const { return LEVEL; }
  // The bin lit under the dragged picture (0, 1, 2), or -1.
  int litBin() const { return litBin_; }
  // The picture lifted by a tap, waiting for the tap that puts it down (or null).
  const engine::SceneObject* liftedPicture() const { return carry_.piece(); }

 private:
  engine::SceneObject* currentPicture() const;
  engine::SceneObject* bin(int index) const;
  // The bin whose drop zone holds the point: the first of 0, 1, 2; −1 for none.
  int binAt(glm::vec2 point) const;
  void play(const engine::ClipPtr& clip);
  // Lights bin `index` (−1: none) and puts the one lit before back to rest.
  void lightBin(int index);

  engine::AudioSource* audio_ = nullptr;
  std::array<engine::SpritePtr, 27> arraySprites{};
  std::array<int, 3> iteratorAcierto{0, 0, 0};
  int ACTUAL_POS = 0;
  int POS_PIEZA_ACTUAL = -1;
  int fingerID = -1;
  float _SCALE_FACTOR = 1.0f;
  bool _STOP_GAME = false;
  int TOTAL_LEVELS = 3;
  int LEVEL = 0;
  int litBin_ = -1;
  TapCarry carry_;
  bool placing_ = false;  // the held finger is the tap that puts the lifted picture down
};

}  // namespace game
