#pragma once
// Controls: Button, PointerEvents (plain pointer callbacks) and InputField.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0};
  glm::vec2 pressPosition{0};
  // A release that the system made (a gesture of the device, the window losing
  // focus), not the finger or the button let go.
  bool cancelled = false;
};

// A button: clicked when a press is released over it. While pressed it shows
// its pressed sprite on the Image of the same object; while not interactable
// it is greyed and ignores clicks (but still catches the pointer).
class Button : public Behaviour {
 public:
  SpritePtr pressedSprite;
  Color disabledTint = hex(0xc8c8c8, 0.6f);
  // The local scale's factor while pressed, so a press shows as a key pushed
  // in (default 1: the button keeps its size).
  float pressedScale = 1.0f;
  // The picture's tint while pressed (default white: unchanged), so a held
  // button can look darker without a second picture.
  Color pressedTint = kWhite;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  void addOnClick(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
  bool pressed() const { return pressed_; }

  void awake() override;
  bool receivesPointer() const override { return true; }
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override;
  void onPointerClick(const PointerEvent&) override;
  void onDisable() override;

 private:
  void showPressed(bool on);
  void applyTint();
  std::vector<std::function<void()>> onClick_;
  bool interactable_ = true;
  bool pressed_ = false;
  SpritePtr normalSprite_;
  glm::vec3 normalScale_{1.0f};
};

// Pointer callbacks for any object.
class PointerEvents : public Behaviour {
 public:
  std::function<void(const PointerEvent&)> onEnter, onExit, onDown, onUp, onClick;
  bool receivesPointer() const override { return true; }
  void onPointerEnter(const PointerEvent& e) override {
    if (onEnter) onEnter(e);
  }
  void onPointerExit(const PointerEvent& e) override {
    if (onExit) onExit(e);
  }
  void onPointerDown(const PointerEvent& e) override {
    if (onDown) onDown(e);
  }
  void onPointerUp(const PointerEvent& e) override {
    if (onUp) onUp(e);
  }
  void onPointerClick(const PointerEvent& e) override {
    if (onClick) onClick(e);
  }
};

// A one-line text field. A click focuses it and starts the platform's text
// entry; typed printable characters are added up to characterLimit;
// Backspace deletes, Return ends the entry, a press elsewhere too.
class InputField : public Behaviour {
 public:
  Ref<Text> textComponent;
  Ref<Text> placeholder;
  size_t characterLimit = 12;
  std::function<void(const std::string&)> onEndEdit;

  const std::string& text() const { return text_; }
  void setText(std::string t);
  bool focused() const { return focused_; }
  void focus();
  void blur();

  bool receivesPointer() const override { return true; }
  void onPointerClick(const PointerEvent&) override { focus(); }
  void update() override;
  void onDisable() override { blur(); }

  // Whether a code point may be typed into a name: printable ASCII and the
  // accented Latin letters, nothing else.
  static bool acceptable(char32_t codePoint);

 private:
  void refresh();
  std::string text_;
  bool focused_ = false;
  bool caretShown_ = false;
};

}  // namespace engine
