// Object model, lifecycle order, destruction, scenes and messages.

#include <gtest/gtest.h>

#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

// Records every hook it receives into a shared journal.
struct Journal : Behaviour {
  std::vector<std::string>* log = nullptr;
  // Both fields are copied by clone(), so a copy writes to the same log under the same id as its
  // template.
  std::string id;
  void note(const std::string& what) {
    // A Journal with no log set stays silent, so its hooks may run before it is wired up.
    if (log) log->push_back(id + ":" + what);
  }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixed"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

// Sets the log after adding the component, which is early enough inside a scene builder because
// building calls no hooks. The log must outlive the scene: the tests declare it before the
// TestApp, so it is still there for hooks that run as the app goes away.
Journal& journal(SceneObject& o, std::vector<std::string>& log, std::string id) {
  auto& j = o.add<Journal>();
  j.log = &log;
  j.id = std::move(id);
  return j;
}

}  // namespace

TEST(SceneObjectTest, FindsChildrenByIndexNameAndPath) {
  TestApp t;
  t.loadBuilt("FindScene", [](Scene& s) {
    auto& canvas = s.create("Canvas");
    auto& win = canvas.createChild("WinLayer");
    win.createChild("textWin");
    win.createChild("menuExit");
  });
  SceneObject* canvas = t.find("/Canvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->child(0)->name(), "WinLayer");
  // An index past the last child gives null rather than failing.
  EXPECT_EQ(canvas->child(5), nullptr);
  EXPECT_EQ(canvas->find("WinLayer/menuExit")->path(), "/Canvas/WinLayer/menuExit");
  // The leading slash is optional when searching from the world; from an object, the path is
  // relative to its children.
  EXPECT_EQ(t.find("Canvas/WinLayer/textWin"), canvas->find("WinLayer/textWin"));
  EXPECT_EQ(canvas->find("WinLayer/nothing"), nullptr);
  EXPECT_EQ(t.find("/Nowhere"), nullptr);
}

TEST(SceneObjectTest, ReparentingKeepsTheWorldPlace) {
  TestApp t;
  t.loadBuilt("Reparent", [](Scene& s) {
    auto& a = s.create("A");
    // A is moved, doubled in size and turned, so all three must be undone for B to stay put. B at
    // (10, 10) is (-90, -40) from A; turned back by 90 degrees that is (-40, 90), and halved it
    // gives the local position (-20, 45).
    a.transform().setLocalPosition({100, 50, 0});
    a.transform().setLocalScale({2, 2, 1});
    auto& b = s.create("B");
    b.transform().setLocalPosition({10, 10, 0});
    a.transform().setLocalAngleZ(90);
  });
  SceneObject* a = t.find("/A");
  SceneObject* b = t.find("/B");
  const glm::vec3 before = b->transform().position();
  b->setParent(a);
  EXPECT_EQ(b->parent(), a);
  EXPECT_NEAR(b->transform().position().x, before.x, 1e-3);
  EXPECT_NEAR(b->transform().position().y, before.y, 1e-3);
  // The local scale has to become 0.5 to cancel A's 2.
  EXPECT_NEAR(b->transform().lossyScale().x, 1.0f, 1e-4);
  // A null parent makes B a root again, and its world place must hold on the way out as well.
  b->setParent(nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_NEAR(b->transform().position().x, before.x, 1e-3);
  EXPECT_EQ(t.find("/B"), b);
}

TEST(SceneObjectTest, OnlyATransformThatChangesAsksForDrawing) {
  TestApp t;
  t.loadBuilt("Still", [](Scene& s) { s.create("A").transform().setLocalPosition({1, 2, 3}); });
  Transform& a = t.find("/A")->transform();
  // Clears the request left by loading, so the next check sees just the setters below.
  takeInvalidation();
  a.setLocalPosition({1, 2, 3});
  // Writing back equal values must not count as a change, or a still scene would keep being
  // redrawn.
  a.setLocalRotation(a.localRotation());
  a.setLocalScale(a.localScale());
  EXPECT_FALSE(takeInvalidation());
  // One differing axis is enough.
  a.setLocalScale({1, 2, 1});
  EXPECT_TRUE(takeInvalidation());
}

TEST(LifecycleTest, HooksRunInTheDocumentedOrder) {
  std::vector<std::string> log;
  TestApp t;
  t.loadBuilt("Order", [&](Scene& s) {
    auto& a = s.create("A");
    journal(a, log, "a");
    auto& off = s.create("Off");
    off.setActive(false);
    journal(off, log, "off");
  });
  // Building calls nothing; the start of the scene wakes only active objects.
  EXPECT_EQ(log, (std::vector<std::string>{"a:awake", "a:enable"}));
  log.clear();
  t.app->frame(1.0 / 50.0);  // exactly one fixed step
  EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
  log.clear();
  // The first activation wakes the object at once, in the call itself; start is absent because it
  // waits for a frame.
  t.find("/Off")->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"off:awake", "off:enable"}));
  log.clear();
  t.find("/Off")->setActive(false);
  // Awake happens once in an object's life, so switching off and on again gives just disable and
  // enable.
  t.find("/Off")->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"off:disable", "off:enable"}));
}

