// The result screen: its presentation and timing, captions, the high-score
// table and its name dialog, and the two buttons.

#include <gtest/gtest.h>

#include "game/shared/line_highlight.h"
#include "result_fixture.h"

using namespace engine;
using game::WinLayerOptions;
using game::WinScript;
using testing_support::ResultFixture;

namespace {
// The scene's name is also the prefix of the stored keys, so each game has its own table.
const std::string G = ResultFixture::kScene;

// Stored entries count from 0 while the Linea objects on screen count from 1: HScore0 is shown on
// Linea1.
std::string scoreKey(int i) { return G + "HScore" + std::to_string(i); }
std::string nameKey(int i) { return G + "HScoreName" + std::to_string(i); }

// A table already set up: line i holds `scores[i]` under the name "N<i>".
void storeTable(const std::array<int, 10>& scores) {
  // The 0 marks the table as already set up, so switching the layer on does not run the first-time
  // fill. Call storeTable before switchOn.
  Prefs::setInt(G + "PrimeraVez", 0);
  for (int i = 0; i < 10; ++i) {
    Prefs::setInt(scoreKey(i), scores[static_cast<size_t>(i)]);
    Prefs::setString(nameKey(i), "N" + std::to_string(i));
  }
}

// Takes the on-screen number, 1 to 10, not the stored index. A line that is not found counts as
// not highlighted.
bool highlighted(ResultFixture& f, int line) {
  SceneObject* o = f.t.find("/Canvas/WinLayer/scoreLayer/Puntuaciones/Linea" + std::to_string(line));
  return o && o->get<game::LineHighlight>()->isActiveAndEnabled();
}

int particlesAlive(ResultFixture& f) {
  int n = 0;
  for (auto* p : f.layer()->getAllInChildren<ParticleSystem>()) n += static_cast<int>(p->aliveCount());
  return n;
}

// With a score earning a line, the dialog opens at 5 s: types the name and saves.
void saveName(ResultFixture& f, const std::string& name) {
  // The wait is counted from switch-on, so call this straight after switchOn().
  f.t.seconds(5.0);
  // A failed ASSERT leaves this helper only; the calling test carries on with its own checks.
  ASSERT_TRUE(f.active("dialogSaveScore"));
  f.click("dialogSaveScore/Panel/NameInput");
  Input::typeText(name);
  // Typing and saving are kept a frame apart, so that the field has taken the text when Save is
  // pressed.
  f.t.frames(1);
  f.click("dialogSaveScore/Panel/Save");
}
}  // namespace

TEST(WinScriptTest, WinAndLosePresentations) {
  struct Case {
    bool winText;
    const char* sound;
  };
  for (const Case c : {Case{true, "win"}, Case{false, "lose"}}) {
    SCOPED_TRACE(c.sound);
    WinLayerOptions o;
    o.winText = c.winText;
    ResultFixture f(o);
    EXPECT_FALSE(f.layer()->activeSelf());
    f.switchOn();
    EXPECT_EQ(ResultFixture::logged("*** RequestInterstitial"), 1);
    EXPECT_EQ(f.win().gameName, G);
    ASSERT_EQ(playLog().size(), 1u);
    EXPECT_EQ(playLog()[0].clip, c.sound);
    EXPECT_EQ(f.active("textWin"), c.winText);
    // Checked for the lose layer too: its caption is filled in even though the text object stays
    // hidden.
    EXPECT_EQ(f.text("textWin"), "GOOD JOB!");

    // The particles are due between 1.75 s and 1.85 s after switch-on, and on a win layer only.
    f.t.seconds(1.75);
    EXPECT_FALSE(f.active("Particles"));
    f.t.seconds(0.1);
    EXPECT_EQ(f.active("Particles"), c.winText);
    EXPECT_EQ(particlesAlive(f) > 0, c.winText);

    f.t.seconds(3.1);  // 4.95 s after switch-on
    EXPECT_FALSE(f.active("menuExit"));
    // This step reaches 5 s. Without a score to show, the buttons replace the praise directly,
    // with no table or dialog between.
    f.t.seconds(0.05);
    EXPECT_TRUE(f.active("menuExit"));
    EXPECT_FALSE(f.active("textWin"));
    EXPECT_FALSE(f.active("scoreLayer"));
    EXPECT_FALSE(f.active("dialogSaveScore"));
  }
}

