#pragma once
// CharactersHelp: the moving part of the character game's opening help. A
// hand presses on the middle drum's front face, swipes across it, lifts and
// starts again, while the help is shown; the first touch puts it away. No
// words needed (the help's SpokenHelp says the sentence).

#include "engine/engine.h"
#include "game/shared/touch_listener.h"

namespace game {

class Game11_Characters;

class CharactersHelp : public TouchListener {
 public:
  engine::Ref<Game11_Characters> game;    // where the drums are on the screen
  engine::Ref<engine::SceneObject> hand;  // its pivot is the fingertip
  int row = 1;                            // the drum the hand swipes

  void onEnable() override;
  void update() override;
  void OnTouchBegin(const TouchPayload& sendObject) override;

 private:
  float clock_ = 0.0f;
};

}  // namespace game
