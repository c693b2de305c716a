#pragma once
// Where an object is drawn on the screen, whatever draws it: a UI rectangle,
// a world sprite, a 3D mesh or a line of 3D text. The bounds in pixels
// (origin bottom-left) of what the object's own drawing component covers,
// or of its UI rectangle; nothing for an object that draws nothing there
// (a 3D mesh wholly behind the camera, a world object with no camera).
// Used by the automation mode's `dump` and by the layout tests.

#include <optional>

#include "engine/ui/rect_transform.h"

namespace engine {

class SceneObject;

std::optional<Rect> screenRectOf(const SceneObject& object);

}  // namespace engine
