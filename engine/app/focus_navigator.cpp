#include "engine/app/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <vector>

#include "engine/app/screen_rect.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/screen.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focusable.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The finger the highlight plays: the primary one, as a mouse would, so a
// game that follows the pointer (the hammer) follows it too.
constexpr int kFinger = 0;
// Frames a stroke (a swipe, a carried piece's move) takes from end to end.
constexpr int kStrokeFrames = 6;
// An act of one switch keeps a Hold pressed this long.
constexpr int kSwitchHoldFrames = 18;
// The ring: its gap round the thing and its width, in shares of the short side.
constexpr float kRingGap = 0.012f;
constexpr float kRingWidth = 0.01f;
// Rows of the reading order, in shares of the short side.
constexpr float kRowHeight = 0.08f;

const std::set<std::string, std::less<>> kActKeys = {"Space", "Return", "Keypad Enter"};
const std::set<std::string, std::less<>> kMoveKeys = {"Left", "Right", "Up", "Down", "Tab", "Pad Previous"};
// Keys one-switch play never takes: the grown-ups' way out and the full screen.
const std::set<std::string, std::less<>> kNeverTaken = {"Escape", "AC Back", "F11"};

enum class Mode { Browse, Holding, Carrying, Steering };

struct Candidate {
  SceneObject* object;
  Focusable* focusable;  // null for a plain Button
  glm::vec2 centre;
};

struct State {
  bool shown = false;
  Ref<SceneObject> focus;
  glm::vec2 lastCentre{-1.0f};
  bool lastWasPlayable = true;
  // The ring went where it rests by itself (what it rested on went): it goes
  // on looking for a playable thing near where that was, until a key moves it.
  bool standIn = false;
  Ref<SceneObject> lastSelected;
  Mode mode = Mode::Browse;
  Ref<SceneObject> held;  // the piece carried, steered or held
  std::string group;      // the carried piece's targets
  glm::vec2 pickedAt{0};  // where the carried piece was picked up
  bool fingerDown = false;
  glm::vec2 finger{0};
  // The touches of an act, one a frame. A press on a thing is played where
  // the thing is by then (a piece still sliding in has moved on).
  struct Step {
    Input::EventKind kind;
    glm::vec2 at;
    Ref<SceneObject> on;
  };
  std::deque<Step> steps;
  int holdFrames = 0;       // a switch's Hold: frames left pressed
  float switchClock = 0;    // seconds since the ring last moved by itself
  bool actWaiting = false;  // an act asked for while the finger still moves: done when it is there
  int sweep = 0;            // one switch's steering: the finger's way across, −1 or +1 (0 before the first)
  bool switchOn = false;    // one-switch play was in force last frame
  std::vector<Behaviour*> scratch;
  std::vector<Graphic*> graphics;
};
State& s() { return service<State>(); }

float shortSide() { return static_cast<float>(std::max(1, std::min(Screen::width(), Screen::height()))); }

bool onScreen(glm::vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(Screen::width()) && p.y < static_cast<float>(Screen::height());
}

bool within(const SceneObject* o, const SceneObject* root) {
  for (; o; o = o->parent()) {
    if (o == root) return true;
  }
  return false;
}

// Whether a picture that catches the pointer is drawn over the thing at its
// centre (a layer over a page, the result screen over a field): a playable
// thing under it is out of reach until it goes. A thing on a canvas is
// covered only by what is drawn after its own pictures; a thing of the world
// by any picture of a canvas.
bool coveredByPicture(const SceneObject& o, glm::vec2 centre, std::vector<Graphic*>& scratch) {
  bool passed = o.get<RectTransform>() == nullptr;  // a thing of the world lies under every canvas
  bool covered = false;
  for (Canvas* canvas : Canvas::inDrawOrder()) {
    scratch.clear();
    canvas->graphicsInOrder(scratch);
    for (Graphic* g : scratch) {
      if (within(&g->object(), &o)) {
        passed = true;
        covered = false;  // its own picture, drawn over what came before
      } else if (passed && g->raycastTarget && g->hit(centre)) {
        covered = true;
      }
    }
  }
  return covered;
}

