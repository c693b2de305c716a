/*
 * Turns the frame's touches and the pointer's position into pointer calls on scene objects. Point
 * queries go through raycast, which finds the last drawn graphic under a point, and receiverFor,
 * which climbs from there to an object that takes pointer events. process() remembers what each
 * finger pressed, in one State service kept between frames, so a release reaches the pressed
 * object wherever the finger has gone. Hover is worked out last, so it sees the scene as the touch
 * and Return handlers left it.
 */
#include "engine/ui/event_system.h"

#include <map>

#include "engine/core/scene_object.h"
#include "engine/core/services.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {
struct State {
  std::map<int, Ref<SceneObject>> pressed;  // finger -> control it pressed
  std::map<int, glm::vec2> pressPosition;
  Ref<SceneObject> hovered;
  Ref<InputField> focus;
  Ref<SceneObject> selected;
};
State& s() { return service<State>(); }

// A hit on a picture inside a button climbs to the button. Disabled components are passed over, so
// an outer object can still take the event.
SceneObject* receiverFor(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && c->receivesPointer()) return o;
    }
  }
  return nullptr;
}

template <class Fn>
void deliver(SceneObject* target, Fn fn) {
  if (!target) return;
  // The receivers are gathered first because a handler may change the object's components; the
  // second check skips one that an earlier handler disabled or destroyed.
  std::vector<Ref<Behaviour>> receivers;
  for (const auto& c : target->components()) {
    if (c->isActiveAndEnabled() && c->receivesPointer()) receivers.emplace_back(c.get());
  }
  for (auto& r : receivers) {
    if (Behaviour* b = r.get(); b && b->isActiveAndEnabled()) fn(*b);
  }
}
}  // namespace

SceneObject* EventSystem::raycast(glm::vec2 p) {
  SceneObject* hit = nullptr;
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : Canvas::inDrawOrder()) {
    graphics.clear();
    canvas->graphicsInOrder(graphics);
    for (Graphic* g : graphics) {
      // The loop runs on after a hit, since a later graphic is drawn on top and must win.
      if (g->raycastTarget && g->hit(p)) hit = &g->object();
    }
  }
  return hit;
}

SceneObject* EventSystem::handlerAt(glm::vec2 p) { return receiverFor(raycast(p)); }

bool EventSystem::isPointerOverUI(glm::vec2 p) { return raycast(p) != nullptr; }
bool EventSystem::isPointerOverUI() { return isPointerOverUI(Input::pointerPosition()); }
bool EventSystem::isPointerOverControl(glm::vec2 p) { return handlerAt(p) != nullptr; }
bool EventSystem::isPointerOverControl() { return isPointerOverControl(Input::pointerPosition()); }

void EventSystem::setSelected(SceneObject* control) { s().selected = control; }
SceneObject* EventSystem::selected() { return s().selected.get(); }

InputField* EventSystem::focus() { return s().focus.get(); }

void EventSystem::setFocus(InputField* field) {
  InputField* old = s().focus.get();
  // Stored before the old field is blurred, so code run by blur() already finds the new focus.
  s().focus = field;
  if (old && old != field) old->blur();
}

void EventSystem::process() {
  State& st = s();
  for (const Touch& t : Input::allTouches()) {
    PointerEvent e{t.fingerId, t.position, t.position};
    switch (t.phase) {
      case TouchPhase::Began: {
        SceneObject* target = handlerAt(t.position);
        if (InputField* f = st.focus.get(); f && (!target || &f->object() != target)) f->blur();
        st.pressed[t.fingerId] = target;
        st.pressPosition[t.fingerId] = t.position;
        // Finger 0 gets its enter and exit from the hover step at the end; for other fingers the
        // press and the release stand in for them.
        if (target && t.fingerId != 0) deliver(target, [&](Behaviour& b) { b.onPointerEnter(e); });
        deliver(target, [&](Behaviour& b) { b.onPointerDown(e); });
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Cancelled: {
        auto it = st.pressed.find(t.fingerId);
        if (it == st.pressed.end()) break;
        SceneObject* target = it->second.get();
        e.pressPosition = st.pressPosition[t.fingerId];
        e.cancelled = t.phase == TouchPhase::Cancelled;
        st.pressed.erase(it);
        deliver(target, [&](Behaviour& b) { b.onPointerUp(e); });
        // The handler is looked up anew after onPointerUp, so a control that has just been hidden
        // gets no click.
        if (target && t.phase == TouchPhase::Ended && handlerAt(t.position) == target) {
          deliver(target, [&](Behaviour& b) { b.onPointerClick(e); });
        }
        if (target && t.fingerId != 0) deliver(target, [&](Behaviour& b) { b.onPointerExit(e); });
        break;
      }
      default: break;
    }
  }
  // Return clicks the selected button.
  if (SceneObject* sel = st.selected.get(); sel && Input::keyDown("Return") && !st.focus) {
    Button* b = sel->get<Button>();
    if (b && b->isActiveAndEnabled() && b->interactable()) {
      const glm::vec2 centre = sel->transform().position();
      b->onPointerClick(PointerEvent{0, centre, centre});
    }
  }
  // Hover of the primary pointer.
  SceneObject* over = handlerAt(Input::pointerPosition());
  SceneObject* was = st.hovered.get();
  if (over != was) {
    PointerEvent e{0, Input::pointerPosition(), Input::pointerPosition()};
    deliver(was, [&](Behaviour& b) { b.onPointerExit(e); });
    deliver(over, [&](Behaviour& b) { b.onPointerEnter(e); });
    st.hovered = over;
  }
}

}  // namespace engine
