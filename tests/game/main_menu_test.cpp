// The home screen: start-up order, the visit counter and its rate dialog, the
// language button, launching games, the parental gate, and the Exit button.

#include <gtest/gtest.h>

#include <climits>

#include "engine/app/focus_navigator.h"
#include "game/catalogue.h"
#include "game/shared/exit.h"
#include "game/shared/shared_scenes.h"
#include "game/shared/game_helper.h"
#include "game/shared/main_menu.h"
#include "game/shared/ui_build.h"
#include "game/shared/wobble.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using game::MainMenu;
using testing_support::TestApp;

namespace {

AppOptions withLanguage(const std::string& deviceLanguage) {
  AppOptions o;
  o.language = deviceLanguage;
  return o;
}

// The real menu scene on a device in the given language. `before` runs after
// the preferences are open and before the menu starts (stored values, state
// left by an earlier visit).
struct Menu {
  // Declared before anything uses it, so the app is up, with its preferences and recording
  // platform, by the time the constructor body runs, and it still exists while the destructor body
  // runs.
  TestApp t;
  // The order matters. The reset comes first so that whatever `before` puts into GameHelper's
  // statics survives, and the scenes are registered before it so that it may replace one, as
  // MenuOfSomeGames does. The menu reads stored values, settings and platform flags as it starts,
  // so anything set after the constructor comes too late for those decisions.
  explicit Menu(const std::string& deviceLanguage = "English", const std::function<void()>& before = {})
      : t(withLanguage(deviceLanguage)) {
    GameHelper::resetForNewRun();
    game::registerScenes();
    if (before) before();
    t.app->start("MainMenu");
    t.frames(1);
  }
  // GameHelper's state is static and outlives the fixture, so a language or a cleared FIRST_TIME
  // would otherwise leak into the next test.
  ~Menu() { GameHelper::resetForNewRun(); }
  // Loads the menu again within the same run, from whichever scene is active. Nothing is reset, so
  // GameHelper's statics and the stored preferences carry over, which is what makes it a second
  // visit and not a new start.
  void revisit() {
    Scenes::load("MainMenu");
    t.frames(2);
  }
  std::string flag() { return t.find("/Canvas/BtnLanguage/Flag")->get<RawImage>()->textureName(); }
  bool asksForRating() { return t.find("/Canvas/RateDialog")->activeSelf(); }
  std::string text(const std::string& path) { return t.find(path)->get<Text>()->text(); }
  float ring() { return t.find("/Canvas/BtnParental/Ring")->get<Image>()->fillAmount(); }
  // Counts over the whole play log, not since the last call, so a test with several taps compares
  // against an earlier count.
  int clicks() {
    int n = 0;
    for (const auto& p : playLog()) n += p.clip == "click";
    return n;
  }
};

// For tests that drive Input directly, where a press, a wait and a release must be separate steps
// that a single click cannot express.
glm::vec2 centreOf(TestApp& t, const std::string& path) { return t.find(path)->get<RectTransform>()->screenRect().center(); }

}  // namespace

// ---- start-up and the visit counter ----

TEST(MainMenuStartTest, TurnsHelpOnKeepsTheScreenAwakeAndStartsChildDirectedAds) {
  // Switched off after the fixture's own reset, so the true found below can only have been set by
  // the menu's start.
  Menu m("English", [] { GameHelper::SHOW_HELP = false; });
  EXPECT_TRUE(GameHelper::SHOW_HELP);
  EXPECT_FALSE(GameHelper::FIRST_TIME);
  EXPECT_TRUE(m.t.platform().awake);
  const ads::RequestConfiguration& config = ads::sdk().requestConfiguration();
  EXPECT_TRUE(config.childDirectedTreatment);
  EXPECT_EQ(config.testDeviceIds.size(), 2u);
}

// The menu reads the old count, decides, then stores one more. Visit n therefore reads n - 1: the
// first finds nothing and stores 1 without asking, the fifteenth reads 14, the sixteenth reads 15
// and asks, and the seventeenth reads 16 and is quiet again.
TEST(MainMenuRateTest, TheFirstStartStoresOneAndTheSixteenthStartAsks) {
  Menu m;
  EXPECT_FALSE(m.asksForRating());
  EXPECT_EQ(Prefs::getInt("RATE_COUNT"), 1);
  for (int visit = 2; visit <= 15; ++visit) {
    m.revisit();
    EXPECT_FALSE(m.asksForRating()) << "visit " << visit;
  }
  m.revisit();  // reads 15
  EXPECT_TRUE(m.asksForRating());
  EXPECT_EQ(Prefs::getInt("RATE_COUNT"), 16);
  m.revisit();
  EXPECT_FALSE(m.asksForRating());
}