TEST(LifecycleTest, SwitchingAParentReachesTheChildren) {
  std::vector<std::string> log;
  TestApp t;
  t.loadBuilt("Tree", [&](Scene& s) {
    auto& p = s.create("P");
    journal(p.createChild("C"), log, "c");
    auto& hidden = p.createChild("Hidden");
    // Switched off by its own flag, so the parent's changes never alter whether it is active: it
    // logs nothing in either direction.
    hidden.setActive(false);
    journal(hidden, log, "hidden");
  });
  log.clear();
  SceneObject* p = t.find("/P");
  p->setActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"c:disable"}));
  // The parent's switch changes the effective state but leaves the child's own flag set, which is
  // how the child knows to come back.
  EXPECT_FALSE(t.find("/P/C")->activeInHierarchy());
  EXPECT_TRUE(t.find("/P/C")->activeSelf());
  log.clear();
  p->setActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:enable"}));
}

TEST(LifecycleTest, DestroyHappensAtTheEndOfTheFrameAndRefsReadNull) {
  std::vector<std::string> log;
  TestApp t;
  t.loadBuilt("Destroy", [&](Scene& s) { journal(s.create("Doomed").createChild("Child"), log, "child"); });
  // Refs are taken to the parent and to a component on its child, to show that destroying the
  // parent clears both.
  Ref<SceneObject> doomed = t.find("/Doomed");
  Ref<Journal> child = t.find("/Doomed/Child")->get<Journal>();
  destroy(doomed.get());
  EXPECT_TRUE(doomed);  // still there until the frame ends
  t.frames(1);
  EXPECT_FALSE(doomed);
  EXPECT_FALSE(child);
  EXPECT_EQ(t.find("/Doomed"), nullptr);
  // The child gets its onDestroy although destroy() was called on the parent, and it is the last
  // hook logged.
  EXPECT_EQ(log.back(), "child:destroy");
}

TEST(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  TestApp t;
  t.loadBuilt("Delayed", [](Scene& s) { s.create("Later"); });
  Ref<SceneObject> later = t.find("/Later");
  // Half a second is 30 frames. The checks stand at 29 frames (about 0.483 s) and 31 (about 0.517
  // s), leaving out the frame where rounding could decide.
  destroy(later.get(), 0.5f);
  t.frames(29);
  EXPECT_TRUE(later);
  t.frames(2);
  EXPECT_FALSE(later);
}

TEST(LifecycleTest, ClonesCopyComponentsAndWakeThem) {
  std::vector<std::string> log;
  TestApp t;
  t.loadBuilt("Clone", [&](Scene& s) {
    auto& tpl = s.create("Template");
    tpl.transform().setLocalPosition({5, 6, 0});
    journal(tpl, log, "tpl");
    tpl.createChild("Label");
    // An inactive template never wakes, and its copy starts inactive too, which leaves time to set
    // the copy up before its hooks run.
    tpl.setActive(false);
  });
  SceneObject& copy = clone(*t.find("/Template"), nullptr);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_NE(copy.find("Label"), nullptr);
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(5, 6, 0));
  ASSERT_NE(copy.get<Journal>(), nullptr);
  // Copying the components called no hooks on either object.
  EXPECT_TRUE(log.empty());
  copy.setActive(true);
  // The id "tpl" comes from the copy, which took the field along; the template itself is still
  // asleep.
  EXPECT_EQ(log, (std::vector<std::string>{"tpl:awake", "tpl:enable"}));
}

TEST(ScenesTest, LoadTakesEffectAtTheEndOfTheFrameAndUnknownNamesChangeNothing) {
  std::vector<std::string> log;
  TestApp t;
  // Registering stores the builder under its name; nothing is built until a load.
  Scenes::add("Second", [](Scene& s) { s.create("InSecond"); });
  t.loadBuilt("First", [&](Scene& s) { journal(s.create("InFirst"), log, "first"); });
  Scenes::load("NoSuchScene");
  // An unknown name is reported and the request dropped, so the frame that follows leaves "First"
  // running.
  EXPECT_TRUE(Log::claim("no scene named NoSuchScene"));
  t.frames(1);
  EXPECT_EQ(Scenes::activeName(), "First");

  Scenes::load("Second");
  // load() just records the request. Code that runs later in the same frame still finds its own
  // scene and objects.
  EXPECT_EQ(Scenes::activeName(), "First");
  t.frames(1);
  EXPECT_EQ(Scenes::activeName(), "Second");
  EXPECT_EQ(t.find("/InFirst"), nullptr);
  EXPECT_NE(t.find("/InSecond"), nullptr);
  EXPECT_EQ(log.back(), "first:destroy");
}