TEST(WinScriptTest, ThePraiseIsSpokenInTheLanguageAfterTheFanfareAndTheButtonsComeFaintAndGrowing) {
  // Indexed by IDIOMA: 0 English, 1 Spanish, 2 Portuguese.
  const char* voices[] = {"praise_en", "praise_es", "praise_pt"};
  for (int idioma = 0; idioma < 3; ++idioma) {
    SCOPED_TRACE(idioma);
    ResultFixture f;
    game::GameHelper::IDIOMA = idioma;
    f.switchOn();
    EXPECT_TRUE(f.active("waitingPlaces"));
    EXPECT_FALSE(f.active("menuExit"));
    EXPECT_EQ(f.t.find("/Canvas/WinLayer/loseFriend"), nullptr) << "the lose layer's friend only";
    // The two steps bracket the start of the voice: nothing but the fanfare at 1.1 s, the praise
    // begun by 1.3 s.
    f.t.seconds(1.1);
    ASSERT_EQ(playLog().size(), 1u) << "the fanfare first";
    f.t.seconds(0.2);
    ASSERT_EQ(playLog().size(), 2u);
    EXPECT_EQ(playLog()[1].clip, voices[idioma]);
    // The buttons' own pictures grow, faint, where the buttons will stand.
    for (const char* name : {"Exit", "Continue"}) {
      SCOPED_TRACE(name);
      SceneObject* place = f.t.find(std::string("/Canvas/WinLayer/waitingPlaces/") + name + "Place");
      SceneObject* button = f.t.find(std::string("/Canvas/WinLayer/menuExit/") + name);
      EXPECT_EQ(place->get<Image>()->spriteName(), button->get<Image>()->spriteName());
      EXPECT_LT(place->get<Image>()->color().a, 0.6f);
      EXPECT_EQ(place->get<RectTransform>()->sizeDelta(), button->get<RectTransform>()->sizeDelta());
      EXPECT_LT(place->transform().localScale().x, 0.9f);
    }
    SceneObject* place = f.t.find("/Canvas/WinLayer/waitingPlaces/ContinuePlace");
    const float before = place->transform().localScale().x;
    f.t.seconds(0.3);
    EXPECT_GT(place->transform().localScale().x, before);
    // 1.1 + 0.2 + 0.3 + 3.4 makes 5.0 s since switch-on; the extra 0.05 s below puts the button
    // checks just past that moment.
    f.t.seconds(3.4);
    EXPECT_NEAR(place->transform().localScale().x, 1.0f, 0.01f) << "full size when the button comes";
    f.t.seconds(0.05);  // 5 s: the buttons come when they always did, and the places go
    EXPECT_TRUE(f.active("menuExit"));
    EXPECT_FALSE(f.active("waitingPlaces"));
    EXPECT_EQ(playLog().size(), 2u);
  }
  WinLayerOptions lose;
  lose.winText = false;
  ResultFixture f(lose);
  f.switchOn();
  // No words on a lose layer, but a friend: the smiling ball, over the buttons to come.
  EXPECT_TRUE(f.active("loseFriend"));
  EXPECT_FALSE(f.active("textWin"));
  EXPECT_TRUE(f.active("waitingPlaces"));
  f.t.seconds(5.0);
  ASSERT_EQ(playLog().size(), 1u) << "a lose layer says no praise";
  EXPECT_TRUE(f.active("loseFriend"));
  // It bobs while the child waits, then rests: the screen left alone is still.
  f.t.seconds(0.5);
  // Sampled at 5.5 s and again at 6 s. The compare is exact, so even a slight leftover bob would
  // fail it.
  const glm::vec3 rest = f.t.find("/Canvas/WinLayer/loseFriend")->transform().localPosition();
  f.t.seconds(0.5);
  EXPECT_EQ(f.t.find("/Canvas/WinLayer/loseFriend")->transform().localPosition(), rest);
  EXPECT_EQ(playLog()[0].clip, "lose");
}

// The praise and the buttons' growing pictures never overlap, at any shape
// of screen, with or without a score to follow.
TEST(WinScriptTest, ThePraiseStandsClearOfTheComingButtonsAtEveryShape) {
  // Strict comparisons, so rectangles that merely share an edge do not overlap: one spanning 0 to
  // 10 and one starting at 10 are clear of each other.
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  for (bool withScore : {false, true}) {
    for (const glm::ivec2 size : {glm::ivec2{1280, 720}, {1080, 1920}, {2400, 1080}, {1280, 420}, {768, 1024}}) {
      SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << (withScore ? " with a score" : ""));
      WinLayerOptions o;
      o.winScore = withScore;
      ResultFixture f(o);
      // The new size gets a frame of its own before the layer is switched on, so the layer is
      // presented at the shape under test.
      f.t.app->resize(size.x, size.y);
      f.t.frames(1);
      f.switchOn();
      // Just short of 5 s: the pictures are at their largest, and a moment later they and the
      // praise would be gone.
      f.t.seconds(4.9);  // the pictures have grown to their full size
      ASSERT_TRUE(f.active("textWin") && f.active("waitingPlaces"));
      const Rect praise = f.t.find("/Canvas/WinLayer/textWin")->get<RectTransform>()->screenRect();
      for (const char* place : {"ExitPlace", "ContinuePlace"}) {
        const Rect picture = f.t.find(std::string("/Canvas/WinLayer/waitingPlaces/") + place)->get<RectTransform>()->screenRect();
        EXPECT_FALSE(overlap(praise, picture)) << place;
        EXPECT_GT(praise.y, picture.y) << "the praise stands above";
      }
    }
  }
}