// Everything the ring may rest on now: the targets of a group while
// carrying, else the Buttons and the playable things a tap would reach.
std::vector<Candidate> gather(bool targets, const std::string& group) {
  State& st = s();
  std::vector<Candidate> out;
  world().collectActive(st.scratch);
  for (Behaviour* b : st.scratch) {
    if (!b->isActiveAndEnabled()) continue;
    auto* f = dynamic_cast<Focusable*>(b);
    SceneObject& o = b->object();
    if (f) {
      if (!f->reachable || (f->action == Focusable::Action::Target) != targets) continue;
      if (targets && f->group != group) continue;
      if (Input::modal()) continue;  // a full-screen ad is up: only its controls
    } else if (auto* button = dynamic_cast<Button*>(b)) {
      if (targets || !button->interactable() || o.get<Focusable>()) continue;
    } else {
      continue;
    }
    const std::optional<Rect> r = screenRectOf(o);
    if (!r) continue;
    const glm::vec2 c = r->center();
    if (!onScreen(c)) continue;
    if (!targets) {
      // A tap at its centre must reach it: a control drawn over it hides it.
      SceneObject* h = EventSystem::handlerAt(c);
      if (f ? (h && !within(h, &o) && !within(&o, h)) : h != &o) continue;
      if (f && coveredByPicture(o, c, st.graphics)) continue;
    }
    out.push_back({&o, f, c});
  }
  // A panel over the whole screen that any tap puts away (an opening help)
  // comes before the things under it: they wait until it has gone.
  const float screenArea = static_cast<float>(Screen::width()) * static_cast<float>(Screen::height());
  const auto covers = [screenArea](const Candidate& c) {
    const std::optional<Rect> r = screenRectOf(*c.object);
    return c.focusable && r && r->width * r->height >= 0.9f * screenArea;
  };
  if (!targets && std::any_of(out.begin(), out.end(), covers)) {
    std::erase_if(out, [&](const Candidate& c) { return c.focusable && !covers(c); });
  }
  // Reading order: rows from the top, each from the left.
  const float row = kRowHeight * shortSide();
  std::stable_sort(out.begin(), out.end(), [row](const Candidate& a, const Candidate& b) {
    const auto ra = std::lround(-a.centre.y / row), rb = std::lround(-b.centre.y / row);
    return ra != rb ? ra < rb : a.centre.x < b.centre.x;
  });
  return out;
}

const Candidate* find(const std::vector<Candidate>& list, const SceneObject* o) {
  for (const Candidate& c : list) {
    if (c.object == o) return &c;
  }
  return nullptr;
}

const Candidate* nearest(const std::vector<Candidate>& list, glm::vec2 p, bool playableFirst) {
  const Candidate* best = nullptr;
  float bestD = 0;
  for (int pass = playableFirst ? 0 : 1; pass < 2 && !best; ++pass) {
    for (const Candidate& c : list) {
      if (pass == 0 && !c.focusable) continue;
      const float d = glm::length(c.centre - p);
      if (!best || d < bestD) {
        best = &c;
        bestD = d;
      }
    }
  }
  return best;
}

// The nearest thing in a direction: distance along it, with sideways
// distance counting double; a thing within 45 degrees of the direction comes
// before one further off, and nothing more than 65 degrees off counts (Up on
// the topmost tool does not cross the screen to a corner's button).
const Candidate* inDirection(const std::vector<Candidate>& list, const Candidate& from, glm::vec2 dir) {
  const Candidate* best = nullptr;
  float bestScore = 0;
  bool bestInCone = false;
  for (const Candidate& c : list) {
    if (c.object == from.object) continue;
    const glm::vec2 v = c.centre - from.centre;
    const float along = glm::dot(v, dir);
    const float across = std::abs(v.x * dir.y - v.y * dir.x);
    if (along <= 1.0f || across > 2.14f * along) continue;  // tan 65°
    const bool inCone = across <= along;
    const float score = along + 2.0f * across;
    if (!best || inCone > bestInCone || (inCone == bestInCone && score < bestScore)) {
      best = &c;
      bestScore = score;
      bestInCone = inCone;
    }
  }
  return best;
}

