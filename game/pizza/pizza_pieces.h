#pragma once
// The two small parts of the pizza builder's scene besides its controller:
// the opening help, and the sound of the cut.

#include <string>

#include "engine/engine.h"
#include "game/pizza/pizza_steps.h"
#include "game/shared/touch_listener.h"

namespace game {

// The opening help: a hand carries a see-through copy of the piece the first
// step wants (the plate) from its starting place onto the pizza, again and
// again, until the child first touches the screen; then the help switches
// itself off.
class PizzaHelp : public TouchListener {
 public:
  engine::Ref<engine::SceneObject> listTouch;                   // the pieces
  engine::Ref<engine::SceneObject> zonaContacte;                // where the hand carries the copy
  engine::Ref<engine::SceneObject> hand;                        // its pivot is the fingertip
  engine::Ref<engine::Image> ghost;                             // the copy of the piece
  std::string wanted = pizza::row(pizza::Step::Plate).picture;  // the picture of the piece shown

  void update() override;
  void OnTouchBegin(const TouchPayload& sendObject) override;

 private:
  // The piece showing the wanted picture; null while none does.
  engine::SceneObject* wantedPiece() const;
  float clock_ = 0.0f;
};

// Plays its clip on its object's AudioSource when the object's animation
// sends "PlaySound".
class SoundOnEvent : public engine::Behaviour {
 public:
  engine::ClipPtr sound;
  void awake() override;
};

}  // namespace game