// All rows start with 15 stored, a count that is due, so a closed dialog can only come from having
// no usable link. The count still moves to 16, so the question is not simply put off to the next
// visit.
TEST(MainMenuRateTest, WithNowhereToRateTheDialogStaysClosedAndTheCountGoesOn) {
  struct Case {
    const char* name;
    bool webPage, android;
    const char* appLink;
    const char* webLink;
    bool asks;
  };
  // Each platform looks at its own link: Android at the app link, a desktop at the web page, and a
  // page in a browser does not ask at all. The second and third rows fill in just the link that
  // the platform does not use, to show that it does not stand in for the other.
  const Case cases[] = {
      {"a desktop with the store's page", false, false, "market://details?id=x", "https://store.example/x", true},
      {"a desktop with no store page set", false, false, "market://details?id=x", "", false},
      {"a phone with no store link set", false, true, "", "https://store.example/x", false},
      {"a web page, links set", true, false, "market://details?id=x", "https://store.example/x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda may capture `c` by reference because it runs inside the constructor, before the
    // menu decides whether to ask.
    Menu m("English", [&] {
      Prefs::setInt("RATE_COUNT", 15);
      Settings::setText("store_app_link", c.appLink);
      Settings::setText("store_web_page", c.webLink);
      recordingPlatform()->webPage = c.webPage;
      recordingPlatform()->android = c.android;
    });
    EXPECT_EQ(m.asksForRating(), c.asks);
    EXPECT_EQ(Prefs::getInt("RATE_COUNT"), 16);
  }
}

// A bad count is treated as zero: no question, and 1 is stored. -15 is a multiple of fifteen too,
// so it shows that the sign is checked before the division counts; INT_MAX could not be raised by
// one without overflowing.
TEST(MainMenuRateTest, StoredCountsAskOnMultiplesOfFifteenAndBadOnesStartAgain) {
  struct Case {
    std::function<void()> store;
    bool asks;
    int stored;
    bool complaint;
  };
  const Case cases[] = {
      {[] { Prefs::setInt("RATE_COUNT", 30); }, true, 31, false},
      {[] { Prefs::setInt("RATE_COUNT", 45); }, true, 46, false},
      {[] { Prefs::setInt("RATE_COUNT", 44); }, false, 45, false},
      {[] { Prefs::setInt("RATE_COUNT", -15); }, false, 1, true},
      {[] { Prefs::setInt("RATE_COUNT", INT_MAX); }, false, 1, true},
      {[] { Prefs::setString("RATE_COUNT", "fifteen"); }, false, 1, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Menu m("English", cases[i].store);
    EXPECT_EQ(m.asksForRating(), cases[i].asks) << "case " << i;
    EXPECT_EQ(Prefs::getInt("RATE_COUNT"), cases[i].stored) << "case " << i;
    EXPECT_EQ(Log::claim("RATE_COUNT does not hold a visit count"), cases[i].complaint) << "case " << i;
    // The result is ignored because just the last case stores a text and so produces this line.
    Log::claim("\"RATE_COUNT\" holds the text");  // the store's own line for the text
  }
}

// The yes button follows the rule of the padlock: the hold must be longer than 2.5 s and must end
// in a real release. The test goes from a tap to an exact hold, a cancelled one and a long enough
// one, all on the same open dialog, so each refused attempt must also leave it ready for the next.
TEST(MainMenuRateTest, YesOpensTheStorePageOnlyWhenHeldLikeThePadlockAndNoIsATap) {
  Menu m("English", [] { Prefs::setInt("RATE_COUNT", 15); });
  ASSERT_TRUE(m.asksForRating());
  // While it is open, the game buttons behind it take no taps.
  m.t.tap(centreOf(m.t, "/Canvas/Games/Game6"));
  EXPECT_EQ(m.clicks(), 0);
  // A tap on the big green yes, as a child gives it, opens nothing.
  m.t.click("/Canvas/RateDialog/BtnYes");
  EXPECT_TRUE(m.asksForRating());
  EXPECT_TRUE(m.t.platform().openedUrls.empty());

  const glm::vec2 yes = centreOf(m.t, "/Canvas/RateDialog/BtnYes");
  // Looks the ring up on every call, so each check reads the fill as it is at that moment.
  auto ring = [&] { return m.t.find("/Canvas/RateDialog/BtnYes/Ring")->get<Image>()->fillAmount(); };
  // Exactly the padlock's time is not enough (frames of 0.5 s keep it exact); the ring empties on release.
  Input::touchDown(0, yes);
  // 5 x 0.5 s = 2.5 s, which fills the ring to exactly 1. A full ring alone is not enough, because
  // the held time has to exceed the limit.
  m.t.app->frames(5, 0.5);
  EXPECT_FLOAT_EQ(ring(), 1.0f);
  Input::touchUp(0, yes);
  m.t.app->frames(1, 0.5);
  EXPECT_FLOAT_EQ(ring(), 0.0f);
  EXPECT_TRUE(m.asksForRating());
  // A hold the system cancels (a gesture, the window losing focus) is no release.
  Input::touchDown(0, yes);
  // 3.5 s, well past the limit, so the cancel is the one thing that can keep the link from
  // opening.
  m.t.app->frames(7, 0.5);
  Input::touchCancel(0, yes);
  m.t.app->frames(1, 0.5);
  EXPECT_FLOAT_EQ(ring(), 0.0f);
  EXPECT_TRUE(m.asksForRating());
  EXPECT_TRUE(m.t.platform().openedUrls.empty());
  // Held a little longer and let go: the store's web page (off Android), a click, and the dialog closes.
  Input::touchDown(0, yes);
  // 3.0 s is past the limit, but nothing opens until the frame that sees the release.
  m.t.app->frames(6, 0.5);
  Input::touchUp(0, yes);
  m.t.app->frames(1, 0.5);
  EXPECT_FALSE(m.asksForRating());
  // The expected link comes from the same helper the menu uses, so the test holds whatever store
  // page is set. The single click heard below shows that the tap and the two failed holds were
  // silent.
  EXPECT_EQ(m.t.platform().openedUrls, std::vector<std::string>{GameHelper::URL_ANDROID_PLAYSTORE_GAME()});
  EXPECT_EQ(m.clicks(), 1);

  // Opened by hand, because the stored count is now 16 and another visit would not ask. The no
  // button answers a plain tap, since it leads nowhere outside the app, and the number of opened
  // links stays at one.
  m.t.find("/Canvas")->get<MainMenu>()->openRateDialog();
  m.t.click("/Canvas/RateDialog/BtnNo");
  EXPECT_FALSE(m.asksForRating());
  EXPECT_EQ(m.clicks(), 2);
  EXPECT_EQ(m.t.platform().openedUrls.size(), 1u);
}

// A link that fails still closes the dialog, and the message goes to a notice on the menu itself.
// Calling the method directly skips the hold, which has its own test.
TEST(MainMenuRateTest, AStorePageThatCannotOpenIsToldOnTheMenu) {
  Menu m("English", [] { Prefs::setInt("RATE_COUNT", 15); });
  m.t.platform().failLinks = true;
  m.t.find("/Canvas")->get<MainMenu>()->openLinkRateAndClose();
  EXPECT_TRUE(Log::claim("cannot open link"));
  EXPECT_FALSE(m.asksForRating());
  ASSERT_TRUE(m.t.find("/Canvas/Notice")->activeSelf());
  EXPECT_EQ(m.text("/Canvas/Notice/Text"), "This link could not be opened.");
  // Nothing is tapped in between: the notice goes away by itself.
  m.t.seconds(4.1);
  EXPECT_FALSE(m.t.find("/Canvas/Notice")->activeSelf());
}

// In each row the chosen language differs from the device's, so the wording shows which of the two
// the dialog followed. German with Portuguese chosen still gives English, the fallback for a
// device language without a translation.
TEST(MainMenuRateTest, TheDialogSpeaksTheDeviceLanguageWhateverTheButtonChose) {
  struct Case {
    const char* device;
    int idioma;  // chosen with the button on an earlier visit
    const char *question, *yes, *no;
  };
  const Case cases[] = {
      {"Portuguese", 0, "A sua opinião é importante, que gostaria de votar neste aplicativo?", "Sim", "Não"},
      {"Spanish", 2, "Su opinión es importante, ¿le gustaría calificar esta aplicación?", "Si", "No"},
      {"English", 1, "Do you like this app? Would you like to rate it?", "Yes", "No"},
      {"German", 2, "Do you like this app? Would you like to rate it?", "Yes", "No"},
  };
  for (const Case& c : cases) {
    Menu m(c.device, [&] {
      // With FIRST_TIME left true the menu would replace IDIOMA with the device's language as it
      // starts, and the two would no longer differ.
      GameHelper::FIRST_TIME = false;
      GameHelper::IDIOMA = c.idioma;
    });
    EXPECT_EQ(GameHelper::IDIOMA, c.idioma) << c.device;
    EXPECT_EQ(m.text("/Canvas/RateDialog/Question"), c.question) << c.device;
    EXPECT_EQ(m.text("/Canvas/RateDialog/BtnYes/Text"), c.yes) << c.device;
    EXPECT_EQ(m.text("/Canvas/RateDialog/BtnNo/Text"), c.no) << c.device;
  }
}

// ---- language ----

TEST(MainMenuLanguageTest, TheFirstVisitTakesTheDeviceLanguage) {
  // The number is the language code that IDIOMA holds: 0 English, 1 Spanish, 2 Portuguese. A
  // language without its own code, or none reported, falls back to 0.
  const std::pair<const char*, int> cases[] = {{"Spanish", 1}, {"Portuguese", 2}, {"English", 0}, {"French", 0}, {"", 0}};
  // Indexed by language code, so the order must match the codes: flags[1] is the Spanish flag.
  const char* flags[] = {"flag_usa", "flag_es", "flag_pt"};
  for (const auto& [device, code] : cases) {
    Menu m(device);
    EXPECT_EQ(GameHelper::IDIOMA, code) << device;
    EXPECT_EQ(m.flag(), flags[code]) << device;
  }
}

// The region picks the picture for Portuguese and nothing else. An English device in Brazil starts
// at 0 and needs two presses (0, 1, 2) before the Brazilian flag appears, while a Spanish one in
// Mexico needs one and gets Portugal's.
TEST(MainMenuLanguageTest, PortuguesesFlagIsBrazilsOnADeviceInBrazilWhicheverLanguageTheDeviceSpeaks) {
  struct Case {
    const char* device;
    const char* region;
    int presses;  // of the language button, to come to Portuguese
    const char* flag;
  };
  const Case cases[] = {{"Portuguese", "BR", 0, "flag_br"},
                        {"Portuguese", "PT", 0, "flag_pt"},
                        {"Portuguese", "", 0, "flag_pt"},
                        {"English", "BR", 2, "flag_br"},
                        {"Spanish", "MX", 1, "flag_pt"}};
  for (const Case& c : cases) {
    // The region is set before the start, because in the first three rows the flag is already the
    // Portuguese one when the menu opens.
    Menu m(c.device, [&] { recordingPlatform()->region = c.region; });
    for (int i = 0; i < c.presses; ++i) m.t.click("/Canvas/BtnLanguage");
    EXPECT_EQ(GameHelper::IDIOMA, 2) << c.device << "_" << c.region;
    EXPECT_EQ(m.flag(), c.flag) << c.device << "_" << c.region;
  }
}

TEST(MainMenuLanguageTest, ALanguageChosenOnTheGrownUpsScreenWinsOverTheDeviceOnTheNextRun) {
  struct Case {
    std::function<void()> store;
    int idioma;
    bool complaint;
  };
  // The device speaks Spanish, code 1, and no valid stored value is 1, so the result tells which
  // source won. A stored 0 is a real choice of English and must not be taken for nothing stored. 9
  // is outside the codes 0 to 2 and a text is no code, so both fall back to the device with a
  // complaint.
  const Case cases[] = {
      {[] { Prefs::setInt(GameHelper::LANGUAGE_KEY, 2); }, 2, false},
      {[] { Prefs::setInt(GameHelper::LANGUAGE_KEY, 0); }, 0, false},
      {[] {}, 1, false},  // nothing chosen: the device's Spanish
      {[] { Prefs::setInt(GameHelper::LANGUAGE_KEY, 9); }, 1, true},
      {[] { Prefs::setString(GameHelper::LANGUAGE_KEY, "pt"); }, 1, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Menu m("Spanish", cases[i].store);
    EXPECT_EQ(GameHelper::IDIOMA, cases[i].idioma) << "case " << i;
    EXPECT_EQ(Log::claim("LANGUAGE does not hold a language code"), cases[i].complaint) << "case " << i;
    Log::claim("\"LANGUAGE\" holds the text");  // the store's own line for the text
    // The flag changes the visit's language, and stores nothing.
    m.t.click("/Canvas/BtnLanguage");
    // chosenLanguage answers from the preferences, not from IDIOMA. In the first case the press
    // moves IDIOMA on from 2 to 0 while the stored choice stays 2; with nothing valid stored the
    // answer is -1.
    EXPECT_EQ(GameHelper::chosenLanguage(), cases[i].complaint || i == 2 ? -1 : cases[i].idioma) << "case " << i;
    // The call above reads the stored value again, so a bad one can complain a second time.
    Log::claim("LANGUAGE does not hold a language code");
  }
}

// The button goes round 0, 1, 2 and back to 0. Starting from the device's Spanish, three presses
// give 2, 0 and 1; a fourth gives 2, which differs from the device's code, so finding 2 after the
// revisit proves that the choice was kept and not worked out again.
TEST(MainMenuLanguageTest, ThreePressesComeBackToSpanishAndAnotherVisitKeepsTheChoice) {
  Menu m("Spanish");
  const std::pair<int, const char*> steps[] = {{2, "flag_pt"}, {0, "flag_usa"}, {1, "flag_es"}};
  for (const auto& [code, flag] : steps) {
    m.t.click("/Canvas/BtnLanguage");
    EXPECT_EQ(GameHelper::IDIOMA, code);
    EXPECT_EQ(m.flag(), flag);
    EXPECT_TRUE(Log::contains("GameHelper.IDIOMA " + std::to_string(code)));
  }
  m.t.click("/Canvas/BtnLanguage");  // Portuguese
  m.revisit();
  EXPECT_EQ(GameHelper::IDIOMA, 2);
  EXPECT_EQ(m.flag(), "flag_pt");
}

// ---- games ----

// The menu decodes ahead for the likeliest next games: the one under a finger
// (its press comes before the click), the last played, then its neighbours;
// once a game is chosen, only its pictures stay.
TEST(MainMenuGamesTest, TheLikeliestNextGamesAreDecodedAheadAndOnlyTheChosenOnesStay) {
  Menu m;
  EXPECT_TRUE(Resources::aheadScenes().empty()) << "nothing is known of this run yet";
  // Taken while the menu is still the active scene; the button is gone once the game loads.
  const glm::vec2 at = centreOf(m.t, "/Canvas/Games/Game7");
  Input::touchDown(0, at);
  // One frame with the finger still down: decoding begins on the press, before it is known whether
  // the tap will be completed.
  m.t.frames(1);
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Game7_Maze"}));
  Input::touchUp(0, at);
  m.t.frames(1);
  ASSERT_EQ(Scenes::activeName(), "Game7_Maze");
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Game7_Maze"}));
  m.t.frames(2);
  m.revisit();
  // The last played and the game after it, the likeliest the newest set.
  EXPECT_EQ(Resources::aheadScenes(), (std::vector<std::string>{"Game8_Guess", "Game7_Maze"}));
  // The size check must stop the test on failure, because front() on an empty vector is undefined.
  const std::vector<std::string> ahead = MainMenu::picturesAhead(*game::findGame(game::games(), 7));
  ASSERT_GT(ahead.size(), 2u) << "its own biggest pictures and what its visit asked for";
  EXPECT_EQ(ahead.front(), "maze/background");
}

// A small catalogue: two built stand-ins around a game still to come.
void standIn(Scene& scene) { scene.create("StandIn"); }
// The last field is the function that builds the scene, and nullptr there marks a game that is not
// built yet, here number 2. The table has static storage, so the entries outlive each scene made
// from them.
constexpr game::GameEntry kSomeGames[] = {
    {1, "GameOne", "menu/game1", hex(0x2f80ed), standIn},
    {2, "GameTwo", "menu/game2", hex(0x27ae60), nullptr},
    {3, "GameThree", "menu/game3", hex(0xeb5757), standIn},
};

// The base constructor runs this lambda after registering the real scenes and before starting the
// menu, so the small menu takes the place of the real one under the same name. GameTwo gets no
// scene, matching its empty entry.
struct MenuOfSomeGames : Menu {
  MenuOfSomeGames()
      : Menu("English", [] {
          Scenes::add("MainMenu", [](Scene& scene) { game::buildMainMenu(scene, kSomeGames); });
          Scenes::add("GameOne", standIn);
          Scenes::add("GameThree", standIn);
        }) {}
  // The scene registry outlives the fixture, so the real menu is put back for later tests.
  ~MenuOfSomeGames() { game::registerScenes(); }
  int soons() {
    int n = 0;
    for (const auto& p : playLog()) n += p.clip == "soon";
    return n;
  }
};

TEST(MainMenuGamesTest, BuiltGamesClickAndLoadAndOtherNumbersOnlyClick) {
  MenuOfSomeGames m;
  for (const auto& [number, scene] : {std::pair{1, "GameOne"}, std::pair{3, "GameThree"}}) {
    const int before = m.clicks();
    m.t.click("/Canvas/Games/Game" + std::to_string(number));
    EXPECT_EQ(Scenes::activeName(), scene);
    EXPECT_EQ(m.clicks(), before + 1);
    // Back to the menu, because the next button to tap exists just there.
    m.revisit();
  }
  // Numbers around the ends of a catalogue that runs from 1 to 3. No button carries them, so the
  // method is called directly: it clicks but loads nothing.
  for (int n : {0, 4, -1}) {
    const int before = m.clicks();
    m.t.find("/Canvas")->get<MainMenu>()->loadGame(n);
    // Gives a load that was wrongly asked for the chance to happen before the scene is checked.
    m.t.frames(1);
    EXPECT_EQ(Scenes::activeName(), "MainMenu") << n;
    EXPECT_EQ(m.clicks(), before + 1) << n;
  }
  EXPECT_EQ(m.soons(), 0);
}

TEST(MainMenuGamesTest, AGameNotBuiltYetIsFadedAnswersSoftlyAndSwaysBackUpright) {
  MenuOfSomeGames m;
  // The pointer stays good through the whole test because the menu is never left; that is part of
  // what is being tested.
  SceneObject* soon = m.t.find("/Canvas/Games/Game2");
  ASSERT_NE(soon, nullptr);
  EXPECT_LT(soon->get<Image>()->drawnColor().a, 0.6f);
  EXPECT_EQ(m.t.find("/Canvas/Games/Game1")->get<Image>()->drawnColor(), kWhite);
  EXPECT_EQ(soon->get<Button>()->pressedScale, 1.0f) << "no pressed look for a button that opens nothing";
  EXPECT_EQ(soon->get<Button>()->pressedTint, kWhite);
  // A built game's button, held, sinks and darkens.
  const Button* built = m.t.find("/Canvas/Games/Game1")->get<Button>();
  EXPECT_LT(built->pressedScale, 1.0f);
  EXPECT_LT(built->pressedTint.r, 1.0f);

  m.t.click("/Canvas/Games/Game2");
  EXPECT_EQ(m.soons(), 1);
  EXPECT_EQ(m.clicks(), 0);
  const float angle = game::screenAngle(*soon);
  // The angle may be given as a full turn, so a lean of 5 degrees the other way reads 355; the
  // smaller of 355 and 5 gives the true tilt.
  const float tilt = std::min(angle, 360.0f - angle);
  EXPECT_GT(tilt, 0.0f) << "it sways";
  EXPECT_LE(tilt, 7.0f) << "a little";
  m.t.seconds(1.0);
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  // Compared exactly on purpose: the sway has to end at zero, not merely near it, or small
  // leftovers would add up over many taps.
  EXPECT_EQ(game::screenAngle(*soon), 0.0f) << "and stands upright again";
  m.t.click("/Canvas/Games/Game2");
  EXPECT_EQ(m.soons(), 2) << "every tap is answered";
}

// Checks the catalogue against the menu built from it, entry by entry, then opens each built game
// by its button. Games may be added at the end without touching this test, but changing the order
// of the first twelve breaks it.
TEST(MainMenuGamesTest, TheCatalogueListsTheTwelveGamesInMenuOrderWithTheirPictures) {
  const char* scenes[] = {"Game1_Tablet", "Game2_Clasificar", "Game3_PaintNumbers", "Game4_KidsPinball",
                          "Game5_Shapes", "Game6_Breakout",   "Game7_Maze",         "Game8_Guess",
                          "Game9_Mole",   "Game10_Pizza",     "Game11_Characters",  "Game12_Colors"};
  Menu m;
  // The twelve first, in this order; a game added later comes after them.
  ASSERT_GE(game::games().size(), std::size(scenes));
  for (size_t i = 0; i < game::games().size(); ++i) {
    const game::GameEntry& g = game::games()[i];
    SCOPED_TRACE(g.scene);
    // Numbers run from 1 without gaps, and both the button's name and the lookup by number depend
    // on them.
    EXPECT_EQ(g.number, static_cast<int>(i) + 1);
    if (i < std::size(scenes)) {
      EXPECT_STREQ(g.scene, scenes[i]);
    }
    // Compares addresses, so a second entry with the same scene name would fail here: the lookup
    // would return just one of them.
    EXPECT_EQ(game::findGame(game::games(), g.scene), &g);
    EXPECT_TRUE(Resources::exists(g.picture));
    const Image* button = m.t.find("/Canvas/Games/Game" + std::to_string(g.number))->get<Image>();
    EXPECT_EQ(button->spriteName(), Resources::sprite(g.picture)->name);
    // An untinted picture and a built game must go together, in both directions.
    EXPECT_EQ(button->drawnColor() == kWhite, g.built());
  }
  // The registry knows exactly the built games: each of them opens from the menu.
  for (const game::GameEntry& g : game::games()) {
    // A tap on such a button stays on the menu, so there is no scene to compare.
    if (!g.built()) continue;
    m.t.click("/Canvas/Games/Game" + std::to_string(g.number));
    EXPECT_EQ(Scenes::activeName(), g.scene);
    // The entry holds a plain C string, and comparing that with == would compare pointers instead
    // of letters.
    const bool offersAnAd = std::string_view(g.scene) == "Game3_PaintNumbers";
    if (offersAnAd) m.t.frames(1);
    m.revisit();
    if (offersAnAd) {
      // The painting game offers an interstitial as it opens: this menu has no ads provider.
      EXPECT_TRUE(Log::claim("Interstitial ad is not ready yet."));
      EXPECT_TRUE(Log::claim("interstitial ad failed to load an ad with error : no ad provider on this platform"));
    }
  }
}

// Thirteen games, one more than a grid of three rows of four: every button is
// whole on every screen shape, none on another, and each as big as the rest.
TEST(MainMenuGamesTest, ACatalogueOfThirteenFitsEveryScreenShape) {
  // The entries differ by number alone and none is built, since just the layout matters here. The
  // vector lives outside the loop because the scene function captures it by reference.
  std::vector<game::GameEntry> thirteen;
  for (int n = 1; n <= 13; ++n) thirteen.push_back({n, "GameN", "menu/game1", hex(0x2f80ed), nullptr});
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1280, 420},
                             std::pair{1080, 1920}, std::pair{768, 1024}}) {
    AppOptions o;
    o.width = w;
    o.height = h;
    TestApp t(o);
    GameHelper::resetForNewRun();
    Scenes::add("Thirteen", [&thirteen](Scene& scene) { game::buildMainMenu(scene, thirteen); });
    t.app->start("Thirteen");
    t.frames(1);
    const std::string at = std::to_string(w) + "x" + std::to_string(h);
    std::vector<std::pair<std::string, Rect>> shown;
    for (Button* b : t.find("/Canvas")->getAllInChildren<Button>(false)) {
      const Rect r = b->object().get<RectTransform>()->screenRect();
      const std::string where = b->object().path() + " at " + at;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.max().x <= static_cast<float>(w) && r.max().y <= static_cast<float>(h)) << where;
      for (const auto& [other, o2] : shown) {
        // Buttons that share an edge count as apart. Each one is compared with those already
        // collected, so every pair is checked once.
        const bool apart = r.x >= o2.max().x || o2.x >= r.max().x || r.y >= o2.max().y || o2.y >= r.max().y;
        EXPECT_TRUE(apart) << where << " overlaps " << other;
      }
      shown.emplace_back(b->object().path(), r);
    }
    const SceneObject* games = t.find("/Canvas/Games");
    // Must stop the test on failure, because child(12) is read below.
    ASSERT_EQ(games->childCount(), 13u) << at;
    const float side = games->child(0)->get<RectTransform>()->screenRect().width;
    EXPECT_FLOAT_EQ(games->child(12)->get<RectTransform>()->screenRect().width, side) << at;
  }
  GameHelper::resetForNewRun();
}

