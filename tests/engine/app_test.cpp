// The app's services made fresh for each app, and the world's hooks.

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/raise_channel.h"
#include "support/test_app.h"

using namespace engine;
using testing_support::TestApp;

namespace {

struct Stepper : Behaviour {
  // Must be set before the first fixed step, since fixedUpdate writes through it unchecked.
  std::vector<std::string>* log = nullptr;
  void fixedUpdate() override { log->push_back("fixedUpdate"); }
};

// A service of the test's own: it is made fresh like the engine's.
struct Counter {
  // Zero tells a new instance from a used one: the test leaves 5 before the first app and 7 inside
  // it, and expects 0 after each start.
  int n = 0;
};

// An ads provider that is not the engine's default one.
struct LoudAds : ads::Sdk {
  // Held by value, so the getter can hand out a reference that lives as long as the provider.
  ads::RequestConfiguration config;
  void setRequestConfiguration(const ads::RequestConfiguration& c) override { config = c; }
  const ads::RequestConfiguration& requestConfiguration() const override { return config; }
  void initialize(std::function<void()>) override {}
  void loadInterstitial(const std::string&, const ads::AdRequest&, ads::LoadCallback) override {}
};

}  // namespace

TEST(AppTest, ANewAppStartsWithEveryServiceFresh) {
  service<Counter>().n = 5;
  {
    // The inner scope ends this app before the next is made, so whatever is found later has
    // outlived its app.
    TestApp t;
    EXPECT_EQ(service<Counter>().n, 0);
    service<Counter>().n = 7;
    t.loadBuilt("Dirty", [](Scene& s) {
      auto& keeper = s.create("Keeper");
      // Kept objects survive scene loads, so an ordinary load would not remove this one; it takes
      // a fresh world.
      keepAcrossScenes(keeper);
      s.create("Player").add<AudioSource>();
    });
    t.find("/Player")->get<AudioSource>()->playOneShot(Resources::clip("sounds/3_notes/1"));
    t.frames(3);
    Time::setScale(0.5f);
    // The finger is never lifted, so the touch is still held when the app goes away.
    Input::touchDown(0, {10, 10});
    t.frames();
    // Ten seconds long, so it is still running at the end of the scope.
    tweens().start("slide", 0.0f, 1.0f, 10.0f, Ease::Linear, [](float) {});
    platform().openUrl("https://example.org");
    platform().quit();
    ads::setSdk(std::make_unique<LoudAds>());
    Screen::set(300, 200);
    // Makes sure there is something to lose; otherwise an empty log in the next app would prove
    // nothing.
    ASSERT_FALSE(playLog().empty());
    ASSERT_TRUE(quitRequested());
  }
  TestApp fresh;
  EXPECT_EQ(service<Counter>().n, 0);
  EXPECT_EQ(Time::frameCount(), 0u);
  EXPECT_EQ(Time::time(), 0.0);
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  EXPECT_TRUE(Input::allTouches().empty());
  EXPECT_EQ(tweens().count(), 0u);
  EXPECT_EQ(sequences().count(), 0u);
  EXPECT_TRUE(openedLinks().empty());
  EXPECT_FALSE(quitRequested());
  EXPECT_TRUE(playLog().empty());
  // The cast gives null unless the provider is a LoudAds, so null means the one set above did not
  // carry over.
  EXPECT_EQ(dynamic_cast<LoudAds*>(&ads::sdk()), nullptr);
  EXPECT_EQ(world().find("/Keeper"), nullptr);
  EXPECT_EQ(Screen::width(), 1280);
}

TEST(AppTest, TheProgramsOwnServicesAreInstalledOnceTheEnginesAreFresh) {
  AppOptions o;
  // Has to run after the engine's own services are reset, or the default provider would replace
  // this one.
  o.installServices = [] { ads::setSdk(std::make_unique<LoudAds>()); };
  TestApp t(o);
  EXPECT_NE(dynamic_cast<LoudAds*>(&ads::sdk()), nullptr);
}

