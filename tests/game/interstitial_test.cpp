// Interstitial ads: the request configuration, loading and holding one ad,
// showing it from the result screen and from Exit, and the house-ad card.

#include <gtest/gtest.h>

#include <cmath>

#include "game/shared/ad_pacing.h"
#include "result_fixture.h"

using namespace engine;
using game::GameHelper;
using game::HouseAdCard;
using game::WinLayerOptions;
using testing_support::ResultFixture;

namespace {
// The tests compare whole vectors with this one, so the order of the identifiers counts as well as
// their values.
const std::vector<std::string> kTestDevices{"NUBARO-TEST-DEVICE-1", "NUBARO-TEST-DEVICE-2"};

ads::AdPtr lastDelivered(ResultFixture& f) { return f.ads->delivered().empty() ? nullptr : f.ads->delivered().back().lock(); }

// The menu of a switched-on layer, with an ad loaded unless the delay is long.
void openMenu(ResultFixture& f) {
  f.switchOn();
  // Five seconds outlast the default load of one second, but not the 8 s that one test sets.
  f.t.seconds(5.0);
  // A fatal assertion in a helper leaves the helper alone; the calling test goes on after it.
  ASSERT_TRUE(f.active("menuExit"));
}
}  // namespace

TEST(InterstitialTest, EveryRequestIsChildDirectedWithTheTwoTestDevices) {
  ResultFixture f;
  // A game opened straight away, before any main menu started the SDK.
  GameHelper::RequestInterstitial();
  GameHelper::StartAds();
  EXPECT_TRUE(f.ads->requestConfiguration().childDirectedTreatment);
  EXPECT_EQ(f.ads->requestConfiguration().testDeviceIds, kTestDevices);
  f.switchOn();
  ASSERT_EQ(f.ads->requests().size(), 2u);
  for (const auto& r : f.ads->requests()) {
    EXPECT_EQ(r.adUnitId, "nubaro-house-interstitial");
    EXPECT_TRUE(r.configuration.childDirectedTreatment);
    EXPECT_EQ(r.configuration.testDeviceIds, kTestDevices);
  }
  f.t.seconds(1.0);
  ads::AdPtr ad = lastDelivered(f);
  ASSERT_NE(ad, nullptr);
  EXPECT_TRUE(ad->requestedWith().childDirectedTreatment);
  EXPECT_EQ(ad->requestedWith().testDeviceIds, kTestDevices);
  EXPECT_TRUE(ResultFixture::logged("Interstitial ad loaded with response : house ad for a game of the collection"));
}

TEST(InterstitialTest, ALoadTakesTheConfiguredDelayAndTheLastToFinishIsHeld) {
  ResultFixture f;
  // The first load starts at 0 s and is due at 2.5 s, the second starts at 1 s and is due at 3.5
  // s. The checks fall at 2.45 s (none held), 2.55 s (the first) and 3.55 s (the second).
  Settings::setNumber("ad_load_delay_seconds", 2.5);
  GameHelper::RequestInterstitial();
  f.t.seconds(1.0);
  GameHelper::RequestInterstitial();  // a second load while the first runs
  f.t.seconds(1.45);
  EXPECT_FALSE(GameHelper::HasInterstitial());
  f.t.seconds(0.1);
  ASSERT_TRUE(GameHelper::HasInterstitial());
  ads::AdPtr first = lastDelivered(f);
  f.t.seconds(1.0);
  ads::AdPtr second = lastDelivered(f);
  ASSERT_NE(first, second);
  // The later arrival takes the place of the held ad, which is destroyed and can no longer be
  // shown.
  EXPECT_FALSE(first->canShow());
  EXPECT_TRUE(second->canShow());
  EXPECT_EQ(f.ads->pendingLoads(), 0u);

  // A broken delay setting is reported and the default second is used.
  Settings::setNumber("ad_load_delay_seconds", -3);
  GameHelper::RequestInterstitial();
  // No frame has run since the request, so the setting is read and judged when the load is asked
  // for, not when it finishes.
  EXPECT_TRUE(Log::claim("ad_load_delay_seconds must be a number of seconds"));
  f.t.seconds(1.0);
  EXPECT_TRUE(GameHelper::HasInterstitial());
}