// ---- parental gate (frames of exactly 0.5 s, so the held time is exact) ----

TEST(ParentalGateTest, AHoldOfTheSetTimeOrLessOpensNothingAndTheRingKeepsItsFill) {
  Menu m;
  const glm::vec2 button = centreOf(m.t, "/Canvas/BtnParental");
  Input::touchDown(0, button);
  m.t.app->frames(2, 0.5);  // 1 s
  // 1 s of 2.5 s is 0.4.
  EXPECT_FLOAT_EQ(m.ring(), 0.4f);
  Input::touchUp(0, button);
  m.t.app->frames(3, 0.5);
  EXPECT_FLOAT_EQ(m.ring(), 0.4f);  // not reset on release
  EXPECT_EQ(Scenes::activeName(), "MainMenu");

  Input::touchDown(0, button);
  m.t.app->frames(1, 0.5);
  // 0.5 s of 2.5 s is 0.2; had the first hold carried over, it would read 0.6.
  EXPECT_FLOAT_EQ(m.ring(), 0.2f);  // a new hold counts from zero
  m.t.app->frames(4, 0.5);          // 2.5 s: exactly the hold time
  // The ring is full at exactly 2.5 s, yet the release below opens nothing, because the held time
  // must be greater than the limit.
  EXPECT_FLOAT_EQ(m.ring(), 1.0f);
  Input::touchUp(0, button);
  m.t.app->frames(2, 0.5);
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  EXPECT_EQ(m.clicks(), 0);
}