TEST(WinScriptTest, CaptionsFollowTheLanguageAndOtherCodesKeepTheScenes) {
  struct Case {
    int idioma;
    const char *message, *continueCaption, *exitCaption;
  };
  // Code 5 has no captions of its own and keeps the English ones in the scene. The Spanish text is
  // split into two literals because a hex escape takes in as many hex digits as follow, and the B
  // of BIEN is one.
  for (const Case c : {Case{0, "GOOD JOB!", "Continue", "Exit"},
                       Case{1,
                            "\xC2\xA1"
                            "BIEN HECHO!",
                            "Continuar", "Salir"},
                       Case{2, "BEM FEITO!", "Continuar", "Sair"}, Case{5, "GOOD JOB!", "Continue", "Exit"}}) {
    SCOPED_TRACE(c.idioma);
    ResultFixture f;
    game::GameHelper::IDIOMA = c.idioma;
    f.switchOn();
    EXPECT_EQ(f.text("textWin"), c.message);
    EXPECT_EQ(f.text("menuExit/TxtContinue"), c.continueCaption);
    EXPECT_EQ(f.text("menuExit/TxtExit"), c.exitCaption);
  }
}

TEST(WinScriptTest, FreshTableShowsTheCpuNamesAndNoDialogThenTheMenuAtEightSeconds) {
  WinLayerOptions o;
  o.winScore = true;
  ResultFixture f(o);
  f.switchOn();
  EXPECT_EQ(ResultFixture::logged("CARGAR TABLA INICIAL"), 1);
  EXPECT_EQ(Prefs::getInt(G + "PrimeraVez", 1), 0);
  // The first display marks the table as set up but stores no entries yet, although ten names and
  // zeros are shown.
  EXPECT_FALSE(Prefs::hasKey(scoreKey(0)));

  f.t.seconds(5.0);
  EXPECT_TRUE(f.active("scoreLayer"));
  EXPECT_EQ(f.text("textWin"), "YOUR SCORE \n 0");
  for (int i = 0; i < 10; ++i) {
    const std::string line = "scoreLayer/Puntuaciones/Linea" + std::to_string(i + 1);
    EXPECT_EQ(f.text(line + "/Name"), WinScript::kCpuNames[static_cast<size_t>(i)]);
    EXPECT_EQ(f.text(line + "/Score"), "0");
    EXPECT_FALSE(highlighted(f, i + 1));
  }
  // A score of 0 is not higher than any of the ten zeros, so it earns no line and no name is asked
  // for.
  EXPECT_FALSE(f.active("dialogSaveScore"));
  // 5 + 2.95 = 7.95 s, so the next step crosses the 8 s at which the menu follows the table.
  f.t.seconds(2.95);
  EXPECT_FALSE(f.active("menuExit"));
  f.t.seconds(0.05);
  EXPECT_TRUE(f.active("menuExit"));
  EXPECT_FALSE(f.active("textWin"));
  EXPECT_TRUE(f.active("scoreLayer"));
}

TEST(WinScriptTest, ScoreGoesAboveTheFirstStrictlyLowerLine) {
  WinLayerOptions o;
  o.winScore = true;
  ResultFixture f(o);
  storeTable({120, 100, 0, 0, 0, 0, 0, 0, 0, 0});
  // The static SCORE is what the layer shows and ranks, so it is set before switch-on.
  WinScript::SCORE = 120;
  f.switchOn();
  EXPECT_EQ(ResultFixture::logged("CARGAR TABLA INICIAL"), 0);
  struct Case {
    int points, index;
  };
  // An equal score ranks below the one already there: 121 beats 120 and gets index 0, while 120
  // ties it, beats 100 and gets 1. 1 beats the first zero at index 2. 0 ties the zeros and -5 is
  // under them, so both give -1, meaning no line.
  for (const Case c : {Case{121, 0}, Case{120, 1}, Case{101, 1}, Case{100, 2}, Case{1, 2}, Case{0, -1}, Case{-5, -1}}) {
    EXPECT_EQ(f.win().isHisghScore(c.points), c.index) << c.points;
  }
  f.t.seconds(5.0);
  EXPECT_TRUE(f.active("dialogSaveScore"));
  // The dialog counts from 1, so index 1 reads as position 2.
  EXPECT_EQ(f.text("dialogSaveScore/Panel/dialogTxtPosition"), "Position: 2");
  EXPECT_EQ(f.win().scorePosition, 1);
  EXPECT_EQ(f.text("textWin"), "YOUR SCORE \n 120");
  // Now 10 s after switch-on, well past the 8 s at which the menu comes when there is no name to
  // enter.
  f.t.seconds(5.0);
  EXPECT_FALSE(f.active("menuExit"));  // only after saving
}

