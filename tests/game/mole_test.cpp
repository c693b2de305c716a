// The whack-a-mole: the start delay, waves and their holes, blows and their
// popups, helmets, the win at pitch 1, blows over a button, and the helpers
// that keep music and load scenes.

#include <gtest/gtest.h>

#include <set>

#include "game/mole/game9_mole_scene.h"
#include "game/mole/wam_game_controller.h"
#include "game/mole/wam_helpers.h"
#include "game/mole/wam_mole.h"
#include "support/test_app.h"

using namespace engine;
using game::WAMGameController;
using game::WAMMole;
using testing_support::sized;
using testing_support::TestApp;

namespace {

// Boots the mole scene and drives it as a player would: tests let frames pass, pick a mole with
// liveMole, strike it with whack, then read popups and fill. Both chances default to zero, so
// helmets and quick moles enter a test only when it asks for them.
struct Mole {
  TestApp t;
  WAMGameController* game = nullptr;

  explicit Mole(float helmetChance = 0.0f, float quickChance = 0.0f, int w = 1280, int h = 720) : t(sized(w, h)) {
    Scenes::add("Game9_Mole", game::buildGame9Mole);
    t.app->start("Game9_Mole");
    game = t.find("/GameController")->get<WAMGameController>();
    // The controller exists only once the scene has started, so the chances are set here, before
    // the test runs a frame and well before the first wave.
    game->helmetChance = helmetChance;
    game->quickChance = quickChance;
  }

  // The moles in their holes, alive and not.
  std::vector<WAMMole*> moles() { return world().scene().top().getAllInChildren<WAMMole>(); }
  // Gives the first mole that can still take a blow, or nullptr between waves. A mole can be
  // destroyed as frames pass, so ask again after running some instead of keeping the pointer.
  WAMMole* liveMole() {
    for (WAMMole* m : moles())
      if (!m->dead() && !m->object().destroyPending()) return m;
    return nullptr;
  }
  // Aims 0.4 units above the object's origin by default. It takes any scene object, so an empty
  // hole can be aimed at as well as a mole.
  static glm::vec2 screenOf(const SceneObject& o, glm::vec2 offset = {0.0f, 0.4f}) {
    return glm::vec2(Camera::main()->worldToScreenPoint(o.transform().position() + glm::vec3(offset, 0.0f)));
  }
  // A tap on the mole, and the frame in which the blow lands.
  void whack(const WAMMole& m) {
    t.tap(screenOf(m.object()));
    t.frames(1);
  }
  Animator& hammer() { return *t.find("/Hammer")->get<Animator>(); }
  // Lists the texts of the popups still showing, in child order, which the tests compare with the
  // order of the blows.
  std::vector<std::string> popups() {
    std::vector<std::string> out;
    for (const auto& c : t.find("/Canvas")->children()) {
      if (c->name() == "BonusEffect" && c->activeSelf()) out.push_back(c->find("Text")->get<Text>()->text());
    }
    return out;
  }
  float fill() { return t.find("/Canvas/Progress/marcador")->get<Image>()->fillAmount(); }
  int livingMoles() {
    int n = 0;
    for (WAMMole* m : moles()) n += m->object().destroyPending() ? 0 : 1;
    return n;
  }
};

}  // namespace

TEST(MoleTest, NoMoleComesBeforeTheStartDelayThenAWaveComes) {
  Mole m;
  EXPECT_TRUE(m.t.find("/Canvas/ReadyGo") != nullptr);
  // The wave has to come within a window of three frames: nothing after 59, all five moles after
  // 62.
  m.t.frames(59);
  EXPECT_TRUE(m.moles().empty());
  m.t.frames(3);
  EXPECT_EQ(m.moles().size(), 5u);
}