void setFocus(const Candidate* c, bool standIn = false) {
  State& st = s();
  SceneObject* o = c ? c->object : nullptr;
  if (st.focus.get() != o) invalidate();
  st.focus = o;
  st.standIn = standIn;
  if (c && !standIn) {
    st.lastCentre = c->centre;
    st.lastWasPlayable = c->focusable != nullptr;
  }
}

void play(Input::EventKind kind, glm::vec2 p, SceneObject* on = nullptr) { s().steps.push_back({kind, p, on}); }

// The finger's moves, a frame each, from where it is to a point.
void strokeTo(glm::vec2 to) {
  State& st = s();
  const glm::vec2 from = st.finger;
  for (int i = 1; i <= kStrokeFrames; ++i) {
    play(Input::EventKind::Move, from + (to - from) * (static_cast<float>(i) / kStrokeFrames));
  }
  st.finger = to;
}

void press(const Candidate& c) {
  State& st = s();
  play(Input::EventKind::Down, c.centre, c.object);
  st.finger = c.centre;
  st.fingerDown = true;
}

void release(Input::EventKind kind = Input::EventKind::Up) {
  State& st = s();
  play(kind, st.finger);
  st.fingerDown = false;
  st.mode = Mode::Browse;
  st.held = nullptr;
}

// The act on what the ring rests on, in the browsing mode.
void act(const Candidate& c, bool bySwitch) {
  State& st = s();
  Focusable* f = c.focusable;
  if (f && f->onAct) {
    f->onAct();
    return;
  }
  const Focusable::Action action = f ? f->action : Focusable::Action::Tap;
  switch (action) {
    case Focusable::Action::Tap:
    case Focusable::Action::Target:
      press(c);
      release();
      break;
    case Focusable::Action::Steer:
      // One switch has no arrows: the finger sweeps from side to side by
      // itself, and the next press lifts it where it is.
      press(c);
      st.mode = Mode::Steering;
      st.held = c.object;
      if (bySwitch && st.sweep == 0) st.sweep = 1;
      break;
    case Focusable::Action::Hold:
      press(c);
      st.mode = Mode::Holding;
      st.held = c.object;
      st.holdFrames = bySwitch ? kSwitchHoldFrames : -1;
      break;
    case Focusable::Action::Swipe:
      press(c);
      strokeTo(c.centre + f->stroke * shortSide());
      release();
      break;
    case Focusable::Action::Drag: {
      press(c);
      const std::vector<Candidate> targets = gather(true, f->group);
      if (targets.empty()) {
        release();
        break;
      }
      st.mode = Mode::Carrying;
      st.held = c.object;
      st.group = f->group;
      st.pickedAt = c.centre;
      const Candidate* t = nearest(targets, c.centre, false);
      setFocus(t);
      strokeTo(t->centre);
      break;
    }
  }
}

bool anyHeld(const std::set<std::string, std::less<>>& keys, const std::set<std::string>& kept) {
  for (const std::string& k : keys) {
    if (!kept.count(k) && Input::rawKey(k)) return true;
  }
  return false;
}

// Whether a screen for grown-ups is shown (an active ForGrownUps on a
// canvas). The grown-ups' controls on other screens (an active ForGrownUps
// elsewhere) are handed to Input as the places where a touch stays a touch.
bool forGrownUps() {
  State& st = s();
  world().collectActive(st.scratch);
  bool screen = false;
  std::vector<Input::Area> controls;
  for (Behaviour* b : st.scratch) {
    if (!dynamic_cast<ForGrownUps*>(b) || !b->isActiveAndEnabled()) continue;
    if (b->object().get<Canvas>()) {
      screen = true;
    } else if (const std::optional<Rect> r = screenRectOf(b->object())) {
      controls.push_back({r->min(), r->max()});
    }
  }
  Input::setSwitchPassAreas(std::move(controls));
  return screen;
}