TEST(ScenesTest, ALoadWaitsWhileThePlatformFetchesTheScenesResources) {
  TestApp t;
  Scenes::add("Far", [](Scene& s) { s.create("InFar"); });
  t.loadBuilt("Here", [](Scene& s) { s.create("InHere"); });
  // While the name is in this set, the platform counts as still fetching and the load is held
  // back.
  recordingPlatform()->scenesDownloading.insert("Far");
  Scenes::load("Far");
  t.frames(3);
  EXPECT_EQ(Scenes::activeName(), "Here");  // the current scene runs on meanwhile
  EXPECT_NE(t.find("/InHere"), nullptr);
  // The earlier request is still pending, so no second load() is needed: the next frame carries it
  // out.
  recordingPlatform()->scenesDownloading.clear();
  t.frames(1);
  EXPECT_EQ(Scenes::activeName(), "Far");
}

TEST(ScenesTest, KeptObjectsSurviveALoad) {
  TestApp t;
  Scenes::add("Other", [](Scene& s) { s.create("Plain"); });
  t.loadBuilt("Keeper", [](Scene& s) { s.create("Overlay"); });
  // Marked before the load takes effect, or the object would go with its scene.
  keepAcrossScenes(*t.find("/Overlay"));
  Scenes::load("Other");
  t.frames(1);
  EXPECT_NE(t.find("/Overlay"), nullptr);
  EXPECT_NE(t.find("/Plain"), nullptr);
}

TEST(MessagesTest, SendCallsTheNamedHandler) {
  struct Mole : Behaviour {
    float shownFor = 0;
    void awake() override {
      // Registered in awake, which has run by the time loadBuilt returns, so send() can reach it
      // at once.
      on("ShowMole", [this](const Message& m) { shownFor = messageFloat(m); });
    }
  };
  TestApp t;
  t.loadBuilt("Msg", [](Scene& s) { s.create("Mole").add<Mole>(); });
  SceneObject* mole = t.find("/Mole");
  // The result tells whether a handler took the message. A miss returns false and also logs an
  // error, which is claimed below.
  EXPECT_TRUE(send(*mole, "ShowMole", 2.0f));
  EXPECT_FLOAT_EQ(mole->get<Mole>()->shownFor, 2.0f);
  EXPECT_FALSE(send(*mole, "HideMole"));
  EXPECT_TRUE(Log::claim("message \"HideMole\" has no handler on \"Mole\""));
}

TEST(RandomTest, RangesAndSeeding) {
  Random::seed(7);
  const int first = Random::range(0, 1000);
  Random::seed(7);
  // The same seed must give the same first draw.
  EXPECT_EQ(Random::range(0, 1000), first);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The whole-number range leaves out its upper bound: 3, 4 or 5 here. The float range further
    // down may return its upper bound.
    const int v = Random::range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 6);
    const float f = Random::range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    sawLow |= v == 3;
    sawHigh |= v == 5;
  }
  // Each end has a chance of one in three per draw, so 2000 draws without it are as good as
  // impossible.
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range returns its lower bound.
  EXPECT_EQ(Random::range(4, 4), 4);
}

TEST(LogTest, ErrorLinesWaitUntilClaimedAndInformationNeedsNoClaim) {
  Log::info("a plain note");
  // The same line twice, to show that one claim covers every error containing the text.
  Log::error("picture broken: bad header");
  Log::error("picture broken: bad header");
  Log::error("sound missing");
  EXPECT_FALSE(Log::claim("a plain note")) << "information lines are not claimed";
  Log::clearCaptured();  // forgetting the captured lines does not forgive the errors
  EXPECT_TRUE(Log::claim("picture broken"));
  EXPECT_FALSE(Log::claim("picture broken")) << "both lines went with the first claim";
  // Takes the errors nobody claimed and empties the list, so a second call finds none.
  EXPECT_EQ(Log::takeUnclaimedErrors(), std::vector<std::string>{"sound missing"});
  EXPECT_TRUE(Log::takeUnclaimedErrors().empty());
}

TEST(SceneObjectTest, ARequiredComponentThatIsMissingIsLoggedOnceWithThePath) {
  TestApp t;
  t.loadBuilt("Require", [](Scene& s) { s.create("Canvas").createChild("Key").add<AudioSource>(); });
  SceneObject* key = t.find("/Canvas/Key");
  // A component that is there is returned without a log line.
  EXPECT_NE(key->require<AudioSource>(), nullptr);
  EXPECT_EQ(key->require<Image>(), nullptr);
  // The repeat returns null again but stays silent. The memory is kept per component type, so the
  // missing Button still gets its own line.
  EXPECT_EQ(key->require<Image>(), nullptr);
  EXPECT_EQ(key->require<Button>(), nullptr);
  EXPECT_EQ(Log::takeUnclaimedErrors(), (std::vector<std::string>{"/Canvas/Key has no Image", "/Canvas/Key has no Button"}));
}