TEST(InterstitialTest, ContinueBeforeTheAdHasLoadedShowsNoneAndStartsANewLoad) {
  ResultFixture f;
  Settings::setNumber("ad_load_delay_seconds", 8.0);
  openMenu(f);
  f.click("menuExit/Continue");
  EXPECT_TRUE(Log::claim("Interstitial ad is not ready yet."));
  EXPECT_FALSE(ResultFixture::logged("Showing interstitial ad."));
  EXPECT_EQ(HouseAdCard::current(), nullptr);
  // The layer's switch-on made the first request and Continue the second, although the first load
  // was still running.
  EXPECT_EQ(f.ads->requests().size(), 2u);
  EXPECT_EQ(Scenes::activeName(), ResultFixture::kScene);
  EXPECT_FALSE(f.layer()->activeSelf());  // the game starts again at once
}

TEST(InterstitialTest, EachSwitchOnDestroysTheHeldAdAndLoadsAnother) {
  ResultFixture f({}, /*adExit=*/true);  // the back button preloads one
  f.t.seconds(1.0);
  ASSERT_TRUE(GameHelper::HasInterstitial());
  // Holding the pointer here keeps the ad object reachable, so its state can be read after the
  // helper has destroyed it.
  ads::AdPtr preloaded = lastDelivered(f);
  ASSERT_TRUE(preloaded->canShow());
  f.switchOn();
  EXPECT_FALSE(preloaded->canShow());
  // The old ad goes at the switch-on, not when its successor arrives, so for about a second there
  // is nothing to show.
  EXPECT_FALSE(GameHelper::HasInterstitial());
  EXPECT_EQ(f.ads->requests().size(), 2u);
  f.t.seconds(1.0);
  EXPECT_TRUE(GameHelper::HasInterstitial());
  EXPECT_NE(lastDelivered(f), preloaded);
}

TEST(InterstitialTest, AFailedLoadIsOnlyLoggedAndTheButtonsStillLeave) {
  ResultFixture f;
  // Set before the menu opens, because the load that has to fail is started and finished inside
  // openMenu.
  f.ads->failLoads = true;
  openMenu(f);
  EXPECT_TRUE(Log::claim("interstitial ad failed to load an ad with error : no house ad"));
  EXPECT_FALSE(GameHelper::HasInterstitial());
  f.click("menuExit/Exit");
  EXPECT_TRUE(Log::claim("Interstitial ad is not ready yet."));
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  // The failed load and the one that Exit starts: a failure does not keep the next request from
  // being made.
  EXPECT_EQ(f.ads->requests().size(), 2u);
  EXPECT_EQ(HouseAdCard::current(), nullptr);
}

TEST(InterstitialTest, TheCardSurvivesTheSceneLoadAndClosesOnlyAfterTwoSeconds) {
  ResultFixture f;
  openMenu(f);
  ASSERT_TRUE(GameHelper::HasInterstitial());
  ads::AdPtr shown = lastDelivered(f);
  // Half speed makes the check below meaningful: the scale can read 1 there only because Continue
  // put it back.
  Time::setScale(0.5f);
  f.click("menuExit/Continue");
  EXPECT_TRUE(ResultFixture::logged("Showing interstitial ad."));
  EXPECT_EQ(Time::scale(), 1.0f);
  EXPECT_FALSE(shown->canShow());  // destroyed right after its show
  EXPECT_EQ(f.ads->requests().size(), 2u);
  EXPECT_EQ(Scenes::activeName(), ResultFixture::kScene);

  // Continue has loaded the scene anew by now, and destroying the ad did not take the card along:
  // the card is an object of its own.
  SceneObject* card = f.t.find("/HouseAd");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->activeInHierarchy());
  EXPECT_EQ(HouseAdCard::current(), card);
  // Drawn and hit above the scene: a press in the middle reaches the card.
  EXPECT_EQ(Canvas::inDrawOrder().back()->object().name(), "HouseAd");
  SceneObject* hit = EventSystem::raycast({640, 360});
  // A match at position 0 means the path starts with /HouseAd, so a child of the card counts as a
  // hit too.
  EXPECT_TRUE(hit && hit->path().rfind("/HouseAd", 0) == 0);

  // Real time counts, even with the game paused.
  Time::setScale(0.0f);
  // The first press on Close comes after about one second and must do nothing; the second, a
  // second later, closes the card although scaled time stands still.
  f.t.seconds(1.0);
  f.t.click("/HouseAd/Close");
  EXPECT_NE(f.t.find("/HouseAd"), nullptr);
  f.t.seconds(1.0);
  f.t.click("/HouseAd/Close");
  f.t.frames(1);
  EXPECT_EQ(f.t.find("/HouseAd"), nullptr);
  EXPECT_EQ(HouseAdCard::current(), nullptr);
  EXPECT_TRUE(ResultFixture::logged("house ad closed"));
  // The scale is global, so the pause is lifted again before the test ends.
  Time::setScale(1.0f);
}