TEST(MoleTest, AWaveNeverSharesAHoleAndSkipsTheHolesStillHeldWhenItBegan) {
  struct Case {
    int first, second, expected;
  };
  // The second call clears the first wave, but its holes still count as taken, so what remains is
  // the smaller of the second number and 8 minus the first. Five then five leaves 3 free holes and
  // so 3 moles; two then five leaves 6, enough for all 5; eight leaves none.
  for (const Case c : {Case{5, 5, 3}, Case{8, 8, 0}, Case{2, 5, 5}, Case{8, 1, 0}}) {
    Mole m;
    m.game->startDelay = 1000.0f;  // no waves of its own
    m.t.frames(1);
    m.game->ShowTargets(c.first);
    m.game->ShowTargets(c.second);  // in the same frame: the first wave's moles still hold their holes
    // The first wave's moles go in this frame, so the count below is of the second wave alone.
    m.t.frames(1);
    std::set<SceneObject*> holes;
    for (WAMMole* mole : m.moles()) holes.insert(mole->object().parent());
    EXPECT_EQ(m.moles().size(), static_cast<size_t>(c.expected)) << c.first << " then " << c.second;
    EXPECT_EQ(holes.size(), m.moles().size()) << "two moles in one hole";
  }
}

TEST(MoleTest, PopupsGrowThroughAWaveAndStartAgainAtTenWithTheNext) {
  Mole m;
  m.t.seconds(1.1);
  // Without helmets one blow kills, so each call to liveMole gives a different mole of the same
  // wave.
  for (int blow = 0; blow < 3; ++blow) m.whack(*m.liveMole());
  EXPECT_EQ(m.popups(), (std::vector<std::string>{"+10", "+20", "+30"}));
  // A blow fills a twentieth of the bar: 3 × 0.05 = 0.15.
  EXPECT_NEAR(m.fill(), 0.15f, 1e-5);
  EXPECT_TRUE(m.t.played("bonk"));
  m.t.seconds(3.0);  // the next wave; the popups are gone
  ASSERT_TRUE(m.popups().empty());
  m.whack(*m.liveMole());
  EXPECT_EQ(m.popups(), (std::vector<std::string>{"+10"}));
}

TEST(MoleTest, AHelmetedMoleTakesTwoBlowsEachScoringAndTheSecondBreaksTheHelmet) {
  Mole m(1.0f);
  // With a single mole in the wave, both blows are sure to meet the same one.
  m.game->maximumTargets = 1;
  m.t.seconds(1.1);
  WAMMole* mole = m.liveMole();
  ASSERT_NE(mole, nullptr);
  ASSERT_TRUE(mole->helmetObject()->activeSelf());
  EXPECT_EQ(mole->healthNow(), 2);

  m.whack(*mole);
  EXPECT_EQ(mole->healthNow(), 1);
  EXPECT_FALSE(mole->dead());
  EXPECT_EQ(mole->get<Animator>()->currentState(), "MoleHit");
  EXPECT_TRUE(mole->helmetObject()->activeSelf());
  EXPECT_TRUE(m.t.played("clang"));
  EXPECT_NEAR(m.fill(), 0.05f, 1e-5);

  // Short enough that the mole is still up and the first popup still shows when the second blow
  // lands.
  m.t.seconds(0.3);
  m.whack(*mole);
  EXPECT_TRUE(mole->dead());
  EXPECT_FALSE(mole->helmetObject()->activeSelf());
  EXPECT_NE(m.t.find("/BrokenHelmet"), nullptr);
  // The death animation is one of three, and any of them will do.
  const std::string& state = mole->get<Animator>()->currentState();
  EXPECT_TRUE(state == "MoleSmack" || state == "MoleWhack" || state == "MoleThud") << state;
  EXPECT_EQ(m.popups(), (std::vector<std::string>{"+10", "+20"}));
  EXPECT_NEAR(m.fill(), 0.10f, 1e-5);

  // Its die animation ends in RemoveTarget: the mole goes before the next wave.
  Ref<SceneObject> gone(mole->object());
  // This ends well before the next wave, which would clear the mole too, so only its own removal
  // can empty the reference. The raw mole pointer must not be used after this.
  m.t.seconds(0.8);
  EXPECT_FALSE(gone);
}

