#pragma once
// The two small parts of the shapes puzzle's scene besides its controller:
// the look of an empty slot, and the opening help.

#include "engine/engine.h"
#include "game/shared/touch_listener.h"

namespace game {

// The mask layer of a slot (the slot's first child): while it is on, the slot
// looks empty, its picture faded under a milky cover with a dashed outline.
// The cover is drawn over the slot's own rect wherever the layer stands.
class SlotMask : public engine::Graphic {
 public:
  engine::SpritePtr cover;

  SlotMask() { raycastTarget = false; }
  void draw(engine::Renderer& renderer) const override;
};

// The opening help: a hand that drags a see-through copy of the first piece
// from its starting place to its slot, again and again, until the child first
// touches the screen; then the help switches itself off.
class ShapesHelp : public TouchListener {
 public:
  engine::Ref<engine::SceneObject> listTouch, listOptions;
  engine::Ref<engine::SceneObject> hand;  // its pivot is the fingertip
  engine::Ref<engine::RawImage> ghost;    // the copy of the piece

  void update() override;
  void OnTouchBegin(const TouchPayload& sendObject) override;

 private:
  // Finds the first piece and its slot; false while the level is not laid out.
  bool prepare();
  engine::Ref<engine::SceneObject> from_, to_;
  float clock_ = 0.0f;
};

}  // namespace game
