#pragma once
// Game8_Guess: the guessing game. A picture hides under a grid of cover tiles
// that vanish one by one, slowly at first and then faster, each with a soft
// tick; the child taps the one of four option pictures that is the hidden one.
// A right answer turns its card green, fills the star by 0.22 and brings the
// next picture 3.5 s later; a wrong one turns its card red, takes 0.1 off the
// star and lets the child try again. When the star is full the win layer
// opens. Nothing is kept between visits.
//
// Scene contract: the controller sits on the canvas object next to its
// AudioSource. `panelImagen` is the hidden picture's RawImage; each object of
// `panelArrayDestapar` has a RawImage, the cover of one tile, which is enabled
// to cover and disabled to uncover. Option n is a button calling
// clickImage(n) whose card is `backgroundOptions[n]` and whose picture is
// `arrayOptions[n]`. `progress_brain` is a filled Image, empty at the start.

#include <vector>

#include "engine/engine.h"

namespace game {

class Game8_Guess : public engine::Behaviour {
 public:
  // ---- settings ----
  engine::Ref<engine::RawImage> panelImagen;
  std::vector<engine::Ref<engine::SceneObject>> panelArrayDestapar;  // the cover tiles
  std::vector<engine::Ref<engine::RawImage>> arrayOptions;           // the option pictures
  std::vector<engine::Ref<engine::RawImage>> backgroundOptions;      // their cards, parallel to arrayOptions
  std::vector<engine::TexturePtr> arrayImages;                       // the pictures drawn from, at least one per option
  engine::Color colorAcierto = engine::hex(0x78d660);                // a right answer's card
  engine::Color colorFallo = engine::hex(0xf26c60);                  // a wrong answer's card
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  engine::Ref<engine::Image> progress_brain;
  engine::Ref<engine::SceneObject> WinLayer;
  engine::ClipPtr soundAcierto, soundFallo, soundWinIni, soundCorrectStep;

  // Checks the scene's content and sets up the first picture.
  void start() override;

  // Option button `num`: a right answer fills the star and moves on, a wrong
  // one empties it a little. Ignored between a right answer and the next picture.
  void clickImage(int num);

  // After `timeToWait` seconds: covers the picture again, shuffles the tiles'
  // order and the pictures, deals the options and hides one of them.
  engine::Sequence init(float timeToWait);
  // Uncovers the tiles one by one in their shuffled order.
  engine::Sequence destaparPanel();
  // After `time` seconds the tiles still covering vanish at once.
  engine::Sequence pararAnimacion(float time);
  // Switches the win layer on after `time` seconds.
  engine::Sequence openWinLayer(float time);
  // A right answer's share of the star; the next picture, or the win.
  void addProgress();

  // Read-outs of the working state, for tests and tools.
  bool stopped() const { return _STOP_GAME; }
  bool animationStopped() const { return _STOP_ANIMATION; }

 private:
  // Moves the star's fill by `delta`, kept within 0..1 and to whole hundredths
  // (the steps are hundredths, and float sums drift below a full star).
  void addFill(float delta);
  void setCovered(const engine::Ref<engine::SceneObject>& tile, bool covered);
  void play(const engine::ClipPtr& clip, float volume = 1.0f);

  engine::AudioSource* audioSrc = nullptr;
  bool _STOP_GAME = false;
  bool _STOP_ANIMATION = false;
  float timeToNext1 = 0.3f;   // between tiles 0 to 10
  float timeToNext2 = 0.15f;  // from tile 11 to tile 20
  float timeToNext3 = 0.05f;  // from tile 21 on
};

}  // namespace game
