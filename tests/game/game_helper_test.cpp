// The shared shuffles, captions, links and consent of GameHelper.

#include <gtest/gtest.h>

#include <map>

#include "game/catalogue.h"
#include "game/shared/game_helper.h"
#include "game/shared/win_script.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using testing_support::TestApp;

// The two sizes at which a shuffle has nothing to swap. The empty vector matters because a loop
// bound of size minus one would wrap round on an unsigned zero.
TEST(RandomizeArrayTest, EmptyAndSingleArraysAreUnchanged) {
  Random::seed(3);
  std::vector<int> empty;
  GameHelper::RandomizeArray(empty);
  EXPECT_TRUE(empty.empty());
  std::vector<int> one{42};
  GameHelper::RandomizeArray(one);
  EXPECT_EQ(one, std::vector<int>{42});
}

TEST(RandomizeArrayTest, TwoElementsSwapAboutHalfTheTime) {
  Random::seed(5);
  int swapped = 0;
  const int runs = 20000;
  for (int i = 0; i < runs; ++i) {
    // Each run starts again from 0, 1, so a 1 in front means that this one shuffle swapped the
    // pair.
    std::array<int, 2> a{0, 1};
    GameHelper::RandomizeArray(a);
    swapped += a[0] == 1;
  }
  // With 20000 fair runs the share has a standard deviation of about 0.0035, so 0.02 allows more
  // than five of them, while a shuffle that always or never swaps lands 0.5 away.
  EXPECT_NEAR(swapped / static_cast<double>(runs), 0.5, 0.02);
}

TEST(RandomizeArrayTest, AllSixOrdersOfThreeAreEquallyLikely) {
  Random::seed(11);
  std::map<std::vector<int>, int> seen;
  const int runs = 60000;
  for (int i = 0; i < runs; ++i) {
    // Every shuffle starts from the same order. Shuffling the previous result again would blur a
    // bias towards certain orders.
    std::vector<int> v{0, 1, 2};
    GameHelper::RandomizeArray(v);
    ++seen[v];
  }
  // An order that never came up has no entry in the map, so the sum below would leave out its
  // share of the error; hence the check comes first and stops the test.
  ASSERT_EQ(seen.size(), 6u);
  // Chi-squared with 5 degrees of freedom; 20.5 is the 0.1% critical value.
  double chi = 0;
  for (const auto& [order, count] : seen) {
    // 60000 runs over six orders expect 10000 of each; an order seen 10100 times adds 100 * 100 /
    // 10000 = 1 to the sum.
    const double expected = runs / 6.0;
    chi += (count - expected) * (count - expected) / expected;
  }
  EXPECT_LT(chi, 20.5);
}