TEST(ParentalGateTest, ALongerHoldClicksAndOpensTheGrownUpsScreenOnRelease) {
  Menu m;
  const glm::vec2 button = centreOf(m.t, "/Canvas/BtnParental");
  Input::touchDown(0, button);
  m.t.app->frames(10, 0.5);  // 5 s: holding longer only fills the ring
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  EXPECT_EQ(m.clicks(), 0);
  Input::touchUp(0, button);
  // The frame that sees the release makes the click sound and changes the scene.
  m.t.app->frames(1, 0.5);
  EXPECT_EQ(m.clicks(), 1);
  EXPECT_EQ(Scenes::activeName(), "ParentalScreen");
}

// While one switch plays, the child's touches are the switch, but a grown-up
// can still hold the padlock open: it is the grown-ups' way to the settings.
TEST(ParentalGateTest, OneSwitchPlayLeavesThePadlockToAGrownUpsFinger) {
  // Stored before the start so that the menu opens with one-switch play already on. The hold is
  // the same 5 s as in the test above and must end the same way.
  Menu m("English", [] { Prefs::setInt(FocusNavigator::kSwitchPref, 1); });
  const glm::vec2 button = centreOf(m.t, "/Canvas/BtnParental");
  Input::touchDown(0, button);
  m.t.app->frames(10, 0.5);
  Input::touchUp(0, button);
  m.t.app->frames(1, 0.5);
  EXPECT_EQ(Scenes::activeName(), "ParentalScreen");
}