bool pressed(std::string_view key, const std::set<std::string>& kept) {
  return !kept.count(std::string(key)) && Input::rawKeyDown(key);
}

}  // namespace

bool FocusNavigator::shown() { return s().shown; }
SceneObject* FocusNavigator::focused() { return s().focus.get(); }
bool FocusNavigator::oneSwitch() { return Prefs::getInt(kSwitchPref, 0) == 1; }

float FocusNavigator::timedPace() { return oneSwitch() ? 0.5f : 1.0f; }

float FocusNavigator::switchInterval() {
  const int ms = Prefs::getInt(kSwitchIntervalPref, kSwitchIntervalDefault);
  return static_cast<float>(std::clamp(ms, kSwitchIntervalMin, kSwitchIntervalMax)) / 1000.0f;
}

void FocusNavigator::process() {
  State& st = s();
  // The touches of an act, one step a frame.
  if (!st.steps.empty()) {
    State::Step step = st.steps.front();
    st.steps.pop_front();
    if (SceneObject* on = step.on.get()) {
      if (const std::optional<Rect> r = screenRectOf(*on); r && r->center() != step.at) {
        // A tap lets go where it pressed; a stroke still goes where it was going.
        step.at = r->center();
        if (!st.steps.empty() && st.steps.front().kind == Input::EventKind::Up) st.steps.front().at = step.at;
      }
    }
    Input::playTouch(step.kind, kFinger, step.at);
  }

  // One-switch play stands aside on a screen for grown-ups.
  const bool oneSwitch = FocusNavigator::oneSwitch() && !forGrownUps();
  if (st.switchOn && !oneSwitch) {
    // Out of one-switch play: the ring it kept shown goes until a key asks for it.
    if (st.shown) invalidate();
    st.shown = false;
    if (st.fingerDown) release(Input::EventKind::Cancel);
    st.actWaiting = false;
  }
  st.switchOn = oneSwitch;
  Input::setTouchesAsSwitch(oneSwitch);
  Input::takeKeys({});
  if (EventSystem::focus()) return;  // typing into a field: every key is the field's

  // The held piece gone (its scene left, the game took it away): the finger lets go.
  if (st.mode != Mode::Browse && !st.held) {
    if (st.fingerDown) release(Input::EventKind::Cancel);
    st.mode = Mode::Browse;
  }

  // Nothing to do until a key of the ring's is used (the usual case, and a cheap one).
  bool anyKey = false;
  for (const auto* set : {&kActKeys, &kMoveKeys}) {
    for (const std::string& k : *set) anyKey = anyKey || Input::rawKey(k) || Input::rawKeyUp(k);
  }
  if (!oneSwitch && !st.shown && !anyKey && st.mode == Mode::Browse && st.steps.empty()) return;

  // The keys the scene's game reads itself.
  std::set<std::string> kept;
  if (!oneSwitch) {
    world().collectActive(st.scratch);
    for (Behaviour* b : st.scratch) {
      if (auto* k = dynamic_cast<KeysForGame*>(b); k && k->isActiveAndEnabled()) kept.insert(k->keys.begin(), k->keys.end());
    }
  }
  // Return clicks a scene's selected control itself (the event system), while the ring is not elsewhere.
  SceneObject* selected = EventSystem::selected();
  if (!oneSwitch && selected && (!st.shown || st.focus.get() == selected)) kept.insert("Return");

  if (!oneSwitch && Input::deviceTouchBegan()) {
    // A finger or the mouse: the ring goes, and what it held is let go.
    if (st.shown) invalidate();
    st.shown = false;
    if (st.fingerDown) release(Input::EventKind::Cancel);
    st.steps.clear();
    st.actWaiting = false;
    return;
  }
  bool used = false, held = false;
  for (const auto* set : {&kActKeys, &kMoveKeys}) {
    for (const std::string& k : *set) {
      used = used || pressed(k, kept);
      held = held || (!kept.count(k) && Input::rawKey(k));
    }
  }
  if (!oneSwitch && !st.shown && !used && !held) return;

  const bool carrying = st.mode == Mode::Carrying;
  std::vector<Candidate> list = gather(carrying, st.group);
  if (list.empty() && st.mode == Mode::Browse) return;  // nothing to reach: the keys stay the game's

  // The keys the ring uses are its own from here on.
  if (oneSwitch) {
    Input::takeKeys(kNeverTaken, true);
  } else {
    std::set<std::string, std::less<>> taken;
    for (const auto* set : {&kActKeys, &kMoveKeys}) {
      for (const std::string& k : *set) {
        if (!kept.count(k)) taken.insert(k);
      }
    }
    Input::takeKeys(std::move(taken));
  }

  bool actNow = false, bySwitch = false, justShown = false;
  if (oneSwitch) {
    if (!st.shown) {
      st.switchClock = 0;
      st.shown = true;
      invalidate();
    }
    bool keyAct = false;
    if (Input::anyRawKeyDown()) {
      keyAct = true;
      for (const std::string& k : kNeverTaken) {
        if (Input::rawKeyDown(k)) keyAct = false;
      }
    }
    actNow = keyAct || Input::deviceTouchBegan();
    bySwitch = true;
  } else if (!st.shown) {
    // The first key shows the ring where it will act, and does nothing else.
    st.shown = true;
    justShown = true;
    invalidate();
  } else if (used) {
    for (const std::string& k : kActKeys) actNow = actNow || pressed(k, kept);
  }

  // A newly selected control takes the ring.
  if (selected != st.lastSelected.get()) {
    st.lastSelected = selected;
    if (const Candidate* c = find(list, selected); c && !carrying) setFocus(c);
  }
  // Resting on nothing (the thing went, a new scene), or standing in for a
  // playable thing: the nearest playable thing, else the nearest control.
  const Candidate* current = find(list, st.focus.get());
  if (!current || (st.standIn && !current->focusable)) {
    const Candidate* was = current;
    if (st.lastCentre.x >= 0) {
      current = nearest(list, st.lastCentre, st.lastWasPlayable);
    } else {
      current = list.empty() ? nullptr : &list.front();
      for (const Candidate& c : list) {
        if (c.focusable) {
          current = &c;
          break;
        }
      }
    }
    const bool standIn = !current || !current->focusable;
    if (current != was) setFocus(current, standIn);
    st.standIn = standIn;
    if (!current) return;
    if (carrying && current != was) strokeTo(current->centre);
  }

  // Moving the ring.
  const Candidate* next = nullptr;
  const auto at = static_cast<size_t>(current - list.data());
  if (oneSwitch) {
    st.switchClock += Time::unscaledDelta();
    if (actNow) st.switchClock = 0;
    if (st.switchClock >= switchInterval() && st.steps.empty() && st.mode != Mode::Holding && st.mode != Mode::Steering) {
      st.switchClock = 0;
      next = &list[(at + 1) % list.size()];
    }
  } else if (st.mode != Mode::Steering && !justShown) {
    const bool back = Input::rawKey("Left Shift") || Input::rawKey("Right Shift");
    if (pressed("Tab", kept)) next = &list[(at + (back ? list.size() - 1 : 1)) % list.size()];
    if (pressed("Pad Previous", kept)) next = &list[(at + list.size() - 1) % list.size()];
    const std::pair<const char*, glm::vec2> dirs[] = {{"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}}};
    for (const auto& [key, dir] : dirs) {
      if (pressed(key, kept)) {
        if (const Candidate* c = inDirection(list, *current, dir)) next = c;
      }
    }
  }
  if (next && next != current) {
    setFocus(next);
    current = next;
    if (carrying) strokeTo(current->centre);
  }

  // Steering: held arrows move the finger.
  if (st.mode == Mode::Steering) {
    glm::vec2 dir{0};
    if (!kept.count("Left") && Input::rawKey("Left")) dir.x -= 1;
    if (!kept.count("Right") && Input::rawKey("Right")) dir.x += 1;
    if (!kept.count("Up") && Input::rawKey("Up")) dir.y += 1;
    if (!kept.count("Down") && Input::rawKey("Down")) dir.y -= 1;
    if (oneSwitch) {
      const float margin = 0.05f * static_cast<float>(Screen::width());
      if (st.finger.x <= margin) st.sweep = 1;
      if (st.finger.x >= static_cast<float>(Screen::width()) - margin) st.sweep = -1;
      dir = {static_cast<float>(st.sweep), 0.0f};
    }
    const Focusable* f = st.held ? st.held->get<Focusable>() : nullptr;
    if (dir != glm::vec2(0) && f && st.steps.empty() && !actNow && !st.actWaiting) {
      glm::vec2 p = st.finger + dir * f->steerSpeed * shortSide() * Time::unscaledDelta();
      p = glm::clamp(p, glm::vec2(0), glm::vec2(Screen::width() - 1, Screen::height() - 1));
      play(Input::EventKind::Move, p);
      st.finger = p;
      invalidate();
    }
  }

  // Holding: let go with the key, or when a switch's hold is over.
  if (st.mode == Mode::Holding) {
    if (st.holdFrames > 0 ? --st.holdFrames == 0 : !anyHeld(kActKeys, kept)) release();
    return;
  }

  if (actNow && !st.steps.empty() && st.mode != Mode::Browse) st.actWaiting = true;
  if (st.actWaiting && st.steps.empty()) {
    st.actWaiting = false;
    actNow = true;
  }
  if (!actNow || !st.steps.empty()) return;
  switch (st.mode) {
    case Mode::Browse: act(*current, bySwitch); break;
    case Mode::Carrying:
      // Put down on the target the ring rests on; the ring goes back to where the piece came from.
      release();
      st.lastCentre = st.pickedAt;
      st.lastWasPlayable = true;
      st.focus = nullptr;
      break;
    case Mode::Steering: release(); break;
    case Mode::Holding: break;
  }
}

void FocusNavigator::draw(Renderer& renderer) {
  State& st = s();
  if (!st.shown) return;
  std::vector<ColoredVertex> vertices;
  std::vector<int> indices;
  auto box = [&](glm::vec2 lo, glm::vec2 hi, glm::vec4 colour) {
    const int base = static_cast<int>(vertices.size());
    for (glm::vec2 p : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) vertices.push_back({p, colour});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
  };
  // A frame of four bars round a rectangle.
  auto ring = [&](glm::vec2 lo, glm::vec2 hi, float w, glm::vec4 colour) {
    box({lo.x - w, lo.y - w}, {hi.x + w, lo.y}, colour);
    box({lo.x - w, hi.y}, {hi.x + w, hi.y + w}, colour);
    box({lo.x - w, lo.y}, {lo.x, hi.y}, colour);
    box({hi.x, lo.y}, {hi.x + w, hi.y}, colour);
  };
  const float unit = shortSide();
  const float w = std::max(4.0f, kRingWidth * unit);
  const float gap = kRingGap * unit;
  // Dark outside, bright inside: seen on light and dark pictures alike.
  const glm::vec4 dark{0.1f, 0.1f, 0.25f, 1.0f}, bright{1.0f, 0.85f, 0.1f, 1.0f};
  if (SceneObject* o = st.focus.get()) {
    if (const std::optional<Rect> r = screenRectOf(*o)) {
      // Kept inside the screen, so a thing at its edge still shows its whole ring.
      const glm::vec2 edge(w * 1.8f), screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
      const glm::vec2 lo = glm::max(r->min() - gap, edge), hi = glm::min(r->max() + gap, screen - edge);
      ring(lo - w * 0.4f, hi + w * 0.4f, w * 1.4f, dark);
      ring(lo, hi, w, bright);
    }
  }
  if (st.fingerDown && (st.mode == Mode::Carrying || st.mode == Mode::Steering)) {
    const glm::vec2 half(w * 1.5f);
    box(st.finger - half - w * 0.5f, st.finger + half + w * 0.5f, dark);
    box(st.finger - half, st.finger + half, bright);
  }
  if (!vertices.empty()) renderer.drawColoredTriangles(vertices, indices);
}

}  // namespace engine
