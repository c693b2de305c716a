/*
 * Once a frame, copies the engine's touches and passes each one's position and finger id to the
 * handlers subscribed to the event for its phase.
 */
#include "game/shared/touch_script.h"

namespace game {

using namespace engine;

void TouchHandlers::raise(const TouchPayload& sendObject) const {
  if (handlers_.empty()) return;
  // Runs over a copy, so a handler may subscribe or unsubscribe during the call; the change counts
  // from the next raise.
  const std::vector<Handler> running = handlers_;
  for (const Handler& h : running) h.call(sendObject);
}

void TouchScript::update() {
  TouchPayload sendObject;  // one for the frame, reused for each touch
  if (Input::touchCount() == 0) return;
  const std::vector<Touch> touches = Input::touches();
  // The live count is read again on each pass, so the loop stops early if a handler makes it drop.
  for (size_t i = 0; i < touches.size() && static_cast<int>(i) < Input::touchCount(); ++i) {
    sendObject.position = touches[i].position;
    sendObject.fingerId = touches[i].fingerId;
    switch (touches[i].phase) {
      case TouchPhase::Began: OnTouchBegin.raise(sendObject); break;
      case TouchPhase::Moved: OnTouchMove.raise(sendObject); break;
      case TouchPhase::Ended:
      case TouchPhase::Cancelled: OnTouchEnd.raise(sendObject); break;
      case TouchPhase::Stationary: break;
    }
  }
}

}  // namespace game