// Unlike a release after too short a hold, which leaves the ring's fill standing, a cancel empties
// it.
TEST(ParentalGateTest, ATouchTheSystemCancelsIsNoReleaseAndEmptiesTheRing) {
  Menu m;
  const glm::vec2 button = centreOf(m.t, "/Canvas/BtnParental");
  Input::touchDown(0, button);
  m.t.app->frames(6, 0.5);  // 3 s, more than the hold time
  Input::touchCancel(0, button);
  m.t.app->frames(2, 0.5);
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  EXPECT_FLOAT_EQ(m.ring(), 0.0f);
  EXPECT_EQ(m.clicks(), 0);
  // The next real hold counts from zero.
  Input::touchDown(0, button);
  // Counts towards the same hold as the five frames below: 0.5 s + 2.5 s = 3 s, just over the
  // limit.
  m.t.app->frames(1, 0.5);
  EXPECT_FLOAT_EQ(m.ring(), 0.2f);
  m.t.app->frames(5, 0.5);
  Input::touchUp(0, button);
  m.t.app->frames(1, 0.5);
  EXPECT_EQ(Scenes::activeName(), "ParentalScreen");
}

TEST(ParentalGateTest, APressLeftBehindByAnotherSceneDoesNotCountOnTheNextVisit) {
  Menu m;
  Input::touchDown(0, centreOf(m.t, "/Canvas/BtnParental"));
  m.t.app->frames(1, 0.5);
  // A second finger starts a game while the first still holds the padlock;
  // the child comes back to the menu later.
  m.revisit();
  Input::touchUp(0, {0, 0});
  // 3 s, longer than the hold time: a press remembered from the old menu would have filled the
  // ring by now.
  m.t.app->frames(6, 0.5);
  EXPECT_FLOAT_EQ(m.ring(), 0.0f);
  const glm::vec2 button = centreOf(m.t, "/Canvas/BtnParental");
  m.t.tap(button);  // a short tap must not open the gate
  m.t.frames(1);
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

// ---- Exit ----

TEST(ExitTest, TheFlagsChooseTheMenuQuittingOrTheNamedScene) {
  struct Case {
    bool toMainMenu, toExitApp;
    std::string sceneName;
    std::string expectScene;
    bool quits;
  };
  // The flags are looked at in order: the menu first, then quitting, and the scene name when both
  // are off. Quitting is just a request to the platform, so in that row the active scene stays
  // ExitHere.
  const Case cases[] = {
      {true, true, "Elsewhere", "MainMenu", false},  // the menu wins over quitting
      {false, false, "Elsewhere", "Elsewhere", false},
      {false, true, "Elsewhere", "ExitHere", true},
      {false, false, "", "ExitHere", false},  // no such scene: stays, with a log line
  };
  for (const Case& c : cases) {
    TestApp t;
    GameHelper::resetForNewRun();
    game::registerScenes();
    Scenes::add("Elsewhere", [](Scene& s) { s.create("Plain"); });
    t.loadBuilt("ExitHere", [&](Scene& s) {
      SceneObject& canvas = game::ui::canvas(s);
      auto& exit = game::ui::button(canvas, "Exit", "", {0, 0}, {200, 200}).object().add<game::Exit>();
      // Set while the scene is being built, before its first frame, so the component does not run
      // a frame with the default flags.
      exit.toMainMenu = c.toMainMenu;
      exit.toExitApp = c.toExitApp;
      exit.sceneName = c.sceneName;
    });
    t.frames(1);
    t.click("/Canvas/Exit");
    t.frames(1);
    EXPECT_EQ(Scenes::activeName(), c.expectScene) << c.sceneName << c.toMainMenu << c.toExitApp;
    // The last row is the one with an empty name, so an empty name and the complaint must go
    // together.
    EXPECT_EQ(Log::claim("no scene named"), c.sceneName.empty()) << c.sceneName;
    EXPECT_EQ(t.platform().quitRequested, c.quits);
  }
  GameHelper::resetForNewRun();
}

TEST(ExitTest, AnAdShowingExitPreloadsOnStartAndLeavesWithoutWaitingForTheAd) {
  TestApp t;
  GameHelper::resetForNewRun();
  game::registerScenes();
  // The second argument makes it the kind of back button that shows an ad on the way out.
  t.loadBuilt("WithAd", [](Scene& s) { game::ui::backButton(game::ui::canvas(s), true); });
  t.frames(1);
  EXPECT_TRUE(Log::contains("*** RequestInterstitial"));
  // Drops the preload's line, so the request found after the tap has to be a new one, made for the
  // next ad.
  Log::clearCaptured();
  t.click("/Canvas/BackButton");
  EXPECT_TRUE(Log::contains("*** ShowIntestitial"));
  EXPECT_TRUE(Log::claim("Interstitial ad is not ready yet."));
  EXPECT_TRUE(Log::contains("*** RequestInterstitial"));
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
  EXPECT_TRUE(Log::claim("failed to load an ad with error : no ad provider on this platform"));  // none installed
  GameHelper::resetForNewRun();
}

// ---- layout ----

TEST(FrameLayoutTest, EveryButtonOfBothScreensIsWholeOnScreenAt16By9And4By3WithoutOverlaps) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{1920, 1080}}) {
    for (const char* scene : {"MainMenu", "ParentalScreen"}) {
      AppOptions o;
      o.width = w;
      o.height = h;
      TestApp t(o);
      GameHelper::resetForNewRun();
      game::registerScenes();
      t.app->start(scene);
      t.frames(1);
      std::vector<std::pair<std::string, Rect>> shown;  // controls visible at start
      // Passing true includes hidden buttons, such as those of the closed rate dialog. They must
      // fit on the screen as well, but the overlap check below leaves them out, because a dialog
      // is meant to lie over the other buttons.
      for (Button* b : t.find("/Canvas")->getAllInChildren<Button>(true)) {
        const Rect r = b->object().get<RectTransform>()->screenRect();
        const std::string where =
            std::string(scene) + " " + b->object().path() + " at " + std::to_string(w) + "x" + std::to_string(h);
        EXPECT_GE(r.x, 0.0f) << where;
        EXPECT_GE(r.y, 0.0f) << where;
        EXPECT_LE(r.x + r.width, static_cast<float>(w)) << where;
        EXPECT_LE(r.y + r.height, static_cast<float>(h)) << where;
        if (b->object().activeInHierarchy()) {
          for (const auto& [other, o2] : shown) {
            const bool apart =
                r.x >= o2.x + o2.width || o2.x >= r.x + r.width || r.y >= o2.y + o2.height || o2.y >= r.y + r.height;
            EXPECT_TRUE(apart) << where << " overlaps " << other;
          }
          shown.emplace_back(b->object().path(), r);
        }
      }
      // Guards against passing on nothing: if the search found too few buttons, the loops above
      // would have had little to check.
      EXPECT_GE(shown.size(), std::string(scene) == "MainMenu" ? 14u : 6u);
    }
  }
  GameHelper::resetForNewRun();
}

