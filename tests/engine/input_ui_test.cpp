// Touch phases, the canvas scale, hit-testing and pointer events.

#include <gtest/gtest.h>

#include "support/test_app.h"

using namespace engine;
using testing_support::canvasRoot;
using testing_support::TestApp;
using testing_support::uiBox;

namespace {

// Scripts touches, keys and typed text through Input, then runs frames, since a queued event shows
// in Input's state only once a frame has taken it in. The UI tests build a scene under a canvas,
// find its objects again by path and aim touches at the middle of their screen rectangles. Phases
// are gathered per finger as a list, so an empty list means the finger is not reported, and a
// finger listed twice in one frame would fail the comparison. Events sent between two frames are
// seen together, so the number of frames run between steps is part of what each test checks.
std::vector<TouchPhase> phasesOf(int finger) {
  std::vector<TouchPhase> out;
  for (const Touch& t : Input::touches())
    if (t.fingerId == finger) out.push_back(t.phase);
  return out;
}

}  // namespace

TEST(TouchTest, PhasesFollowTheInjectedEvents) {
  TestApp t;
  t.loadBuilt("Empty", [](Scene&) {});
  Input::touchDown(0, {10, 10});
  t.frames(1);
  EXPECT_EQ(phasesOf(0), std::vector<TouchPhase>{TouchPhase::Began});
  t.frames(1);
  EXPECT_EQ(phasesOf(0), std::vector<TouchPhase>{TouchPhase::Stationary});
  Input::touchMove(0, {20, 15});
  Input::touchMove(0, {30, 20});
  t.frames(1);
  // Stops the test on failure, because the next lines index the first touch.
  ASSERT_EQ(phasesOf(0), std::vector<TouchPhase>{TouchPhase::Moved});
  EXPECT_EQ(Input::touches()[0].position, glm::vec2(30, 20));
  // Two moves within a frame merge into one: the last position counts and the delta spans both,
  // (30, 20) - (10, 10) = (20, 10).
  EXPECT_EQ(Input::touches()[0].deltaPosition, glm::vec2(20, 10));
  Input::touchUp(0, {30, 20});
  t.frames(1);
  EXPECT_EQ(phasesOf(0), std::vector<TouchPhase>{TouchPhase::Ended});
  t.frames(1);
  // Ended is shown for one frame only, then the touch leaves the list.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(TouchTest, ATapWithinOneFrameStillBeginsAndEndsOnSeparateFrames) {
  TestApp t;
  t.loadBuilt("Empty", [](Scene&) {});
  Input::touchDown(3, {5, 5});
  Input::touchUp(3, {5, 5});
  // Queued behind finger 3's lift, which has to wait a frame, this press waits too: finger 4
  // begins on frame 2, as finger 3 ends, and is cancelled on frame 3.
  Input::touchDown(4, {6, 6});
  Input::touchCancel(4, {7, 7});
  t.frames(1);
  EXPECT_EQ(phasesOf(3), std::vector<TouchPhase>{TouchPhase::Began});
  t.frames(1);
  EXPECT_EQ(phasesOf(3), std::vector<TouchPhase>{TouchPhase::Ended});
  EXPECT_EQ(phasesOf(4), std::vector<TouchPhase>{TouchPhase::Began});
  t.frames(1);
  EXPECT_EQ(phasesOf(4), std::vector<TouchPhase>{TouchPhase::Cancelled});
}