TEST(WinScriptTest, SavingAtTheTopShiftsTheTableAndAtTheBottomReplacesTheLastLine) {
  struct Case {
    int score;
    int position;
    std::array<int, 10> scores;
    std::array<const char*, 10> names;
  };
  // The scores all differ, so an entry shifted too far, or not at all, shows up in the compare.
  const std::array<int, 10> before{100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
  // With 200 the new entry takes index 0, the others move down one and the old last line (10, N9)
  // drops off. With 15 only that last line is lower, so it is replaced and nothing else moves.
  for (const Case& c :
       {Case{200, 0, {200, 100, 90, 80, 70, 60, 50, 40, 30, 20}, {"Ana", "N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"}},
        Case{15, 9, {100, 90, 80, 70, 60, 50, 40, 30, 20, 15}, {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "Ana"}}}) {
    SCOPED_TRACE(c.position);
    WinLayerOptions o;
    o.winScore = true;
    ResultFixture f(o);
    storeTable(before);
    WinScript::SCORE = c.score;
    f.switchOn();
    saveName(f, "Ana");
    EXPECT_TRUE(ResultFixture::logged("dialogTxtNameInput Ana"));
    for (int i = 0; i < 10; ++i) {
      const auto at = static_cast<size_t>(i);
      EXPECT_EQ(Prefs::getInt(scoreKey(i)), c.scores[at]) << i;
      EXPECT_EQ(Prefs::getString(nameKey(i)), c.names[at]) << i;
      const std::string line = "scoreLayer/Puntuaciones/Linea" + std::to_string(i + 1);
      EXPECT_EQ(f.text(line + "/Name"), c.names[at]);
      EXPECT_EQ(f.text(line + "/Score"), std::to_string(c.scores[at]));
      // Only the line just entered is highlighted; the other nine must be plain.
      EXPECT_EQ(highlighted(f, i + 1), i == c.position) << i;
    }
    // Saving uses up the score and opens the menu at once, without waiting for a set time.
    EXPECT_EQ(WinScript::SCORE, 0);
    EXPECT_FALSE(f.active("dialogSaveScore"));
    EXPECT_TRUE(f.active("menuExit"));
    EXPECT_FALSE(f.active("textWin"));
    // A second press of save (a second finger) enters nothing more.
    f.win().clickSaveScore();
    EXPECT_TRUE(Log::claim("save pressed without a table position; nothing saved"));
    // In the top case a repeated insert would push the 30 down over the last line's 20, so this
    // value shows that the table did not shift again.
    EXPECT_EQ(Prefs::getInt(scoreKey(9)), c.scores[9]);
    EXPECT_EQ(Prefs::getString(nameKey(c.position)), "Ana");
  }
}

TEST(WinScriptTest, NamesAreStoredAsTypedUpToTwelveCharactersAndEmptyAsPlayer) {
  struct Case {
    const char *typed, *stored;
  };
  // Only a truly empty name becomes Player; three spaces are kept, and so are spaces at the ends.
  // The sixteen letters are cut to twelve, and the tab and bell characters are dropped. The
  // \xC3\xAB pair is a single accented letter in UTF-8.
  for (const Case c : {Case{"", "Player"}, Case{"   ", "   "}, Case{" Zo\xC3\xAB ", " Zo\xC3\xAB "},
                       Case{"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"}, Case{"Tab\tBell\a", "TabBell"}}) {
    SCOPED_TRACE(c.typed);
    WinLayerOptions o;
    o.winScore = true;
    ResultFixture f(o);
    // Any score above 0 takes the top line of a fresh table, which moves the first CPU name to
    // index 1.
    WinScript::SCORE = 7;
    f.switchOn();
    saveName(f, c.typed);
    EXPECT_EQ(Prefs::getString(nameKey(0)), c.stored);
    EXPECT_EQ(Prefs::getInt(scoreKey(0)), 7);
    EXPECT_EQ(f.text("scoreLayer/Puntuaciones/Linea1/Name"), c.stored);
    EXPECT_EQ(Prefs::getString(nameKey(1)), "Michael_CPU");
  }
}

TEST(WinScriptTest, SpanishCaptionsKeepTheScoreAndPositionLinesEnglish) {
  WinLayerOptions o;
  o.winScore = true;
  ResultFixture f(o);
  game::GameHelper::IDIOMA = 1;
  WinScript::SCORE = 50;
  f.switchOn();
  EXPECT_EQ(f.text("textWin"),
            "\xC2\xA1"
            "BIEN HECHO!");
  // At 5 s the same text object changes from praise to score. The score and position lines stay
  // English in Spanish too, while the button captions are translated.
  f.t.seconds(5.0);
  EXPECT_EQ(f.text("textWin"), "YOUR SCORE \n 50");
  EXPECT_EQ(f.text("dialogSaveScore/Panel/dialogTxtPosition"), "Position: 1");
  EXPECT_EQ(f.text("menuExit/TxtContinue"), "Continuar");
  EXPECT_EQ(f.text("menuExit/TxtExit"), "Salir");
}

TEST(WinScriptTest, TheTableIsFilledOnceAndKeepsItsEntriesOnLaterDisplays) {
  WinLayerOptions o;
  o.winScore = true;
  ResultFixture f(o);
  f.ads->failLoads = true;  // no ad card over the second display
  WinScript::SCORE = 30;
  f.switchOn();
  saveName(f, "Leo");
  ASSERT_EQ(Prefs::getString(nameKey(0)), "Leo");

  // The game is played again: a fresh scene, a fresh layer.
  f.click("menuExit/Continue");
  f.t.frames(1);
  ASSERT_FALSE(f.layer()->activeSelf());
  // Lower than Leo's 30 but above the CPU zeros, so Mia goes in at index 1, which is Linea2 on
  // screen.
  WinScript::SCORE = 20;
  f.switchOn();
  saveName(f, "Mia");
  // The count covers both displays: the first fills the table and the second finds it already set
  // up.
  EXPECT_EQ(ResultFixture::logged("CARGAR TABLA INICIAL"), 1);
  EXPECT_EQ(Prefs::getString(nameKey(0)), "Leo");
  EXPECT_EQ(Prefs::getInt(scoreKey(0)), 30);
  EXPECT_EQ(Prefs::getString(nameKey(1)), "Mia");
  EXPECT_EQ(Prefs::getString(nameKey(2)), "Michael_CPU");
  // Two inserts moved each CPU name down two places, so the one now at index 9 began at index 7.
  EXPECT_EQ(Prefs::getString(nameKey(9)), "Liam_CPU");  // two CPU names pushed out
  EXPECT_TRUE(highlighted(f, 2));
  EXPECT_TRUE(Log::claim("no house ad (loads are set to fail)"));
  EXPECT_TRUE(Log::claim("Interstitial ad is not ready yet."));
}

TEST(WinScriptTest, ContinueReloadsTheGameAndExitGoesToTheMenuBothTryingTheAd) {
  for (const char* button : {"Continue", "Exit"}) {
    SCOPED_TRACE(button);
    ResultFixture f;
    f.switchOn();
    f.t.seconds(5.0);
    // Kept only to compare addresses after the reload; it must not be dereferenced once Continue
    // has replaced the scene.
    SceneObject* oldLayer = f.layer();
    f.click(std::string("menuExit/") + button);
    EXPECT_EQ(ResultFixture::logged("*** ShowIntestitial"), 1);
    EXPECT_EQ(Scenes::activeName(), std::string(button) == "Continue" ? G : "MainMenu");
    if (std::string(button) == "Continue") {
      ASSERT_NE(f.layer(), nullptr);
      EXPECT_NE(f.layer(), oldLayer);
      EXPECT_FALSE(f.layer()->activeSelf());
    }
  }
  // Both buttons pressed in one frame: one ad attempt, one scene change.
  ResultFixture f;
  f.switchOn();
  // The first press wins: the exit is called before the continue, so the run ends in MainMenu and
  // the second call starts neither an ad nor a scene change.
  f.win().returnToMainMenu();
  f.win().clickContinue();
  f.t.frames(1);
  EXPECT_EQ(ResultFixture::logged("*** ShowIntestitial"), 1);
  EXPECT_TRUE(Log::claim("Interstitial ad is not ready yet."));  // pressed before the ad loaded
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}