TEST(InterstitialTest, TouchesOnTheCardDoNotReachTheGameBelow) {
  ResultFixture f;
  openMenu(f);
  f.click("menuExit/Continue");
  ASSERT_NE(f.t.find("/HouseAd"), nullptr);
  f.t.frames(1);
  Input::touchDown(0, {640, 360});
  f.t.frames(1);
  // The two counts differ on purpose: touchCount() hides a touch that the card has taken, while
  // allTouches() still lists it.
  EXPECT_EQ(Input::touchCount(), 0);  // what games and the touch dispatcher see
  EXPECT_EQ(Input::allTouches().size(), 1u);
  // The finger is lifted before the card closes, so the touch after it is a new one and not a
  // leftover of the blocked one.
  Input::touchUp(0, {640, 360});
  f.t.seconds(2.1);
  f.t.click("/HouseAd/Close");
  f.t.frames(1);
  ASSERT_EQ(f.t.find("/HouseAd"), nullptr);
  Input::touchDown(0, {640, 360});
  f.t.frames(1);
  EXPECT_EQ(Input::touchCount(), 1);  // the card is gone: the game has its touches back
}

TEST(InterstitialTest, TheCardShowsTheGamesMenuPictureAndItsLabelInEachLanguage) {
  const char* badges[] = {"AD", "ANUNCIO", "ANÚNCIO"};
  for (int idioma = 0; idioma < 3; ++idioma) {
    SCOPED_TRACE(idioma);
    ResultFixture f;
    GameHelper::IDIOMA = idioma;
    openMenu(f);
    f.click("menuExit/Exit");
    ASSERT_NE(HouseAdCard::current(), nullptr);
    f.t.frames(1);
    const game::GameEntry* advertised = game::findGame(game::games(), HouseAdCard::current()->get<HouseAdCard>()->gameScene);
    ASSERT_NE(advertised, nullptr);
    EXPECT_TRUE(advertised->built());
    EXPECT_EQ(f.t.find("/HouseAd/Picture")->get<Image>()->spriteName(), Resources::sprite(advertised->picture)->name);
    EXPECT_EQ(f.t.find("/HouseAd/Number"), nullptr) << "no big numeral";
    EXPECT_EQ(f.t.find("/HouseAd/Badge")->get<Text>()->text(), badges[idioma]);
  }
}

namespace {
// The three roads to a card: leaving a result screen for the menu, playing the
// game again, and the painting game's first page. Each leaves the card on
// screen over the scene it names.
struct CardRoad {
  const char* name;
  const char* scene;
};
constexpr CardRoad kCardRoads[] = {
    {"over the menu", "MainMenu"},
    {"over a replayed game", ResultFixture::kScene},
    {"over the painting game", "Game3_PaintNumbers"},
};

void showCardOn(ResultFixture& f, const CardRoad& road) {
  const std::string scene = road.scene;
  if (scene == "Game3_PaintNumbers") {
    f.t.app->start(scene);
    f.t.seconds(1.1);  // the first white canvas asked for an ad, which has loaded by now
    f.t.click("/Canvas/masksLayout/Grid/Choice1");
  } else {
    openMenu(f);
    f.click(scene == "MainMenu" ? "menuExit/Exit" : "menuExit/Continue");
  }
  f.t.frames(1);
  Log::claim("Interstitial ad is not ready yet.");
}
}  // namespace

