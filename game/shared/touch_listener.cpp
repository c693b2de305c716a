/*
 * Keeps an object's three touch handlers in the dispatcher's lists while it is enabled;
 * subscribed_ pairs adding with removing, so a repeated call changes nothing.
 */
#include "game/shared/touch_listener.h"

namespace game {

// Runs this class's own onDisable even if a subclass overrides it, as the subclass part is already
// destroyed.
TouchListener::~TouchListener() {
  // A listener destroyed while switched on leaves nothing behind either.
  if (subscribed_) onDisable();
}

void TouchListener::onEnable() {
  if (subscribed_) return;
  subscribed_ = true;
  TouchScript::OnTouchBegin.subscribe(this, &TouchListener::OnTouchBegin);
  TouchScript::OnTouchMove.subscribe(this, &TouchListener::OnTouchMove);
  TouchScript::OnTouchEnd.subscribe(this, &TouchListener::OnTouchEnd);
}

void TouchListener::onDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  TouchScript::OnTouchBegin.unsubscribe(this, &TouchListener::OnTouchBegin);
  TouchScript::OnTouchMove.unsubscribe(this, &TouchListener::OnTouchMove);
  TouchScript::OnTouchEnd.unsubscribe(this, &TouchListener::OnTouchEnd);
}

}  // namespace game