TEST(TouchTest, Fire1IsReleasedByTheMouseAnyLiftedFingerOrTheSpaceKeyButNotACancel) {
  TestApp t;
  t.loadBuilt("Empty", [](Scene&) {});
  struct Step {
    std::function<void()> press, release;
    // Whether letting go should report buttonUp; the button itself must stop being held either
    // way.
    bool released;
  };
  const std::vector<Step> steps = {
      {[] {
         Input::touchDown(0, {10, 10});
       },
       [] {
         Input::touchUp(0, {10, 10});
       },
       true},
      {[] {
         Input::touchDown(2, {10, 10});
       },
       [] {
         Input::touchUp(2, {10, 10});
       },
       true},
      {[] { Input::keyPress("Space"); }, [] { Input::keyRelease("Space"); }, true},
      {[] {
         Input::touchDown(1, {10, 10});
       },
       [] {
         Input::touchCancel(1, {10, 10});
       },
       false},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].press();
    t.frames(1);
    EXPECT_TRUE(Input::buttonDown("Fire1")) << i;
    EXPECT_FALSE(Input::buttonUp("Fire1")) << i;
    // A second frame tells a held button from the frame of its press.
    t.frames(1);
    EXPECT_TRUE(Input::button("Fire1")) << i;
    steps[i].release();
    t.frames(1);
    EXPECT_EQ(Input::buttonUp("Fire1"), steps[i].released) << i;
    EXPECT_FALSE(Input::button("Fire1")) << i;
    // buttonUp lasts a single frame. Running it out also starts the next step with Fire1 at rest.
    t.frames(1);
    EXPECT_FALSE(Input::buttonUp("Fire1")) << i;
  }
}

TEST(TouchTest, FingerZeroDrivesThePointerAndFire1) {
  TestApp t;
  t.loadBuilt("Empty", [](Scene&) {});
  Input::touchDown(0, {100, 200});
  t.frames(1);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::button("Fire1"));
  EXPECT_EQ(Input::pointerPosition(), glm::vec2(100, 200));
  t.frames(1);
  // pointerDown marks only the frame of the press, while pointerHeld goes on until the finger
  // lifts.
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  Input::touchUp(0, {100, 200});
  t.frames(1);
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
  // Both keys stay down in the same frame, so each axis must read its own key without disturbing
  // the other.
  Input::keyPress("Left");
  Input::keyPress("W");
  t.frames(1);
  EXPECT_FLOAT_EQ(Input::axis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(Input::axis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::keyDown("Left"));
}

// The expected scale is the smaller of width and height over the reference's, so nothing is cut
// off. 1024x768 gives min(0.533, 0.711) = 0.533, and the spare height becomes extra canvas units:
// 1920 by 1440.
TEST(CanvasTest, TheWholeReferenceLayoutFitsEveryScreenShapeTurnedWhenUpright) {
  struct Case {
    int w, h;
    float scale;
  };
  // Upright the reference turns (1080 across), so a phone turned keeps its
  // scale: 2400x1080 and 1080x2400, 1024x768 and 768x1024 scale alike.
  for (const Case& c : {Case{1920, 1080, 1.0f}, Case{1280, 720, 2.0f / 3.0f}, Case{1024, 768, 1024.0f / 1920.0f},
                        Case{2732, 2048, 2732.0f / 1920.0f}, Case{2400, 1080, 1.0f}, Case{1280, 420, 420.0f / 1080.0f},
                        Case{1080, 1920, 1.0f}, Case{1080, 2400, 1.0f}, Case{768, 1024, 1024.0f / 1920.0f},
                        Case{1170, 2532, 1170.0f / 1080.0f}, Case{1080, 1080, 1080.0f / 1920.0f}}) {
    engine::AppOptions o;
    o.width = c.w;
    o.height = c.h;
    // A new app for each shape, so the canvas gets its size at the start rather than by a resize.
    TestApp t(o);
    t.loadBuilt("Canvas", [](Scene& s) { canvasRoot(s); });
    auto* canvas = t.find("/Canvas")->get<Canvas>();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4) << c.w << "x" << c.h;
    // The canvas covers the screen exactly, in canvas units.
    const Rect r = t.find("/Canvas")->get<RectTransform>()->screenRect();
    EXPECT_NEAR(r.width, static_cast<float>(c.w), 0.5f);
    EXPECT_NEAR(r.height, static_cast<float>(c.h), 0.5f);
    // and in canvas units it holds the whole reference rectangle, turned with the screen.
    const glm::vec2 units = t.find("/Canvas")->get<RectTransform>()->size();
    // A square screen counts as level: 1080x1080 scales by 0.5625 and holds 1920 by 1920 units,
    // enough for either orientation. The small margin below absorbs float rounding.
    const bool tall = c.h > c.w;
    EXPECT_GE(units.x, (tall ? 1080.0f : 1920.0f) - 0.01f) << c.w << "x" << c.h;
    EXPECT_GE(units.y, (tall ? 1920.0f : 1080.0f) - 0.01f) << c.w << "x" << c.h;
  }
}