TEST(MoleTest, TwentyBlowsWinWithTheVictoryAtPitchOneAndTheWinLayerAfterTwoAndAHalfSeconds) {
  Mole m;
  m.t.seconds(1.1);
  int blows = 0;
  // Eight holes cannot hold twenty moles, so the blows spread over several waves, with ten frames
  // passing whenever no mole is up. The limit of 200 tries ends the loop if waves stop coming.
  for (int tries = 0; tries < 200 && blows < 20; ++tries) {
    if (WAMMole* mole = m.liveMole()) {
      // Nineteen blows make 0.95 of the bar, so the game must still be running before the last
      // one.
      if (blows == 19) {
        EXPECT_FALSE(m.game->stopped());
      }
      m.whack(*mole);
      ++blows;
    } else {
      m.t.frames(10);
    }
  }
  ASSERT_EQ(blows, 20);
  EXPECT_TRUE(m.game->stopped());
  EXPECT_FLOAT_EQ(m.fill(), 1.0f);
  // At least one blow must have sounded at another pitch, or a victory at pitch 1 would not show
  // that the pitch was put back.
  bool changedPitch = false;
  const PlayRecord* victory = nullptr;
  for (const PlayRecord& p : playLog()) {
    // This points into the play log, so it is read below before more frames can add to the log.
    if (p.clip == "victory") victory = &p;
    if (p.clip == "bonk" && p.pitch != 1.0f) changedPitch = true;
  }
  EXPECT_TRUE(changedPitch);
  ASSERT_NE(victory, nullptr);
  EXPECT_FLOAT_EQ(victory->pitch, 1.0f);

  const size_t moles = m.moles().size();
  // The two waits check the layer at 2.4 and 2.6 seconds, either side of the two and a half it
  // should take.
  m.t.seconds(2.4);
  EXPECT_FALSE(m.t.find("/Canvas/WinLayer")->activeSelf());
  m.t.seconds(0.2);
  EXPECT_TRUE(m.t.find("/Canvas/WinLayer")->activeSelf());
  EXPECT_LE(m.moles().size(), moles);  // no new wave after the win
  // The result screen asks for an ad; this test installs no provider.
  EXPECT_TRUE(Log::claim("failed to load an ad with error : no ad provider on this platform"));
}

TEST(MoleTest, AReleaseOverAButtonDoesNotBringTheHammerDown) {
  struct Case {
    const char* where;
    bool strikes;
  };
  // The second case is the control: the same key press over the open field does strike, so the
  // first case cannot pass merely because Space does nothing.
  for (const Case c : {Case{"over the back button", false}, Case{"over the field", true}}) {
    Mole m;
    m.t.seconds(1.1);
    const glm::vec2 at =
        c.strikes ? glm::vec2(640, 300) : m.t.find("/Canvas/BackButton")->get<RectTransform>()->screenRect().center();
    Input::hover(at);
    m.t.frames(1);
    Input::keyPress("Space");
    m.t.frames(1);
    Input::keyRelease("Space");
    m.t.frames(1);
    EXPECT_EQ(m.hammer().currentState(), c.strikes ? "HammerDown" : "HammerIdle") << c.where;
    // Space must not press the button under the pointer either, which could leave the scene.
    EXPECT_EQ(Scenes::activeName(), "Game9_Mole");
  }
}