TEST(WorldHookTest, SceneLoadsAndFixedStepsRunTheirHooksInOrder) {
  TestApp t;
  std::vector<std::string> log;
  // Makes a hook that records its label and which of the two roots exist at the moment it runs.
  // The label is captured by value because the parameter is gone by the time the hook is called;
  // the log is shared by reference.
  auto note = [&](std::string what) {
    return [&log, what] {
      const bool oldThere = world().find("/Old") != nullptr;
      const bool newThere = world().find("/New") != nullptr;
      log.push_back(what + (oldThere ? " old" : "") + (newThere ? " new" : ""));
    };
  };
  world().addHook(WorldHook::BeforeUnload, note("before"));
  world().addHook(WorldHook::Unloaded, note("unloaded"));
  // The id is kept because removeHook needs it to take away this one hook.
  const int step = world().addHook(WorldHook::FixedStep, [&] { log.push_back("step"); });
  world().addHook(WorldHook::AfterStep, [&] { log.push_back("after"); });

  t.loadBuilt("Old", [&](Scene& s) { s.create("Old").add<Stepper>().log = &log; });
  // The hooks run on the first load too. No " old" after "unloaded" shows that this hook comes
  // before the new scene is built.
  EXPECT_EQ(log, (std::vector<std::string>{"before", "unloaded"}));
  log.clear();
  // One frame of 1/50 s holds exactly one fixed step, so each entry appears once.
  t.app->frame(1.0 / 50.0);
  EXPECT_EQ(log, (std::vector<std::string>{"fixedUpdate", "step", "after"}));

  log.clear();
  world().removeHook(step);
  t.app->frame(1.0 / 50.0);
  EXPECT_EQ(log, (std::vector<std::string>{"fixedUpdate", "after"}));

  log.clear();
  t.loadBuilt("New", [](Scene& s) { s.create("New"); });
  // Before the unload the old root is still there; at "unloaded" it is gone and the new one is not
  // yet made.
  EXPECT_EQ(log, (std::vector<std::string>{"before old", "unloaded"}));
}

TEST(WorldHookTest, PicturesOfAnUnloadedSceneGoBeforeTheNextIsBuilt) {
  TestApp t;
  // A weak pointer watches the texture without keeping it alive.
  std::weak_ptr<Texture> picture;
  t.loadBuilt("WithPicture", [&](Scene& s) {
    SpritePtr sprite = Resources::sprite("animals/1/01");
    picture = sprite->texture;
    s.create("Canvas").add<Image>(sprite);
  });
  ASSERT_FALSE(picture.expired());
  bool goneWhenBuilt = false;
  // The state is read inside the builder, because a check after the load could not tell whether
  // the picture went before or after building.
  t.loadBuilt("Empty", [&](Scene&) { goneWhenBuilt = picture.expired(); });
  EXPECT_TRUE(goneWhenBuilt);
}

struct CountsUpdates : Behaviour {
  // Must point at a live counter before the first update, which doesn't check it.
  int* count = nullptr;
  void update() override { ++*count; }
};

// A scene shown before its picture is decoded would be drawn half: its
// frames run on, but the last drawn frame stays until the picture is in.
TEST(AppTest, AScenesFirstFrameWaitsForItsPicturesWhileItsFramesRunOn) {
  AppOptions o;
  // With drawing forced each frame, a drawn count that stands still can only mean the wait for the
  // picture.
  o.drawEveryFrame = true;
  TestApp t(o);
  // Holds the decode open until the test chooses to finish it.
  std::promise<Texture::Decoded> decoding;
  auto slow = std::make_shared<Texture>("slow", decoding.get_future().share());
  int updates = 0;
  t.loadBuilt("Slow", [&](Scene& s) {
    SceneObject& canvas = testing_support::canvasRoot(s);
    SceneObject& picture = canvas.createChild("Picture");
    picture.add<RectTransform>().place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    picture.add<RawImage>().setTexture(slow);
    canvas.add<CountsUpdates>().count = &updates;
  });
  const int drawn = t.app->drawnFrames();
  t.frames(3);
  EXPECT_EQ(t.app->drawnFrames(), drawn);
  EXPECT_EQ(updates, 3);
  // Finishes the decode with a small blank surface; the very next frame is drawn.
  decoding.set_value({SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32), {}});
  t.frames(1);
  EXPECT_EQ(t.app->drawnFrames(), drawn + 1);
}

