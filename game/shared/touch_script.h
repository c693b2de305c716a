#pragma once
// TouchScript turns the touches of each frame into three app-wide events,
// OnTouchBegin, OnTouchMove and OnTouchEnd, so game controllers need not poll
// touches. The events are class-wide, their handler lists kept in the run
// state (empty when an App starts): a subscriber needs no reference to the
// dispatcher. Subscribers subscribe when switched on and unsubscribe when
// switched off, as TouchListener does for them. A scene that takes touches
// holds exactly one TouchScript.

#include "engine/engine.h"
#include "game/shared/run_state.h"
#include "game/shared/touch_handlers.h"

namespace game {

// One of the three events: a name for its handler list in the run state.
class TouchEvent {
 public:
  constexpr explicit TouchEvent(TouchHandlers RunState::*list) : list_(list) {}

  template <class T>
  void subscribe(T* object, void (T::*method)(const TouchPayload&)) const {
    handlers().subscribe(object, method);
  }
  template <class T>
  void unsubscribe(T* object, void (T::*method)(const TouchPayload&)) const {
    handlers().unsubscribe(object, method);
  }
  void raise(const TouchPayload& sendObject) const { handlers().raise(sendObject); }
  size_t count() const { return handlers().count(); }
  void clear() const { handlers().clear(); }

 private:
  TouchHandlers& handlers() const { return RunState::get().*list_; }
  TouchHandlers RunState::*list_;
};

class TouchScript : public engine::Behaviour {
 public:
  // The handler lists live in the run state: empty when an App starts.
  static constexpr TouchEvent OnTouchBegin{&RunState::onTouchBegin};
  static constexpr TouchEvent OnTouchMove{&RunState::onTouchMove};
  static constexpr TouchEvent OnTouchEnd{&RunState::onTouchEnd};

  // Raises the event of each touch's phase, in the platform's touch order:
  // began → OnTouchBegin, moved → OnTouchMove, ended or cancelled →
  // OnTouchEnd; a finger held still raises nothing.
  void update() override;
};

}  // namespace game
