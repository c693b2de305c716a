#pragma once
// DragHint: the moving part of the sorting game's opening help. A hand carries
// a copy of the first picture from the presentation point to the bin it
// belongs to, rests, and starts again, while the help overlay is shown; a
// dotted arrow between the two shows the way. No words needed.

#include "engine/engine.h"

namespace game {

class DragHint : public engine::Behaviour {
 public:
  engine::Ref<engine::SceneObject> hand;  // moved; holds the card and the finger
  engine::Ref<engine::Image> card;        // shows the first picture
  // The dotted way: its children, dots first and the head (drawn pointing
  // down) last, are spread along the way from the picture to the bin.
  engine::Ref<engine::SceneObject> arrow;
  engine::Ref<engine::SceneObject> listTouch, listOptions, posIniObject;
  float restTime = 0.5f;  // at each end of the way
  float moveTime = 1.3f;

  void onEnable() override { clock_ = 0; }
  void update() override;

 private:
  float clock_ = 0;
};

}  // namespace game