TEST(CanvasTest, AnchoredObjectsKeepTheirPlaceAfterAResize) {
  TestApp t;
  t.loadBuilt("Anchors", [](Scene& s) {
    SceneObject& c = canvasRoot(s);
    SceneObject& corner = c.createChild("Corner");
    // Hangs the box by its upper right corner, 10 canvas units in from the canvas's own.
    corner.add<RectTransform>().place({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
  });
  auto* corner = t.find("/Canvas/Corner")->get<RectTransform>();
  // The default screen is 1280x720, and 720 / 1080 = 2/3, so the right edge falls at 1280 - 6.67 =
  // 1273.33.
  const float s = 2.0f / 3.0f;
  EXPECT_NEAR(corner->screenRect().max().x, 1280 - 10 * s, 0.01);
  t.app->resize(1024, 768);
  // Read again after the resize: 1024 / 1920 = 0.533, which puts the corner at about (1018.67,
  // 762.67).
  const float s2 = t.find("/Canvas")->get<Canvas>()->scaleFactor();
  EXPECT_NEAR(corner->screenRect().max().x, 1024 - 10 * s2, 0.01);
  EXPECT_NEAR(corner->screenRect().max().y, 768 - 10 * s2, 0.01);
  // The offset is kept in canvas units, so a resize moves the box on screen without rewriting it.
  EXPECT_NEAR(corner->anchoredPosition().x, -10, 1e-3);
}

TEST(EventSystemTest, TheTopmostControlGetsThePressAndTheClick) {
  TestApp t;
  std::vector<std::string> events;
  t.loadBuilt("Overlap", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    SceneObject& below = uiBox(c, "Below", {0, 0}, {400, 400});
    below.add<Button>().addOnClick([&] { events.push_back("below"); });
    SceneObject& above = uiBox(c, "Above", {100, 0}, {400, 400});
    above.add<Button>().addOnClick([&] { events.push_back("above"); });
    // A picture on top that is not a raycast target lets the pointer through.
    SceneObject& decoration = uiBox(c, "Decoration", {0, 0}, {800, 800});
    decoration.get<Image>()->raycastTarget = false;
    // A label inside a button sends its hits to the button.
    SceneObject& labelled = uiBox(c, "Labelled", {-500, 0}, {200, 200});
    labelled.add<Button>().addOnClick([&] { events.push_back("labelled"); });
    uiBox(labelled, "Label", {0, 0}, {100, 100});
  });
  auto centre = [&](const std::string& p) { return t.find(p)->get<RectTransform>()->screenRect().center(); };
  const glm::vec2 overlap = (centre("/Canvas/Below") + centre("/Canvas/Above")) / 2.0f;
  t.tap(overlap);
  // 100 pixels are 150 canvas units at scale 2/3. That is still inside Below, whose left edge is
  // 200 units from its centre, but clear of Above, which starts 100 units left of that centre.
  t.tap(centre("/Canvas/Below") - glm::vec2(100, 0));
  t.tap(centre("/Canvas/Labelled/Label"));
  EXPECT_EQ(events, (std::vector<std::string>{"above", "below", "labelled"}));
  // The raycast must agree with the tap: Decoration covers this point too but is passed over.
  EXPECT_EQ(EventSystem::raycast(overlap), t.find("/Canvas/Above"));
  EXPECT_TRUE(EventSystem::isPointerOverUI(overlap));
  EXPECT_FALSE(EventSystem::isPointerOverUI({1279, 719}));
  // Over a control: a button, or a picture inside one; not a bare picture.
  EXPECT_TRUE(EventSystem::isPointerOverControl(centre("/Canvas/Labelled/Label")));
  EXPECT_FALSE(EventSystem::isPointerOverControl({1279, 719}));
}

TEST(EventSystemTest, PointerDownUpAndAClickOnlyWhenReleasedOverThePressedControl) {
  TestApp t;
  std::vector<std::string> events;
  t.loadBuilt("Pointer", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    auto& pe = uiBox(c, "Pad", {0, 0}, {300, 300}).add<PointerEvents>();
    pe.onDown = [&](const PointerEvent&) { events.push_back("down"); };
    pe.onUp = [&](const PointerEvent&) { events.push_back("up"); };
    pe.onClick = [&](const PointerEvent&) { events.push_back("click"); };
  });
  const glm::vec2 pad = t.find("/Canvas/Pad")->get<RectTransform>()->screenRect().center();
  t.tap(pad);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "click"}));
  events.clear();
  t.drag(pad, {5, 5});
  // The control that took the press hears the release even when the finger has left it, but gets
  // no click.
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  events.clear();
  Input::touchDown(2, pad);
  t.frames(1);
  // A cancel over the pad itself still ends the press with an up, so a handler that tracks a held
  // finger can let go, yet it never counts as a click.
  Input::touchCancel(2, pad);
  t.frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
}