TEST(MoleTest, AMoleThatAppearsUnderAFallingHammerIsHit) {
  Mole m;
  m.game->startDelay = 0.0f;
  m.game->showDelay = 1000.0f;  // one wave at once, then none of its own
  m.t.frames(1);
  // The opening wave of five leaves three of the eight holes free; the first of them is the
  // target.
  SceneObject* empty = nullptr;
  for (int i = 1; i <= 8 && !empty; ++i) {
    SceneObject* hole = m.t.find("/Holes/Hole" + std::to_string(i));
    if (!hole->getInChildren<WAMMole>()) empty = hole;
  }
  ASSERT_NE(empty, nullptr);
  Input::hover(Mole::screenOf(*empty));
  m.t.frames(1);
  Input::keyPress("Space");
  m.t.frames(1);
  Input::keyRelease("Space");
  m.t.frames(1);  // the hammer is coming down on an empty hole
  ASSERT_EQ(m.hammer().currentState(), "HammerDown");
  m.game->ShowTargets(8);  // every free hole, this one too
  m.t.frames(1);
  ASSERT_NE(empty->getInChildren<WAMMole>(), nullptr);
  // The blow takes the bare mole's single point of health. The mole is still in its hole because
  // its death animation has not ended.
  EXPECT_EQ(empty->getInChildren<WAMMole>()->healthNow(), 0);
  EXPECT_EQ(m.popups().size(), 1u);
}

// An ad shown and closed from its corner: the hammer stays where the child
// played, and follows the next touch.
TEST(MoleTest, AfterAnAdTheHammerWaitsUnderTheFingerNotInTheAdsCorner) {
  Mole m;
  m.t.seconds(1.1);
  const glm::vec2 played{640, 300};
  Input::hover(played);
  m.t.frames(2);
  const glm::vec3 before = m.t.find("/Hammer")->transform().position();
  const int ad = 0;
  // The address of the local stands for the ad as the modal's owner, and the same address is
  // passed again to release it.
  Input::setModal(&ad, true);
  m.t.tap({1230, 670});  // the ad's close button, top right
  Input::setModal(&ad, false);
  // No touch happens in these frames, so a hammer that took up the ad's last pointer position
  // would show itself here.
  m.t.frames(3);
  EXPECT_NEAR(glm::distance(m.t.find("/Hammer")->transform().position(), before), 0.0f, 1e-3f);
  m.t.tap({300, 200});
  const glm::vec3 next = Camera::main()->screenToWorldPoint({300.0f, 200.0f, 10.0f});
  EXPECT_NEAR(m.t.find("/Hammer")->transform().position().x, next.x, 1e-3f);
}

TEST(MoleTest, TheHammerFollowsTheArrowKeysAndStaysOnScreen) {
  Mole m;
  m.t.seconds(1.1);
  Input::setAxisOverride("Horizontal", 1.0f);
  m.t.seconds(2.0);  // 15 units a second: far past the right edge
  Input::setAxisOverride("Horizontal", 0.0f);
  // The window is 1280 wide, so this is the world x of its right edge. The aim and the hammer
  // itself must both stop there.
  const glm::vec3 right = Camera::main()->screenToWorldPoint({1280.0f, 0.0f, 10.0f});
  EXPECT_NEAR(m.game->aim().x, right.x, 1e-3);
  EXPECT_NEAR(m.t.find("/Hammer")->transform().position().x, right.x, 1e-3);
}

TEST(MoleHelpersTest, GlobalMusicKeepsTheFirstMusicObjectAcrossSceneLoads) {
  TestApp t;
  auto withMusic = [](Scene& s) {
    SceneObject& music = s.create("Music");
    music.setTag("Music");
    music.add<game::WAMGlobalMusic>();
  };
  // Both scenes bring their own music object, so after the second load there would be two if the
  // newcomer did not give way.
  Scenes::add("MusicA", withMusic);
  Scenes::add("MusicB", withMusic);
  t.app->start("MusicA");
  t.frames(2);
  Scenes::load("MusicB");
  t.frames(3);
  EXPECT_EQ(findAllWithTag("Music").size(), 1u);
  // The survivor hangs under the persistent root, which a scene load does not clear.
  EXPECT_EQ(world().persistent().childCount(), 1u);
}