TEST(InterstitialTest, ATapOnTheCardAnywhereButItsCloseButtonTakesTheChildNowhere) {
  for (const CardRoad& road : kCardRoads) {
    SCOPED_TRACE(road.name);
    ResultFixture f;
    showCardOn(f, road);
    ASSERT_NE(HouseAdCard::current(), nullptr);
    ASSERT_EQ(Scenes::activeName(), road.scene);
    const glm::vec2 size{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // The middle and the four corners (the close button stands off the top-right one).
    const glm::vec2 points[] = {size * 0.5f, {4, 4}, {size.x - 4, 4}, {4, size.y - 4}, {size.x - 4, size.y - 4}};
    // Taps while the ring fills, and after it has filled.
    const double shownAt = Time::realtime();
    for (double at : {1.0, 3.0}) {
      SCOPED_TRACE(at);
      f.t.seconds(at - (Time::realtime() - shownAt));
      for (glm::vec2 p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        f.t.tap(p);
        f.t.frames(1);
        EXPECT_EQ(Scenes::activeName(), road.scene);
        EXPECT_NE(HouseAdCard::current(), nullptr);
      }
    }
    EXPECT_TRUE(f.t.platform().openedUrls.empty());
    EXPECT_FALSE(ResultFixture::logged("house ad opens"));
    // The close button still closes it, and the scene below is the one the child was in.
    f.t.click("/HouseAd/Close");
    f.t.frames(1);
    EXPECT_EQ(HouseAdCard::current(), nullptr);
    EXPECT_EQ(Scenes::activeName(), road.scene);
    EXPECT_TRUE(f.t.played("click"));
    Log::claim("Interstitial ad is not ready yet.");
  }
}

TEST(InterstitialTest, ExitWithTheAdOptionPreloadsAndShowsOnTheWayOut) {
  ResultFixture f({}, /*adExit=*/true);
  // The count must be exactly one here: the back button's preload, before anything is shown.
  EXPECT_EQ(ResultFixture::logged("*** RequestInterstitial"), 1);
  f.t.seconds(1.0);
  f.t.click("/Canvas/BackButton");
  EXPECT_TRUE(ResultFixture::logged("Showing interstitial ad."));
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  EXPECT_NE(f.t.find("/HouseAd"), nullptr);
  // The preload was the first request; leaving with the ad adds the second.
  EXPECT_EQ(f.ads->requests().size(), 2u);
  // The card is for another game of the collection.
  EXPECT_TRUE(ResultFixture::logged("house ad shown: game "));
}

namespace {
void plainScene(Scene& scene) { scene.create("Plain"); }
constexpr game::GameEntry kSomeGames[] = {
    {1, "GameOne", "menu/game1", hex(0x2f80ed), plainScene},
    {2, "GameTwo", "menu/game2", hex(0x27ae60), nullptr},
    {3, "GameThree", "menu/game3", hex(0xeb5757), plainScene},
};
constexpr game::GameEntry kOnlyOne[] = {
    {1, "GameOne", "menu/game1", hex(0x2f80ed), plainScene},
    {2, "GameTwo", "menu/game2", hex(0x27ae60), nullptr},
};
constexpr game::GameEntry kThreeBuilt[] = {
    {1, "GameOne", "menu/game1", hex(0x2f80ed), plainScene},
    {2, "GameTwo", "menu/game2", hex(0x27ae60), plainScene},
    {3, "GameThree", "menu/game3", hex(0xeb5757), plainScene},
};
constexpr game::GameEntry kNoneBuilt[] = {{2, "GameTwo", "menu/game2", hex(0x27ae60), nullptr}};

using Rotation = game::HouseAds::Rotation;
// The games of the next `count` cards, each shown on leaving `leaving`.
std::vector<int> nextNumbers(Rotation& turns, int count, const std::string& leaving) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(turns.next(leaving)->number);
  return out;
}
}  // namespace

TEST(HouseAdsTest, OnlyBuiltGamesTakeTurnsTheLeastRecentlyShownFirstAndNeverTheOneLeftWhileAnotherIsBuilt) {
  Rotation some(kSomeGames);
  EXPECT_EQ(nextNumbers(some, 3, "GameOne"), (std::vector<int>{3, 3, 3}));
  EXPECT_EQ(nextNumbers(some, 4, "Elsewhere"), (std::vector<int>{1, 3, 1, 3}));
  Rotation one(kOnlyOne);
  EXPECT_EQ(nextNumbers(one, 2, "GameOne"), (std::vector<int>{1, 1})) << "the only built game, rather than none";

  // The least recently shown game comes first, not simply the next in the row.
  Rotation three(kThreeBuilt);
  std::vector<int> shown;
  for (const char* leaving : {"GameOne", "GameThree", "GameTwo", "GameThree"}) shown.push_back(three.next(leaving)->number);
  EXPECT_EQ(shown, (std::vector<int>{2, 1, 3, 2})) << "a plain turn would give 2, 1, 3, 1";

  // The collection's own catalogue: every card is a built game's.
  Rotation real(game::games());
  for (int i = 0; i < 24; ++i) EXPECT_TRUE(real.next("Game3_PaintNumbers")->built());
  EXPECT_EQ(Rotation(kNoneBuilt).next("Elsewhere"), nullptr);
}

