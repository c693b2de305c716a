#pragma once
// Delivers pointer events to UI controls. Each touch (the mouse is finger 0)
// is its own pointer: a press goes to the topmost control under it, a release
// goes to the control it pressed, and a click follows when the release is
// still over that control. Enter and exit follow the primary pointer.
// "Topmost" is drawing order: later canvases, then later objects, on top.

#include <glm/glm.hpp>

namespace engine {

class SceneObject;
class InputField;

class EventSystem {
 public:
  // Once a frame, right after the input state is built.
  static void process();
  // The object of the topmost raycast target under a screen point, or null.
  static SceneObject* raycast(glm::vec2 screenPoint);
  // The object that would receive pointer events for that point, or null.
  static SceneObject* handlerAt(glm::vec2 screenPoint);
  // Whether a raycast target (any picture that catches the pointer) lies under the point.
  static bool isPointerOverUI();
  static bool isPointerOverUI(glm::vec2 screenPoint);
  // Whether a control (a button or any object that takes pointer events) lies
  // under the point: a tap there belongs to that control, not to the game.
  static bool isPointerOverControl();
  static bool isPointerOverControl(glm::vec2 screenPoint);
  // The selected control, for key navigation: Return clicks it when it is an
  // interactable Button. Null when none (or it was destroyed).
  static void setSelected(SceneObject* control);
  static SceneObject* selected();
  static void setFocus(InputField* field);
  // The text field being typed into, null when none.
  static InputField* focus();
};

}  // namespace engine
