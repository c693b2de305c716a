#pragma once
// Game10_Pizza: the pizza builder. The child makes a pizza in ten steps by
// dragging pieces onto it: first the plate, the dough, the tomato and the
// cheese, in that order, from four pieces lying in a random order; then four
// toppings, each dropped 3 to 9 times while a voice counts them aloud; then
// the cutter cuts the pizza and the mouth eats it in four bites, and the win
// layer opens. A row of signs shows the steps of the phase, each with its
// picture, the number of drops wanted and a picture that fills as they are
// made; signs of steps not reached yet are covered. A wrong piece wobbles; a
// piece dropped anywhere goes straight back to its starting place. With the
// grown-ups' tap to place, a tap lifts a piece and the next tap puts it down
// (TapCarry).
//
// Scene contract: the controller sits on the canvas object next to its
// AudioSource. `listTouch` holds the ten pieces, children 0 to 9, one a row of
// the steps' table (pizza_steps.h: 0 to 3 the base pieces at the four starting
// places, 4 to 7 the topping pieces, 8 the cutter, 9 the mouth), each an Image
// (the picture, whose name the drop is judged by) hit-tested by its rectangle. `zonaContacte` is the drop zone's
// rect over the pizza. Under `zonaObjectes`, kinds "1" to "4" each hold
// toppings "1" to "9": an Image and an Animator that is disabled until the
// topping's drop (enabling it plays the topping's appearing animation).
// `pizzaArray`: the plate, dough, tomato and cheese layers (off until their
// step), the cut (a filled Image with an Animator, off until the cut) and the
// bites (a filled Image, empty). Each sign has the children "Image",
// "ImageTop" (a filled Image) and "Text"; each cover "Image" and "Text".
// Phase one's signs come from the scene: sign 0 shown, covers 1 to 3 shown.

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "game/pizza/pizza_steps.h"
#include "game/shared/starting_places.h"
#include "game/shared/tap_carry.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game10_Pizza : public TouchListener {
 public:
  static constexpr int kPieces = pizza::kStepCount;  // one piece a step

  // ---- settings ----
  engine::Ref<engine::SceneObject> listTouch;
  engine::Ref<engine::SceneObject> zonaContacte;
  engine::Ref<engine::SceneObject> zonaObjectes;
  std::array<engine::Ref<engine::SceneObject>, 6> pizzaArray{};  // plate, dough, tomato, cheese, cut, bites
  std::array<engine::SpritePtr, 4> spriteBasePizza{};            // "plat", "base", "tomaca", "formatge"
  std::vector<engine::SpritePtr> spriteIngredients;              // the toppings, four used a visit
  std::vector<engine::Ref<engine::SceneObject>> lletrero;        // the step signs, at least four
  std::vector<engine::Ref<engine::SceneObject>> lletreroTapa;    // their covers, one a sign
  engine::Ref<engine::SceneObject> INIT_HELP;
  engine::Ref<engine::SceneObject> WinLayer;
  engine::ClipPtr soundTouch, soundIn, soundError, soundAcierto, soundFaseCompleta, soundEat, soundComplete;

  // Shuffles the pictures, deals the pieces, draws the toppings' order and
  // numbers and loads the spoken numbers of the current language.
  void start() override;

  void OnTouchBegin(const TouchPayload& sendObject) override;
  void OnTouchMove(const TouchPayload& sendObject) override;
  void OnTouchEnd(const TouchPayload& sendObject) override;

  // Slides the topping pieces (false) or the cutter and the mouth (true) into
  // their starting places; touches wait until they are there (2 s).
  void AnimationIni(bool last);
  // Counts a right drop at the current step and moves on when it is complete.
  void NextIngredient();
  // One turn of the wrong-drop wobble; after the last the piece stands upright
  // at its starting place again.
  void AnimationError(engine::SceneObject& gobj, bool firstTime, int angle, int count);
  // Speaks the count `num` + 1 a quarter of a second later.
  engine::Sequence PlaySoundNumber(int num);
  // Grows the cut over a hundred frames; touches wait meanwhile.
  engine::Sequence TallarPizza();
  // Four bites 1.5 s apart, then the win layer `time` seconds after the last.
  engine::Sequence OpenWinLayer(float time);

  // The starting places moved (the screen turned): the pieces resting at a
  // place and the places the pieces come back to follow, from `from[i]` to
  // `to[i]` (local positions under listTouch).
  void movePlaces(const StartingPlaces& from, const StartingPlaces& to);

  // Read-outs of the working state, for tests and tools.
  int step() const { return POS; }
  const std::string& wantedName(int step) const { return ARRAY_NAMES[static_cast<size_t>(step)]; }
  int wantedDrops(int step) const { return ARRAY_CANTITATS[static_cast<size_t>(step)]; }
  int drops(int step) const { return ARRAY_ACIERTOS[static_cast<size_t>(step)]; }
  glm::vec3 startingPlace(int k) const { return posIniObject[static_cast<size_t>(k)]; }
  int draggedPiece() const { return POS_PIEZA_ACTUAL; }
  // The piece lifted by a tap, waiting for the tap that puts it down (or null).
  const engine::SceneObject* liftedPiece() const { return carry_.piece(); }
  bool stopped() const { return _STOP_GAME; }

 private:
  engine::SceneObject* piece(int index) const;
  engine::SceneObject* sign(int index) const;
  engine::SceneObject* cover(int index) const;
  engine::SceneObject* topping(int kind, int number) const;
  // The named child of a sign or cover, and its Image or Text.
  static engine::Image* imageOf(engine::SceneObject* card, const char* child);
  static engine::Text* textOf(engine::SceneObject* card, const char* child);
  static std::string pictureName(const engine::SceneObject& piece);
  // The picture a step of the toppings or the finishing shows on its sign.
  engine::SpritePtr stepPicture(int step) const;
  // Shows a picture on a sign and its cover, the sign's filling part empty.
  void dealSign(int index, const engine::SpritePtr& picture, const std::string& count);
  void showSign(int index, bool signShown);
  // The toppings or the finishing begin: the last phase's pieces go, the
  // signs show the phase's steps (the first uncovered) and its pieces slide in.
  void beginPhase(pizza::Phase phase);
  // The toppings lie ready on the pizza at random angles, each unseen until
  // its drop plays its appearing.
  void layOutToppings();
  // Whether a screen point lies in the drop zone.
  bool inZone(glm::vec2 point);
  // Puts piece `index` back at its starting place.
  void sendBack(engine::SceneObject& gobj, int index);
  void play(const engine::ClipPtr& clip, float volume = 1.0f);
  static std::array<std::string, pizza::kStepCount> stepPictureNames();
  static std::array<int, pizza::kStepCount> stepDrops();

  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  int POS = 0;
  std::array<std::string, pizza::kStepCount> ARRAY_NAMES = stepPictureNames();
  std::array<int, pizza::kStepCount> ARRAY_CANTITATS = stepDrops();
  std::array<int, pizza::kStepCount> ARRAY_ACIERTOS{};
  std::array<glm::vec3, pizza::kPlaces> posIniObject{};  // the starting places, by the table's `place`
  int LAST_POS = 0;
  int POS_PIEZA_ACTUAL = -1;
  int fingerID = -1;
  bool _STOP_GAME = false;
  float _SCALE_FACTOR = 1.0f;
  engine::AudioSource* audioSource = nullptr;
  std::array<engine::ClipPtr, 9> soundNumbers{};
  TapCarry carry_;
  bool placing_ = false;  // the held finger is the tap that puts the lifted piece down
};

}  // namespace game