TEST(HouseAdsTest, WithNoBuiltGameALoadFailsAndIsLogged) {
  testing_support::TestApp t;
  t.loadBuilt("Elsewhere", plainScene);
  game::HouseAds none(kNoneBuilt);
  bool called = false;
  none.loadInterstitial("unit", {}, [&](ads::AdPtr ad, const ads::AdError* error) {
    called = true;
    EXPECT_EQ(ad, nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message, "no built game to advertise");
  });
  t.seconds(1.1);
  none.tick();
  EXPECT_TRUE(called);
}

namespace {
// A family's afternoon, moment by moment, with the shipped pause between ads.
struct Afternoon {
  ResultFixture f;
  testing_support::TempDir gallery;
  Afternoon() {
    Settings::setNumber("ad_first_pause_seconds", game::AdPacing::kDefaultFirstPause);
    Settings::setNumber("ad_pause_seconds", game::AdPacing::kDefaultPause);
    f.t.platform().gallery = gallery.path;
  }
  ~Afternoon() { Log::claim("Interstitial ad is not ready yet."); }
  static int adsShown() { return ResultFixture::logged("house ad shown"); }
  // A card on screen is closed as soon as its close button works.
  void closeCard() {
    if (!HouseAdCard::current()) return;
    f.t.seconds(2.1);
    f.t.click("/HouseAd/Close");
    f.t.frames(1);
  }
  // A result screen left by its continue button.
  void result() {
    Scenes::load(ResultFixture::kScene);
    f.t.frames(1);
    f.switchOn();
    f.t.seconds(5.1);
    f.click("menuExit/Continue");
    f.t.frames(1);
    closeCard();
  }
  // A painting: the page picked, painted a while, saved, and the "Ok!" read.
  void painting() {
    Scenes::load("Game3_PaintNumbers");
    f.t.frames(2);
    closeCard();
    f.t.click("/Canvas/masksLayout/Grid/Choice2");
    f.t.frames(1);
    closeCard();
    f.t.seconds(15.0);
    f.t.click("/Canvas/PANEL_TOOLS/Tools/btnSave");
    f.t.click("/Canvas/saveLayout/Card/btnSaveNow");
    f.t.seconds(1.6);
    closeCard();
  }
  void playUntil(double runSeconds) { f.t.seconds(std::max(0.0, runSeconds - Time::realtime())); }
};
}  // namespace

// While a card is up no other comes, and the pause counts from its closing;
// a pause that is not a number of seconds is reported and the shipped one used.
TEST(AdPauseTest, ThePauseCountsFromTheCloseAndABadSettingFallsBackToThreeMinutes) {
  ResultFixture f;
  Settings::setNumber("ad_pause_seconds", 30);
  game::AdPacing::shown();
  EXPECT_FALSE(game::AdPacing::due());
  f.t.seconds(40.0);
  EXPECT_FALSE(game::AdPacing::due()) << "still on screen";
  game::AdPacing::closed();
  f.t.seconds(29.5);
  EXPECT_FALSE(game::AdPacing::due());
  f.t.seconds(0.6);
  EXPECT_TRUE(game::AdPacing::due());
  for (double bad : {-1.0, std::nan("")}) {
    Settings::setNumber("ad_pause_seconds", bad);
    EXPECT_EQ(game::AdPacing::pauseSeconds(), game::AdPacing::kDefaultPause);
    EXPECT_TRUE(Log::claim("ad_pause_seconds must be a number of seconds from 0"));
  }
}

TEST(AdPauseTest, ThreePaintingsAndTwoResultsWithinThreeMinutesShowOneAdAndThePauseThenEnds) {
  Afternoon a;
  // Nothing in the first two minutes of the run, however many moments come.
  a.result();
  a.painting();
  a.painting();
  EXPECT_EQ(Afternoon::adsShown(), 0);
  a.playUntil(game::AdPacing::kDefaultFirstPause);
  // The first moment after it shows one; the rest of the afternoon's first
  // three minutes, whatever moments come, none.
  a.painting();
  EXPECT_EQ(Afternoon::adsShown(), 1);
  a.result();
  EXPECT_LT(Time::realtime(), 180.0);
  EXPECT_EQ(Afternoon::adsShown(), 1);
  EXPECT_TRUE(ResultFixture::logged("ads rest: the next may show in "));

  // Three minutes after that ad was closed, the next moment shows one.
  const double closedAt = game::RunState::get().adClosedAt;
  a.playUntil(closedAt + game::AdPacing::kDefaultPause - 1.0);
  a.result();  // its continue comes more than a second later: the pause is over
  EXPECT_EQ(Afternoon::adsShown(), 2);
}