TEST(EventSystemTest, ADisabledButtonCatchesThePointerButDoesNotClick) {
  TestApp t;
  int clicks = 0;
  t.loadBuilt("Disabled", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    auto& b = uiBox(c, "B", {0, 0}, {300, 300}).add<Button>();
    b.addOnClick([&] { ++clicks; });
    b.setInteractable(false);
  });
  t.click("/Canvas/B");
  EXPECT_EQ(clicks, 0);
  // Clicking the same button again once it is enabled shows that the zero above came from the flag
  // and not from a tap that missed.
  t.find("/Canvas/B")->get<Button>()->setInteractable(true);
  t.click("/Canvas/B");
  EXPECT_EQ(clicks, 1);
}

// A button with a pressed scale and tint sinks and darkens while a finger holds
// it and comes back as it was, whether the finger lifts or the button is switched off.
TEST(EventSystemTest, APressedButtonSinksToItsPressedScaleAndComesBack) {
  TestApp t;
  t.loadBuilt("Sinking", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    SceneObject& key = uiBox(c, "Key", {0, 0}, {300, 300});
    // A resting scale other than 1 shows that the pressed scale multiplies the object's own: 1.5 x
    // 0.8 = 1.2.
    key.transform().setLocalScale(glm::vec3(1.5f));
    Button& b = key.add<Button>();
    b.pressedScale = 0.8f;
    b.pressedTint = hex(0x808080);
  });
  SceneObject* key = t.find("/Canvas/Key");
  const glm::vec2 at = key->get<RectTransform>()->screenRect().center();
  Input::touchDown(0, at);
  t.frames(1);
  EXPECT_NEAR(key->transform().localScale().x, 1.2f, 1e-5);
  EXPECT_EQ(key->get<Image>()->drawnColor(), hex(0x808080)) << "and darkens";
  Input::touchUp(0, at);
  t.frames(1);
  EXPECT_NEAR(key->transform().localScale().x, 1.5f, 1e-5);
  EXPECT_EQ(key->get<Image>()->drawnColor(), kWhite);
  Input::touchDown(0, at);
  t.frames(1);
  // Restores the scale at once, with no frame run in between and the finger still down.
  key->get<Button>()->setInteractable(false);
  EXPECT_NEAR(key->transform().localScale().x, 1.5f, 1e-5);
  // The late lift finds the button already restored and must not scale it a second time.
  Input::touchUp(0, at);
  t.frames(1);
  EXPECT_NEAR(key->transform().localScale().x, 1.5f, 1e-5);
}

