#pragma once
// TouchListener: a behaviour that hears the touch dispatcher's three events
// (TouchScript::OnTouchBegin, OnTouchMove, OnTouchEnd) while it is switched
// on. It subscribes its three handlers when switched on and unsubscribes them
// when switched off (which includes its scene's unloading), so no handler of
// a discarded object stays in the lists. A listener overrides the handlers
// it needs; the others do nothing.

#include "engine/engine.h"
#include "game/shared/touch_script.h"

namespace game {

class TouchListener : public engine::Behaviour {
 public:
  ~TouchListener() override;

  virtual void OnTouchBegin(const TouchPayload&) {}
  virtual void OnTouchMove(const TouchPayload&) {}
  virtual void OnTouchEnd(const TouchPayload&) {}

  void onEnable() override;
  void onDisable() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