TEST(ShuffleTest, UsesTheGivenGeneratorAndReturnsTheArray) {
  // Two generators with the same seed give the same numbers, so equal results below show that the
  // order comes from the generator passed in.
  std::mt19937 a(9), b(9);
  std::vector<int> x{1, 2, 3, 4, 5, 6, 7, 8}, y = x;
  // Comparing addresses proves that the result refers to the caller's own vector and not to a
  // copy.
  EXPECT_EQ(&GameHelper::Shuffle(x, a), &x);
  GameHelper::Shuffle(y, b);
  EXPECT_EQ(x, y);
  // Sorting shows that no element was lost or doubled. It has to follow the comparison with y,
  // since it destroys the shuffled order.
  std::sort(x.begin(), x.end());
  EXPECT_EQ(x, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(GameHelperComponentTest, CaptionsFollowTheLanguageAndEnglishKeepsTheScenes) {
  struct Case {
    int idioma;
    const char *rate, *more, *share;
  };
  // Language 7 has no captions of its own and must end up with the English ones. The bytes C3 A1
  // are the UTF-8 form of á, and the escape ends there because s is not a hex digit.
  for (const Case& c : {Case{0, "Rate", "More games", "Share"}, Case{1, "Puntuar", "M\xC3\xA1s juegos", "Compartir"},
                        Case{2, "Avalie", "Mais jogos", "Compartilhar"}, Case{7, "Rate", "More games", "Share"}}) {
    TestApp t;
    GameHelper::resetForNewRun();
    // Set after the reset, which would undo it, and before the scene is built, so that the helper
    // finds the language from its first frame.
    GameHelper::IDIOMA = c.idioma;
    t.loadBuilt("Captions", [](Scene& s) {
      auto& o = s.create("Helper");
      auto& h = o.add<GameHelper>();
      h.txtRate = &o.createChild("Rate").add<Text>("Rate");
      h.txtMoreGames = &o.createChild("More").add<Text>("More games");
      h.txtShare = &o.createChild("Share").add<Text>("Share");
    });
    t.frames(1);
    EXPECT_EQ(t.find("/Helper/Rate")->get<Text>()->text(), c.rate) << c.idioma;
    EXPECT_EQ(t.find("/Helper/More")->get<Text>()->text(), c.more);
    EXPECT_EQ(t.find("/Helper/Share")->get<Text>()->text(), c.share);
  }
  // The language is static and the last case leaves it at 7, so the run defaults are put back.
  GameHelper::resetForNewRun();
}

TEST(GameHelperComponentTest, StoreLinksAreTheStoreAppsOnAndroidAndTheWebPagesElsewhere) {
  for (const bool android : {true, false}) {
    SCOPED_TRACE(android ? "Android" : "desktop");
    TestApp t;
    t.platform().android = android;
    Settings::setText("store_app_link", "market://details?id=test.app");
    Settings::setText("publisher_search_link", "market://search?q=pub:Test");
    Settings::setText("store_web_page", "https://store.example/test.app");
    Settings::setText("publisher_web_page", "https://store.example/pub/Test");
    t.loadBuilt("Links", [](Scene& s) { s.create("Helper").add<GameHelper>(); });
    auto* h = t.find("/Helper")->get<GameHelper>();
    h->openRate();
    h->openLinkTolvimar();
    h->openLink("https://example.org/nubaro");
    h->shareGame();
    const std::vector<std::string> expected =
        android
            ? std::vector<std::string>{"market://details?id=test.app", "market://search?q=pub:Test", "https://example.org/nubaro"}
            : std::vector<std::string>{"https://store.example/test.app", "https://store.example/pub/Test",
                                       "https://example.org/nubaro"};
    // The whole list is compared, so the order of the calls counts, and sharing must not add a
    // fourth address. The link given directly is the same on both platforms.
    EXPECT_EQ(t.platform().openedUrls, expected);
    // Android shares through its sheet; elsewhere the store page goes to the clipboard.
    EXPECT_EQ(t.platform().shares.size(), android ? 1u : 0u);
    EXPECT_EQ(t.platform().clipboard, android ? "" : "https://store.example/test.app");
  }
}

TEST(GameHelperComponentTest, AnEmptyLinkOrAMissingLinkSettingOpensNothingAndSaysSo) {
  TestApp t;
  Settings::setText("store_web_page", "");
  t.loadBuilt("NoLinks", [](Scene& s) { s.create("Helper").add<GameHelper>(); });
  auto* h = t.find("/Helper")->get<GameHelper>();
  h->openLink("");
  h->openRate();
  EXPECT_TRUE(t.platform().openedUrls.empty());
  // The two messages differ: an empty address handed in is reported for the button, an empty
  // setting by the page it should have named.
  EXPECT_TRUE(Log::claim("no link to open for this button"));
  EXPECT_TRUE(Log::claim("no link to open for the store page"));
}

TEST(GameHelperTest, EachAppStartsFromTheRunDefaults) {
  {
    // The inner block destroys the first app before the next one is made. Each static gets a value
    // other than its default, so one that carried over would show.
    TestApp t;
    GameHelper::IDIOMA = 2;
    GameHelper::DIFICULTAD = 1;
    GameHelper::GAME_CONTROL = 1;
    GameHelper::GDPR_ACCEPTED = false;
    GameHelper::FIRST_TIME = false;
    GameHelper::SHOW_HELP = false;
    game::WinScript::SCORE = 40;
  }
  TestApp next;
  EXPECT_EQ(GameHelper::IDIOMA, 0);
  EXPECT_EQ(GameHelper::DIFICULTAD, 0);
  EXPECT_EQ(GameHelper::GAME_CONTROL, 0);
  EXPECT_TRUE(GameHelper::GDPR_ACCEPTED);
  EXPECT_TRUE(GameHelper::FIRST_TIME);
  EXPECT_TRUE(GameHelper::SHOW_HELP);
  EXPECT_EQ(game::WinScript::SCORE, 0);
}

// The keys the collection writes are its own for the preferences store: kept
// whatever else a damaged file holds. A foreign key that only looks alike is not.
TEST(GameHelperTest, TheCollectionsOwnPreferencesAreKnownByName) {
  // The near misses mark the limits: GAME needs a number after it, score slot 9 is known but 10 is
  // not, the part before HScore must be a known game, and case counts.
  const std::pair<const char*, bool> cases[] = {
      {"GAME2", true},
      {"GAME12", true},
      {"SOUND_ON", true},
      {"LANGUAGE", true},
      {"RATE_COUNT", true},
      {"GDPR_ACCEPTED", true},
      {"Game6_BreakoutHScore9", true},
      {"Game6_BreakoutHScoreName0", true},
      {"Game2_ClasificarPrimeraVez", true},
      {"GAME", false},
      {"GAMEx", false},
      {"Game6_BreakoutHScore10", false},
      {"NoGameHScore0", false},
      {"sound_on", false},
  };
  // All cases share this one check, so the key is printed to tell which of them failed.
  for (const auto& [key, own] : cases) EXPECT_EQ(GameHelper::ownsPreference(key, game::games()), own) << key;
}