TEST(InputFieldTest, TypesPrintableCharactersUpToTheLimit) {
  TestApp t;
  t.loadBuilt("Field", [](Scene& s) {
    SceneObject& c = canvasRoot(s);
    SceneObject& f = uiBox(c, "Field", {0, 0}, {600, 100});
    auto& label = f.createChild("Text").add<Text>();
    auto& field = f.add<InputField>();
    field.textComponent = &label;
    // The limit counts characters, not bytes: after the bell is dropped the field holds 5
    // characters in 6 bytes, so one more letter still fits and only the "a" of "abcdef" is kept.
    field.characterLimit = 6;
  });
  auto* field = t.find("/Canvas/Field")->get<InputField>();
  t.click("/Canvas/Field");
  EXPECT_TRUE(field->focused());
  EXPECT_TRUE(t.platform().textInput);
  Input::typeText(
      "Jo\xC3\xA3"
      "o\x07!");  // "João", a bell, "!"
  t.frames(1);
  EXPECT_EQ(field->text(),
            "Jo\xC3\xA3"
            "o!");
  Input::typeText("abcdef");
  t.frames(1);
  EXPECT_EQ(field->text(),
            "Jo\xC3\xA3"
            "o!a");
  Input::keyPress("Backspace");
  t.frames(1);
  Input::keyRelease("Backspace");
  // Release and second press are queued together, so the press is seen a frame after the release;
  // with one frame the second deletion would be missed.
  Input::keyPress("Backspace");
  t.frames(2);  // a key goes up and down again on separate frames
  EXPECT_EQ(field->text(),
            "Jo\xC3\xA3"
            "o");
  Input::keyPress("Return");
  t.frames(1);
  EXPECT_FALSE(field->focused());
  EXPECT_FALSE(t.platform().textInput);
}

TEST(TouchTest, AModalOverlayTakesTheTouchesThatBeginUnderIt) {
  TestApp t;
  t.loadBuilt("Empty", [](Scene&) {});
  // Only its address matters: it names the overlay, and the same address must be given to lift the
  // modal state.
  int owner = 0;
  Input::touchDown(1, {10, 10});  // down before the overlay: goes on as it was
  t.frames(1);
  Input::setModal(&owner, true);
  Input::touchDown(0, {50, 50});
  t.frames(1);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touches()[0].fingerId, 1);
  // The hidden touch is still tracked here, so the overlay can read the touches that touches()
  // leaves out.
  EXPECT_EQ(Input::allTouches().size(), 2u);
  EXPECT_FALSE(Input::pointerDown());
  Input::setModal(&owner, false);
  Input::touchMove(0, {60, 50});
  t.frames(1);
  EXPECT_EQ(phasesOf(0), std::vector<TouchPhase>{});  // still the overlay's, to its end
  Input::touchUp(0, {60, 50});
  // One frame shows the end of the touch and the next drops it, so the same finger can begin
  // afresh as the game's.
  t.frames(2);
  Input::touchDown(0, {70, 50});
  t.frames(1);
  EXPECT_EQ(phasesOf(0), std::vector<TouchPhase>{TouchPhase::Began});
}

TEST(EventSystemTest, ReturnClicksTheSelectedButtonWhileItIsInteractable) {
  TestApp t;
  int clicks = 0;
  t.loadBuilt("Selected", [&](Scene& s) {
    SceneObject& c = canvasRoot(s);
    uiBox(c, "Play", {0, 0}, {200, 200}).add<Button>().addOnClick([&] { ++clicks; });
  });
  SceneObject* play = t.find("/Canvas/Play");
  // Press and release each get their own frame, so every call is a new press and not a key still
  // held.
  auto pressReturn = [&] {
    Input::keyPress("Return");
    t.frames(1);
    Input::keyRelease("Return");
    t.frames(1);
  };
  pressReturn();
  EXPECT_EQ(clicks, 0);  // nothing selected
  EventSystem::setSelected(play);
  pressReturn();
  EXPECT_EQ(clicks, 1);
  play->get<Button>()->setInteractable(false);
  pressReturn();
  EXPECT_EQ(clicks, 1);
  destroy(play);
  t.frames(1);
  EXPECT_EQ(EventSystem::selected(), nullptr);
  // Nothing is selected any more, so Return must pass without reaching the destroyed button.
  pressReturn();
}
