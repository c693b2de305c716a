#pragma once
// ColorPicker: the palette of the painting game. A tap on the palette takes
// the colour of the palette's own pixel under the finger as the paint colour,
// shows it in `colorPicked` and moves the marker there. Where the palette is
// see-through (below the alpha threshold) nothing changes: a see-through
// brush would paint nothing and puzzle the child.
//
// Scene contract: on the palette's Image, laid out with its pivot at its
// top-left corner and at its picture's pixel size (times any scale).

#include "engine/engine.h"

namespace game {

class ColorPicker : public engine::Behaviour {
 public:
  // ---- settings ----
  engine::Ref<engine::SceneObject> pickerObj;  // the marker
  engine::Ref<engine::Image> colorPicked;      // shows the chosen colour
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  int alphaTolerancy = 0;  // a pixel is a colour when its alpha is at least 255 − this
  engine::ClipPtr soundPick;

  void start() override;

  // Pointer events of the palette.
  void OnEnter() { isDraggable = true; }
  void OnExit() { isDraggable = false; }
  // Picks the colour under a screen point (pixels, origin bottom-left).
  void OnClick(glm::vec2 pointer);

  bool receivesPointer() const override { return true; }
  void onPointerEnter(const engine::PointerEvent&) override { OnEnter(); }
  void onPointerExit(const engine::PointerEvent&) override { OnExit(); }
  void onPointerClick(const engine::PointerEvent& e) override { OnClick(e.position); }

 private:
  bool isDraggable = false;
  engine::Color pickedColor = engine::kWhite;
  engine::Ref<engine::PaintCanvas> canvas_;
  engine::Ref<engine::AudioSource> audioSource_;
};

}  // namespace game