TEST(PlayLogTest, AWindowKeepsOnlyTheLatestPlaysWhileHeadlessKeepsEvery) {
  Scenes::add("Player", [](Scene& s) { s.create("Player").add<AudioSource>(); });
  // Plays one sound per frame and gives play i the volume 0.5 + 0.001 × i, so an entry's volume
  // tells which play it was.
  const auto playMany = [](App& app, int count) {
    app.start("Player");
    AudioSource* player = world().find("/Player")->get<AudioSource>();
    const ClipPtr clips[2] = {Resources::clip("sounds/3_notes/1"), Resources::clip("sounds/3_notes/2")};
    for (int i = 0; i < count; ++i) {
      player->playOneShot(clips[i % 2], 0.5f + 0.001f * static_cast<float>(i));
      app.frame();
    }
  };
  {
    TestApp headless;
    playMany(*headless.app, 300);
    EXPECT_EQ(playLog().size(), 300u);
  }
  // A real window, on SDL's offscreen drivers.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Both variables must be set before the App is made, as SDL picks its drivers when it starts.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  testing_support::TempDir prefs;
  AppOptions o;
  o.headless = false;
  o.prefsDir = prefs.path;
  o.captureLog = true;
  {
    App window(o);
    playMany(window, 300);
    // With 64 of 300 kept, the oldest left is play 300 - 64 = 236 and the newest is 299.
    ASSERT_EQ(playLog().size(), 64u);
    EXPECT_FLOAT_EQ(playLog().front().volume, 0.5f + 0.001f * 236.0f);  // the latest, in order
    EXPECT_FLOAT_EQ(playLog().back().volume, 0.5f + 0.001f * 299.0f);
  }
  // The environment belongs to the whole process, so later tests would otherwise inherit these
  // drivers.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("SDL_AUDIODRIVER");
}

// A second start asks the window holding the preferences folder to come to
// the front; with no window listening (gone, or a headless run), or another
// kind of file under the channel's name, there is no one to ask.
TEST(RaiseChannelTest, ASecondStartReachesOnlyAWindowListeningInTheFolder) {
  testing_support::TempDir dir;
  EXPECT_FALSE(RaiseChannel::ask(dir.path));
  {
    RaiseChannel window;
    ASSERT_TRUE(window.listen(dir.path));
    EXPECT_FALSE(window.asked());
    EXPECT_TRUE(RaiseChannel::ask(dir.path));
    EXPECT_TRUE(RaiseChannel::ask(dir.path));
    // asked() clears what it reports, so the two requests give one yes and then a no.
    EXPECT_TRUE(window.asked());  // once for both
    EXPECT_FALSE(window.asked());
  }
  EXPECT_FALSE(RaiseChannel::ask(dir.path));  // the window is gone; its FIFO stays
  testing_support::TempDir other;
  // An ordinary file under the channel's name, with contents that show whether anyone touches it.
  std::ofstream(other.path / "raise.fifo") << "notes";
  EXPECT_FALSE(RaiseChannel::ask(other.path));
  RaiseChannel refused;
  EXPECT_FALSE(refused.listen(other.path));
  std::ifstream in(other.path / "raise.fifo");
  // Neither the ask nor the refused listen may write to, empty or replace the file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "notes");
}