TEST(ExitCloneTest, ACopiedBackButtonLeavesOnceThroughItsOwnExit) {
  TestApp t;
  game::GameHelper::resetForNewRun();
  game::registerScenes();
  t.loadBuilt("WithTemplate", [](engine::Scene& s) {
    engine::SceneObject& c = game::ui::canvas(s);
    game::ui::backButton(c, true);  // awake, so a copy would inherit what it set up
  });
  engine::SceneObject& copy = engine::clone(*t.find("/Canvas/BackButton"), t.find("/Canvas"));
  // Both buttons hang under the same parent with the same name, so without a new one the path
  // could lead to the original.
  copy.setName("Copy");
  t.frames(1);
  // Clears what starting the two buttons logged, leaving the lines of the tap alone to be counted.
  engine::Log::clearCaptured();
  t.click("/Canvas/Copy");
  EXPECT_EQ(engine::Scenes::activeName(), "MainMenu");
  const auto& lines = engine::Log::captured();
  // Exactly one line: a copy that still called the original's Exit as well as its own would log
  // two, and one that lost its handler would log none.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const engine::LogLine& l) { return l.text == "*** ShowIntestitial"; }),
            1);
  // No ad provider is installed: the loads fail and the way out shows none.
  EXPECT_TRUE(engine::Log::claim("failed to load an ad with error : no ad provider on this platform"));
  EXPECT_TRUE(engine::Log::claim("Interstitial ad is not ready yet."));
}
