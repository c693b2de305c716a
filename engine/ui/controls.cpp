/*
 * Turns pointer events and typed text into the state and look of buttons and text fields. A
 * button's look changes through showPressed and applyTint, which work on its own object. A text
 * field keeps its content as UTF-8 in text_, edits it by whole code points while focused, and
 * shows each change through refresh. Focus and the platform's text entry are switched together in
 * focus and blur.
 */
#include "engine/ui/controls.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/event_system.h"

namespace engine {

// ---- Button ----

void Button::awake() { applyTint(); }

void Button::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Ends a press under way, so a button switched off while held does not stay pushed in.
  if (!on) showPressed(false);
  applyTint();
}

void Button::applyTint() {
  if (auto* img = object().get<Image>()) img->setTint(interactable_ ? kWhite : disabledTint);
}

void Button::showPressed(bool on) {
  // Keeps the saved look right: a second press at pressedScale 0.9 would save 0.9 as the normal
  // scale and shrink to 0.81. A release without a press changes nothing.
  if (pressed_ == on) return;
  pressed_ = on;
  if (pressedScale != 1.0f) {
    Transform& t = object().transform();
    if (on) {
      normalScale_ = t.localScale();
      t.setLocalScale(normalScale_ * pressedScale);
    } else {
      t.setLocalScale(normalScale_);
    }
  }
  Image* img = object().get<Image>();
  if (!img || !pressedSprite) return;
  if (on) {
    normalSprite_ = img->sprite();
    img->setSprite(pressedSprite);
  } else {
    img->setSprite(normalSprite_);
    normalSprite_.reset();
  }
}

void Button::onPointerDown(const PointerEvent&) {
  if (interactable_) showPressed(true);
}

void Button::onPointerUp(const PointerEvent&) { showPressed(false); }

void Button::onPointerClick(const PointerEvent&) {
  if (!interactable_) return;
  // A copy: a handler may change the button's handlers or destroy it.
  auto handlers = onClick_;
  for (auto& h : handlers) h();
}

// Restores the normal look at once, without waiting for a release.
void Button::onDisable() { showPressed(false); }

// ---- InputField ----

bool InputField::acceptable(char32_t cp) {
  // The gap from 0x7f to 0x9f holds control characters, and 0xad is the invisible soft hyphen. So
  // é (0xe9) passes and ж (0x436) does not.
  if (cp >= 0x20 && cp <= 0x7e) return true;
  return cp >= 0xa0 && cp <= 0x24f && cp != 0xad;
}

namespace {
// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<std::pair<char32_t, std::string>> codePoints(const std::string& s) {
  std::vector<std::pair<char32_t, std::string>> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot start a character. For
    // é, bytes C3 A9, the length is 2 and the value (0x03 << 6) | 0x29 = 0xe9.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.emplace_back(0xfffd, "");
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c >> 6) != 2) ok = false;
      cp = (cp << 6) | (c & 0x3f);
    }
    if (!ok) {
      // Moves on by one byte only, so a good character right after a broken one is still read.
      // acceptable refuses U+FFFD, so broken input never reaches text_.
      out.emplace_back(0xfffd, "");
      ++i;
      continue;
    }
    out.emplace_back(cp, s.substr(i, static_cast<size_t>(len)));
    i += static_cast<size_t>(len);
  }
  return out;
}

size_t countCodePoints(const std::string& s) { return codePoints(s).size(); }
}  // namespace

void InputField::setText(std::string t) {
  text_.clear();
  for (auto& [cp, bytes] : codePoints(t)) {
    // The limit counts code points, not bytes: é takes one place though it is two bytes long.
    if (acceptable(cp) && countCodePoints(text_) < characterLimit) text_ += bytes;
  }
  refresh();
}

void InputField::focus() {
  if (focused_) return;
  focused_ = true;
  EventSystem::setFocus(this);
  platform().startTextInput();
  refresh();
}

void InputField::blur() {
  if (!focused_) return;
  // Cleared before the calls below, so a blur they lead to returns at once and onEndEdit runs once
  // per entry. It runs last, when the field is already out of focus and redrawn.
  focused_ = false;
  EventSystem::setFocus(nullptr);
  platform().stopTextInput();
  refresh();
  if (onEndEdit) onEndEdit(text_);
}

void InputField::update() {
  if (!focused_) return;
  bool changed = false;
  for (auto& [cp, bytes] : codePoints(Input::typedText())) {
    if (!acceptable(cp) || countCodePoints(text_) >= characterLimit) continue;
    text_ += bytes;
    changed = true;
  }
  if (Input::keyDown("Backspace") && !text_.empty()) {
    // Removes the last code point with all its bytes; cutting a single byte would leave broken
    // UTF-8.
    auto cps = codePoints(text_);
    cps.pop_back();
    text_.clear();
    for (auto& [cp, bytes] : cps) text_ += bytes;
    changed = true;
  }
  // The caret shows in the first half of each second, and the text is set again only when it or
  // the caret changed.
  const bool caret = std::fmod(Time::realtime(), 1.0) < 0.5;
  if (changed || caret != caretShown_) refresh();
  if (Input::keyDown("Return") || Input::keyDown("Escape")) blur();
}

void InputField::refresh() {
  caretShown_ = focused_ && std::fmod(Time::realtime(), 1.0) < 0.5;
  if (Text* t = textComponent.get()) t->setText(text_ + (caretShown_ ? "|" : ""));
  if (Text* p = placeholder.get()) p->object().setActive(text_.empty() && !focused_);
}

}  // namespace engine