TEST(MoleHelpersTest, LoadLevelPutsTimeBackToNormalAndLoadsAfterItsDelay) {
  TestApp t;
  Scenes::add("Empty", [](Scene&) {});
  t.loadBuilt("Loader", [](Scene& s) {
    SceneObject& o = s.create("Loader");
    o.setTag("GameController");
    o.add<AudioSource>();
    auto& load = o.add<game::WAMLoadLevel>();
    load.levelName = "Empty";
  });
  t.frames(1);
  // A slowed clock makes the reset visible, as the scale would otherwise be 1 already.
  Time::setScale(0.25f);
  t.find("/Loader")->get<game::WAMLoadLevel>()->LoadLevel();
  EXPECT_FLOAT_EQ(Time::scale(), 1.0f);
  // The scene must still be the old one at 0.9 seconds and the new one at 1.1.
  t.seconds(0.9);
  EXPECT_EQ(Scenes::activeName(), "Loader");
  t.seconds(0.2);
  EXPECT_EQ(Scenes::activeName(), "Empty");
}

TEST(MoleHelpersTest, AnimateUIPlaysItsClipInRealTimeWhateverTheTimeScale) {
  TestApp t;
  t.loadBuilt("Sign", [](Scene& s) {
    SceneObject& sign = s.create("Sign");
    sign.createChild("Star");
    auto& ui = sign.add<game::WAMAnimateUI>();
    // The star grows from 0 to 2 in half a second, so halfway, at 0.25 seconds, its scale is 1.
    ui.introAnimation = makeClip({.name = "Grow",
                                  .length = 0.5f,
                                  .tracks = {{"Star", AnimProperty::Scale, {{0.0f, glm::vec3(0)}, {0.5f, glm::vec3(2)}}}}});
  });
  // With game time stopped, a clip run on scaled time would leave the star at 0.
  Time::setScale(0.0f);
  auto* ui = t.find("/Sign")->get<game::WAMAnimateUI>();
  EXPECT_TRUE(ui->animating());
  t.seconds(0.25);
  EXPECT_NEAR(t.find("/Sign/Star")->transform().localScale().x, 1.0f, 0.05f);
  t.seconds(0.5);
  EXPECT_FALSE(ui->animating());
  EXPECT_FLOAT_EQ(t.find("/Sign/Star")->transform().localScale().x, 2.0f);  // held at the clip's length
  // The scale is global, so it is put back before other tests run.
  Time::setScale(1.0f);
}

TEST(MoleTest, OneSwitchPlayBringsTheWavesAndKeepsTheMolesUpAtHalfPace) {
  for (const bool oneSwitch : {false, true}) {
    TestApp t(sized(1280, 720));
    // The preference has to be in place before the scene starts. The Mole fixture starts the scene
    // in its constructor, so this test builds its own app.
    if (oneSwitch) Prefs::setInt(FocusNavigator::kSwitchPref, 1);
    Scenes::add("Game9_Mole", game::buildGame9Mole);
    t.app->start("Game9_Mole");
    auto* game = t.find("/GameController")->get<WAMGameController>();
    game->quickChance = 0.0f;
    // The timers are read just after the wave appears, while they are still nearly full: 3 and 2
    // seconds normally, 6 and 4 in one-switch play. The tolerance of 0.05 covers the few frames
    // already gone.
    t.frames(62);  // the first wave is up
    const float slower = oneSwitch ? 2.0f : 1.0f;
    EXPECT_NEAR(game->timeToNextWave(), 3.0f * slower, 0.05f) << oneSwitch;
    const auto moles = world().scene().top().getAllInChildren<WAMMole>();
    ASSERT_FALSE(moles.empty());
    EXPECT_NEAR(moles.front()->hideDelayLeft(), 2.0f * slower, 0.05f) << oneSwitch;
  }
}
