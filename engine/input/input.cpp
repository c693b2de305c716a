/*
 * Turns queued device events into the input state of one frame: touches, pointer, keys and typed
 * text. Events wait in a queue until beginFrame(), which clears the last frame's changes and
 * applies new ones in order. It stops early at an event that would cover up a change already made
 * in this frame, and leaves the rest for the next. Touches that began under a modal overlay are
 * kept from the visible list, and taken keys from the plain key queries, while allTouches() and
 * the raw queries still tell them.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/services.h"

namespace engine {

// The touches list holds the fingers known to beginFrame(), and visible is a filtered copy made
// anew each frame. The finger sets remember how a press was treated, so that a later change of
// mode or overlay does not alter what that press meant.
struct Input::State {
  std::deque<Event> queue;
  std::vector<Touch> touches;
  std::vector<Touch> visible;  // what games see
  std::set<int> hidden;        // fingers that began under a modal overlay
  std::set<const void*> modalOwners;
  glm::vec2 pointer{0}, pointerPrev{0}, hoverPos{0};
  bool hoverPending = false;
  bool held = false, down = false, up = false;
  std::set<std::string, std::less<>> keys, keysDown, keysUp;
  std::map<std::string, float, std::less<>> axisOverride;
  glm::vec3 accel{0};
  bool tiltSensor = false;
  std::string typed;
  std::set<std::string, std::less<>> takenKeys;
  bool takeAllBut = false;
  bool touchesAsSwitch = false;
  bool deviceTouchBegan = false;
  std::set<int> switchFingers;         // device fingers held down as the switch
  std::vector<Input::Area> passAreas;  // where a touch stays a touch while touches are the switch
  std::set<int> passFingers;           // device fingers that went down in one of them
};

Input::State& Input::s() { return service<State>(); }

const std::vector<Touch>& Input::touches() { return s().visible; }
const std::vector<Touch>& Input::allTouches() { return s().touches; }
int Input::touchCount() { return static_cast<int>(s().visible.size()); }
glm::vec2 Input::pointerPosition() { return s().pointer; }
// Finger 0 drives the pointer, so a press of it that began under a modal overlay is kept from all
// three pointer queries.
bool Input::pointerDown() { return s().down && !s().hidden.count(0); }
bool Input::pointerHeld() { return s().held && !s().hidden.count(0); }
bool Input::pointerUp() { return s().up && !s().hidden.count(0); }

// Owners form a set: input stays modal until each owner has switched itself off, and switching on
// twice counts once.
void Input::setModal(const void* owner, bool on) {
  if (on) {
    s().modalOwners.insert(owner);
  } else {
    s().modalOwners.erase(owner);
  }
}

bool Input::modal() { return !s().modalOwners.empty(); }
bool Input::taken(std::string_view name) {
  const State& st = s();
  // The comparison flips the meaning of the list. With takeAllBut set and only "Escape" listed,
  // "Escape" gives true != true and stays free, while "Space" gives false != true and is taken.
  return (st.takenKeys.count(name) > 0) != st.takeAllBut;
}

bool Input::key(std::string_view name) { return rawKey(name) && !taken(name); }
bool Input::keyDown(std::string_view name) { return rawKeyDown(name) && !taken(name); }
bool Input::keyUp(std::string_view name) { return rawKeyUp(name) && !taken(name); }
bool Input::rawKey(std::string_view name) { return s().keys.count(name) > 0; }
bool Input::rawKeyDown(std::string_view name) { return s().keysDown.count(name) > 0; }
bool Input::rawKeyUp(std::string_view name) { return s().keysUp.count(name) > 0; }
bool Input::anyRawKeyDown() { return !s().keysDown.empty(); }
bool Input::deviceTouchBegan() { return s().deviceTouchBegan; }

void Input::takeKeys(std::set<std::string, std::less<>> keys, bool allBut) {
  s().takenKeys = std::move(keys);
  s().takeAllBut = allBut;
}

void Input::setTouchesAsSwitch(bool on) { s().touchesAsSwitch = on; }

void Input::setSwitchPassAreas(std::vector<Area> areas) { s().passAreas = std::move(areas); }
glm::vec3 Input::acceleration() { return s().accel; }
bool Input::tiltSensor() { return s().tiltSensor; }
const std::string& Input::typedText() { return s().typed; }

float Input::axis(std::string_view name) {
  State& st = s();
  // An override wins over keys and pointer and is returned as set, without clamping.
  if (auto it = st.axisOverride.find(name); it != st.axisOverride.end()) return it->second;
  // Goes through key(), so a taken key does not move an axis.
  auto k = [&](const char* n) { return key(n) ? 1.0f : 0.0f; };
  // Right and D together give 2, clamped to 1; Right and Left together cancel out to 0.
  if (name == "Horizontal") return std::clamp(k("Right") + k("D") - k("Left") - k("A"), -1.0f, 1.0f);
  if (name == "Vertical") return std::clamp(k("Up") + k("W") - k("Down") - k("S"), -1.0f, 1.0f);
  // Pointer movement since the last frame, scaled down: 30 units to the right give 3. Unlike the
  // key axes it is not clamped.
  if (name == "Mouse X") return (st.pointer.x - st.pointerPrev.x) * 0.1f;
  if (name == "Mouse Y") return (st.pointer.y - st.pointerPrev.y) * 0.1f;
  return 0.0f;
}

bool Input::button(std::string_view name) {
  // Any visible finger that is down counts as Fire1. Space answers for both Fire1 and Jump.
  if (name == "Fire1") {
    for (const Touch& t : touches()) {
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return true;
    }
    return key("Space") || key("Left Ctrl");
  }
  if (name == "Jump") return key("Space");
  return false;
}

bool Input::buttonDown(std::string_view name) {
  if (name == "Fire1") {
    for (const Touch& t : touches()) {
      if (t.phase == TouchPhase::Began) return true;
    }
    return keyDown("Space") || keyDown("Left Ctrl");
  }
  if (name == "Jump") return keyDown("Space");
  return false;
}

bool Input::buttonUp(std::string_view name) {
  if (name == "Fire1") {
    for (const Touch& t : touches()) {
      // A cancelled touch is not told as a release here, though Fire1 is no longer held by it.
      if (t.phase == TouchPhase::Ended) return true;
    }
    return keyUp("Space") || keyUp("Left Ctrl");
  }
  if (name == "Jump") return keyUp("Space");
  return false;
}

void Input::queue(Event e) { s().queue.push_back(std::move(e)); }

void Input::hover(glm::vec2 p) {
  // Only stored: the pointer moves at the next beginFrame(), and of several calls before it the
  // last one counts.
  s().hoverPos = p;
  s().hoverPending = true;
}

void Input::setAxisOverride(const std::string& name, float value) { s().axisOverride[name] = value; }
void Input::setAcceleration(glm::vec3 a) { s().accel = a; }
void Input::setTiltSensor(bool present) { s().tiltSensor = present; }

void Input::beginFrame() {
  State& st = s();
  // Last frame's ended touches go; the rest start this frame still.
  for (const Touch& t : st.touches) {
    // The hidden mark outlives the touch by design of this order: during the frame in which the
    // touch ended it still kept that ending from games. It must go before the touches are erased
    // below, or the finger's next press would stay hidden.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) st.hidden.erase(t.fingerId);
  }
  std::erase_if(st.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (Touch& t : st.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0);
  }
  // Taken before the hover position is applied; otherwise a hover would give no movement on the
  // mouse axes.
  st.pointerPrev = st.pointer;
  st.down = st.up = false;
  st.keysDown.clear();
  st.keysUp.clear();
  st.typed.clear();
  if (st.hoverPending) {
    st.pointer = st.hoverPos;
    st.hoverPending = false;
  }

  st.deviceTouchBegan = false;
  std::set<int> changed;  // fingers whose phase changed this frame
  // Keys pressed or released in this frame. Each key may change once a frame, so that neither
  // change hides the other.
  std::set<std::string> keysChanged;
  while (!st.queue.empty()) {
    Event& e = st.queue.front();
    auto touch = std::find_if(st.touches.begin(), st.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
    bool consumed = true;
    const bool touchEvent =
        e.kind == EventKind::Down || e.kind == EventKind::Move || e.kind == EventKind::Up || e.kind == EventKind::Cancel;
    // Decided at the press alone: a finger that later slides out of the area stays a touch. An
    // area includes its min edge and excludes its max edge, so neighbouring areas do not overlap.
    if (touchEvent && !e.synthetic && st.touchesAsSwitch && e.kind == EventKind::Down &&
        std::any_of(st.passAreas.begin(), st.passAreas.end(), [&](const Area& a) {
          return e.position.x >= a.min.x && e.position.x < a.max.x && e.position.y >= a.min.y && e.position.y < a.max.y;
        }))
      st.passFingers.insert(e.finger);
    const bool passes = st.passFingers.count(e.finger) > 0;
    if (passes && (e.kind == EventKind::Up || e.kind == EventKind::Cancel)) st.passFingers.erase(e.finger);
    // A finger that went down as the switch is swallowed until its release, even if the mode is
    // turned off meanwhile. A repeated press of a finger already held is not told again, and
    // synthetic events skip this branch.
    if (touchEvent && !e.synthetic && !passes && (st.touchesAsSwitch || st.switchFingers.count(e.finger))) {
      // The switch: a press is told, and the finger's touch never begins.
      if (e.kind == EventKind::Down && st.switchFingers.insert(e.finger).second) st.deviceTouchBegan = true;
      if (e.kind == EventKind::Up || e.kind == EventKind::Cancel) st.switchFingers.erase(e.finger);
      st.queue.pop_front();
      continue;
    }
    switch (e.kind) {
      case EventKind::Down:
        // The finger has already changed in this frame, for example by a release whose ended touch
        // is still listed. Taken now, the new press would pass for a repeated one and be lost, so
        // it waits.
        if (changed.count(e.finger)) {
          consumed = false;
          break;
        }
        if (touch != st.touches.end()) break;  // already down: ignore a repeated press
        st.touches.push_back({e.finger, e.position, glm::vec2(0), TouchPhase::Began});
        changed.insert(e.finger);
        if (!e.synthetic && !passes) st.deviceTouchBegan = true;  // a grown-up's touch is no press of the switch
        if (e.finger == 0) {
          st.pointer = e.position;
          st.down = true;
          st.held = true;
        }
        break;
      case EventKind::Move:
        if (touch == st.touches.end()) {
          // Finger 0 moves the pointer even while it is not pressed; for other fingers such a move
          // has no effect.
          if (e.finger == 0) st.pointer = e.position;
          break;
        }
        if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled) {
          consumed = false;
          break;
        }
        // Several moves in one frame add up: from 10 to 14 and then to 19 leaves a delta of 9.
        touch->deltaPosition += e.position - touch->position;
        touch->position = e.position;
        // A touch that began in this frame stays Began even if it moves, or games would miss the
        // press.
        if (touch->phase == TouchPhase::Stationary) touch->phase = TouchPhase::Moved;
        changed.insert(e.finger);
        if (e.finger == 0) st.pointer = e.position;
        break;
      case EventKind::Up:
      case EventKind::Cancel:
        if (touch == st.touches.end()) break;
        if (touch->phase == TouchPhase::Began) {
          consumed = false;  // down and up in one frame: the up waits
          break;
        }
        // The release may come at a new position, so the last stretch is counted as movement too.
        touch->deltaPosition += e.position - touch->position;
        touch->position = e.position;
        touch->phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Cancelled;
        changed.insert(e.finger);
        if (e.finger == 0) {
          st.pointer = e.position;
          // Set for a cancelled finger 0 as well, so pointerUp() tells a cancel, which
          // buttonUp("Fire1") does not.
          st.up = true;
          st.held = false;
        }
        break;
      case EventKind::KeyDown:
        // When a key goes down and up between two frames, the release waits: one frame reports
        // keyDown() and the next keyUp().
        if (keysChanged.count(e.text)) {
          consumed = false;
          break;
        }
        // A repeated press of a held key is used up without a second keyDown().
        if (!st.keys.count(e.text)) {
          st.keys.insert(e.text);
          st.keysDown.insert(e.text);
          keysChanged.insert(e.text);
        }
        break;
      case EventKind::KeyUp:
        if (keysChanged.count(e.text)) {
          consumed = false;
          break;
        }
        // The release of a key not known to be held is dropped without a keyUp().
        if (st.keys.erase(e.text)) {
          st.keysUp.insert(e.text);
          keysChanged.insert(e.text);
        }
        break;
      case EventKind::Text: st.typed += e.text; break;
    }
    if (!consumed) break;  // keep the order: everything after waits too
    st.queue.pop_front();
  }
  st.visible.clear();
  for (const Touch& t : st.touches) {
    // Hiding is decided only in the frame the touch begins. A finger already down when an overlay
    // opens stays visible, and one pressed under the overlay stays hidden to its end even if the
    // overlay closes first.
    if (t.phase == TouchPhase::Began && !st.modalOwners.empty()) st.hidden.insert(t.fingerId);
    if (!st.hidden.count(t.fingerId)) st.visible.push_back(t);
  }
}

}  // namespace engine
