// The grown-ups' screen: its buttons, its wording in each language, the
// consent dialog and the way back to the menu.

#include <gtest/gtest.h>

#include "game/shared/game_helper.h"
#include "game/shared/parental_screen.h"
#include "game/scenes.h"
#include "parents_fixture.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

// Drives the grown-ups' screen by clicking objects by path in a headless app, then reads what came
// of it: which panels are active, their texts, the stored preferences, the sounds in the play log,
// and the platform's record of opened links and clipboard. Each test builds its own Parents, which
// resets the run's settings, picks the language, starts the scene and runs one frame, so the first
// click meets a screen that is already built. Tests change settings such as the privacy link or
// the failing of links after that, and the clicks are expected to obey the new values.
struct Parents : testing_support::ParentsFixture {
  using ParentsFixture::ParentsFixture;
  bool dialogOpen() { return t.find("/Canvas/GDPRLayer")->activeSelf(); }
};

}  // namespace

// The fallback of -1 given to getInt tells a stored 0 from a key that was never written, so a
// refusal has to be saved as an answer of its own.
TEST(ParentalScreenTest, ConsentRefusedThenAcceptedStoresZeroThenOne) {
  Parents p;
  EXPECT_FALSE(p.dialogOpen());
  EXPECT_FALSE(Prefs::hasKey("GDPR_ACCEPTED"));

  p.t.click("/Canvas/BtnConsent");
  EXPECT_TRUE(p.dialogOpen());
  p.t.click("/Canvas/GDPRLayer/BtnRefuse");
  EXPECT_FALSE(p.dialogOpen());
  EXPECT_FALSE(GameHelper::GDPR_ACCEPTED);
  EXPECT_EQ(Prefs::getInt("GDPR_ACCEPTED", -1), 0);

  // An earlier refusal does not lock the choice: the same button opens the dialog again and the
  // new answer replaces the 0 with 1.
  p.t.click("/Canvas/BtnConsent");
  p.t.click("/Canvas/GDPRLayer/BtnAccept");
  EXPECT_FALSE(p.dialogOpen());
  EXPECT_TRUE(GameHelper::GDPR_ACCEPTED);
  EXPECT_EQ(Prefs::getInt("GDPR_ACCEPTED", -1), 1);
}

TEST(ParentalScreenTest, WhileTheDialogIsOpenTheButtonsBehindItTakeNoTaps) {
  Parents p;
  p.t.click("/Canvas/BtnConsent");
  p.t.click("/Canvas/BtnShare");  // under the dialog's panel
  // This button would load MainMenu if the tap reached it, so the unchanged scene name below shows
  // that the open dialog stopped it.
  p.t.click("/Canvas/BackButton");
  EXPECT_EQ(Scenes::activeName(), "ParentalScreen");
  EXPECT_TRUE(p.dialogOpen());
}

TEST(ParentalScreenTest, ButtonsOpenTheWebPagesOnTheDesktopAndShareCopiesTheStorePage) {
  Parents p;
  // The link must not be empty here, because an empty one makes the privacy button show the about
  // page instead of opening a link.
  Settings::setText("privacy_link", "https://publisher.test/privacy");
  // The order of the clicks matters: openedUrls is compared below as an ordered list, one address
  // for each button.
  for (const char* b : {"/Canvas/BtnRate", "/Canvas/BtnMoreGames", "/Canvas/BtnPrivacy"}) p.t.click(b);
  EXPECT_EQ(p.t.platform().openedUrls,
            (std::vector<std::string>{GameHelper::URL_ANDROID_PLAYSTORE_GAME(), Settings::text("publisher_web_page"),
                                      "https://publisher.test/privacy"}));
  EXPECT_FALSE(p.t.find("/Canvas/AboutLayer")->activeSelf());
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // the address begins with https.
  for (const std::string& url : p.t.platform().openedUrls) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
  EXPECT_FALSE(p.t.find("/Canvas/Notice")->activeSelf());

  p.t.click("/Canvas/BtnShare");
  // On the desktop the share button hands nothing to the platform's share list; the store address
  // goes to the clipboard and the notice says so.
  EXPECT_TRUE(p.t.platform().shares.empty());
  EXPECT_EQ(p.t.platform().clipboard, GameHelper::URL_ANDROID_PLAYSTORE_GAME());
  ASSERT_TRUE(p.t.find("/Canvas/Notice")->activeSelf());
  EXPECT_EQ(p.text("/Canvas/Notice/Text"), "The store link is copied: paste it to share Nubaro.");
}

TEST(ParentalScreenTest, WithoutAPrivacyPagePrivacyShowsTheAboutPageAndOpensNoLink) {
  Parents p;
  Settings::setText("privacy_link", "");
  // The log may already hold sounds, so the tests compare its growth over a click and not its
  // absolute size.
  const size_t before = playLog().size();
  p.t.click("/Canvas/BtnPrivacy");
  EXPECT_EQ(playLog().size(), before + 1);  // one click, as every button
  EXPECT_TRUE(p.t.platform().openedUrls.empty());
  EXPECT_TRUE(p.t.find("/Canvas/AboutLayer")->activeSelf());
  EXPECT_FALSE(p.t.find("/Canvas/Notice")->activeSelf());
}

TEST(ParentalScreenTest, ALinkThatCannotOpenIsToldInTheLanguageOfTheRun) {
  // Indexed by the language number that the fixture takes: 0 English, 1 Spanish, 2 Portuguese.
  const char* told[] = {"This link could not be opened.", "No se pudo abrir este enlace.", "Não foi possível abrir este link."};
  for (int idioma = 0; idioma < 3; ++idioma) {
    // A new screen for each language, so its notice starts hidden and the first button has to
    // bring it up.
    Parents p(idioma);
    Settings::setText("privacy_link", "https://publisher.test/privacy");
    p.t.platform().failLinks = true;
    for (const char* b : {"/Canvas/BtnRate", "/Canvas/BtnMoreGames", "/Canvas/BtnPrivacy"}) {
      p.t.click(b);
      EXPECT_TRUE(Log::claim("cannot open link")) << b;
      ASSERT_TRUE(p.t.find("/Canvas/Notice")->activeSelf()) << b;
      EXPECT_EQ(p.text("/Canvas/Notice/Text"), told[idioma]) << b;
    }
  }
}

TEST(ParentalScreenTest, TheNoticeLiesClearOfEveryButtonAtEveryShape) {
  for (const auto& [w, h] : {std::pair{2400, 1080}, {1080, 1920}, {768, 1024}, {1170, 2532}, {1024, 768}}) {
    Parents p(0, sized(w, h));
    Settings::setText("privacy_link", "https://publisher.test/privacy");
    p.t.platform().failLinks = true;
    // With a link set and links made to fail, this one click is enough to raise the notice whose
    // place is measured.
    p.t.click("/Canvas/BtnPrivacy");
    EXPECT_TRUE(Log::claim("cannot open link"));
    const SceneObject* notice = p.t.find("/Canvas/Notice");
    ASSERT_TRUE(notice->activeSelf());
    const Rect n = notice->get<RectTransform>()->screenRect();
    for (const auto& child : p.t.find("/Canvas")->children()) {
      // Only active buttons directly under the canvas count; those inside panels such as the about
      // page are children of the panel and are not visited.
      if (!child->activeSelf() || !child->get<Button>()) continue;
      const Rect b = child->get<RectTransform>()->screenRect();
      // Two rectangles are apart when one ends before the other begins on at least one axis.
      // Shared edges pass: a notice ending at x = 300 beside a button starting at x = 300 gives
      // 300 <= 300, which is true.
      const bool apart = n.max().x <= b.x || b.max().x <= n.x || n.max().y <= b.y || b.max().y <= n.y;
      EXPECT_TRUE(apart) << w << "x" << h << ": the notice lies over " << child->name();
    }
  }
}

TEST(ParentalScreenTest, EveryButtonClicks) {
  Parents p;
  Settings::setText("privacy_link", "https://publisher.test/privacy");
  // The list is a route through the screen, so its order must hold: each button that opens a panel
  // is followed by one that closes it, or the panel would cover the next button. Sound is clicked
  // twice to end as it began, and the back button comes last because it leaves the scene.
  const char* buttons[] = {
      "/Canvas/BtnRate",    "/Canvas/BtnMoreGames",        "/Canvas/BtnShare", "/Canvas/BtnPrivacy",
      "/Canvas/BtnConsent", "/Canvas/GDPRLayer/BtnAccept", "/Canvas/BtnReset", "/Canvas/ResetDialog/BtnCancel",
      "/Canvas/BtnAbout",   "/Canvas/AboutLayer/BtnClose", "/Canvas/BtnSound", "/Canvas/BtnSound",
      "/Canvas/BackButton"};
  for (const char* b : buttons) {
    const size_t before = playLog().size();
    p.t.click(b);
    EXPECT_EQ(playLog().size(), before + 1) << b;
    // EXPECT_EQ does not stop the test, so this guard keeps back() from being called on an empty
    // log when a click made no sound.
    if (playLog().size() > before) {
      EXPECT_EQ(playLog().back().clip, "click") << b;
    }
  }
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

TEST(ParentalScreenTest, TheScreenAndTheDialogSpeakTheLanguageOfTheRun) {
  struct Case {
    int idioma;
    const char *rate, *more, *share, *title, *consent, *accept, *refuse;
  };
  const Case cases[] = {
      {0, "Rate", "More games", "Share", "For grown-ups", "Ads consent", "Accept", "Don't accept"},
      {1, "Puntuar", "Más juegos", "Compartir", "Para adultos", "Consentimiento de anuncios", "Aceptar", "No aceptar"},
      {2, "Avalie", "Mais jogos", "Compartilhar", "Para adultos", "Consentimento de anúncios", "Aceitar", "Não aceitar"},
  };
  for (const Case& c : cases) {
    Parents p(c.idioma);
    EXPECT_EQ(p.text("/Canvas/BtnRate/Text"), c.rate);
    EXPECT_EQ(p.text("/Canvas/BtnMoreGames/Text"), c.more);
    EXPECT_EQ(p.text("/Canvas/BtnShare/Text"), c.share);
    EXPECT_EQ(p.text("/Canvas/Title"), c.title);
    EXPECT_EQ(p.text("/Canvas/BtnConsent/Text"), c.consent);
    EXPECT_EQ(p.text("/Canvas/GDPRLayer/BtnAccept/Text"), c.accept);
    EXPECT_EQ(p.text("/Canvas/GDPRLayer/BtnRefuse/Text"), c.refuse);
    // Only one telling word of the long body is looked for, so the rest can be reworded without
    // touching the test.
    EXPECT_NE(p.text("/Canvas/GDPRLayer/Body")
                  .find(c.idioma == 0   ? "children"
                        : c.idioma == 1 ? "niños"
                                        : "crianças"),
              std::string::npos);
  }
}

TEST(ParentalScreenTest, TheBackButtonReturnsToTheMenu) {
  Parents p;
  p.t.click("/Canvas/BackButton");
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

TEST(ParentalScreenTest, TheAboutPageShowsTheVersionWhatIsKeptAndThatNothingIsSent) {
  const char* version[] = {"Version ", "Versión ", "Versão "};
  const char* nothingSent[] = {"Nothing is sent", "No se envía nada", "Nada é enviado"};
  for (int idioma = 0; idioma < 3; ++idioma) {
    Parents p(idioma);
    EXPECT_FALSE(p.t.find("/Canvas/AboutLayer")->activeSelf());
    p.t.click("/Canvas/BtnAbout");
    ASSERT_TRUE(p.t.find("/Canvas/AboutLayer")->activeSelf());
    // The version comes from the build's macro, so the expected text follows it without an edit
    // here.
    EXPECT_EQ(p.text("/Canvas/AboutLayer/Version"), std::string(version[idioma]) + NUBARO_VERSION);
    EXPECT_NE(p.text("/Canvas/AboutLayer/Body").find(nothingSent[idioma]), std::string::npos);
    p.t.click("/Canvas/AboutLayer/BtnClose");
    EXPECT_FALSE(p.t.find("/Canvas/AboutLayer")->activeSelf());
  }
}

TEST(ParentalScreenTest, TheSoundSwitchIsKeptAndShownAndHoldsForTheNextRun) {
  // Declared before the apps so that it is destroyed after them; all three runs read and write the
  // same preferences folder.
  testing_support::TempDir prefs;
  AppOptions o;
  o.prefsDir = prefs.path;
  {
    // The inner scopes end one app before the next begins, so only the stored preference can carry
    // the switch across.
    Parents p(0, o);
    EXPECT_EQ(p.text("/Canvas/BtnSound/Text"), "Sound: on");
    p.t.click("/Canvas/BtnSound");
    EXPECT_EQ(p.text("/Canvas/BtnSound/Text"), "Sound: off");
    EXPECT_EQ(p.t.find("/Canvas/BtnSound/Icon")->get<Image>()->spriteName(), "sound_off");
    EXPECT_TRUE(engine::muted());
    EXPECT_EQ(Prefs::getInt(GameHelper::SOUND_ON_KEY, -1), 0);
  }
  {
    TestApp t(o);
    EXPECT_FALSE(engine::muted()) << "a fresh engine plays";
    game::installServices();
    EXPECT_TRUE(engine::muted()) << "the program's start applies the stored switch";
  }
  Parents p(0, o);
  // The fixture does not install the services, so the test does it here, to have the stored "off"
  // in force before the click turns the sound on.
  game::installServices();
  p.t.click("/Canvas/BtnSound");
  EXPECT_FALSE(engine::muted());
  EXPECT_EQ(Prefs::getInt(GameHelper::SOUND_ON_KEY, -1), 1);
  EXPECT_EQ(p.text("/Canvas/BtnSound/Text"), "Sound: on");
}

TEST(ParentalScreenTest, TheLanguageButtonCyclesStoresAndWordsTheScreenAgain) {
  Parents p(0);
  EXPECT_EQ(p.text("/Canvas/BtnLanguage/Text"), "Language: English");
  p.t.click("/Canvas/BtnLanguage");
  // A frame passes before the new words are read, since the screen is worded again after the
  // click.
  p.t.frames(1);
  EXPECT_EQ(GameHelper::IDIOMA, 1);
  EXPECT_EQ(GameHelper::chosenLanguage(), 1);
  EXPECT_EQ(p.text("/Canvas/Title"), "Para adultos");
  EXPECT_EQ(p.text("/Canvas/BtnLanguage/Text"), "Idioma: español");
  EXPECT_EQ(p.t.find("/Canvas/BtnLanguage/Icon")->get<Image>()->spriteName(), "flag_es");
  // The cycle is 0, 1, 2 and back to 0: the first click gave 1, so two more pass through
  // Portuguese and end at English.
  p.t.click("/Canvas/BtnLanguage");
  p.t.click("/Canvas/BtnLanguage");
  p.t.frames(1);
  EXPECT_EQ(GameHelper::chosenLanguage(), 0);
  EXPECT_EQ(p.text("/Canvas/Title"), "For grown-ups");
}

TEST(ParentalScreenTest, ResettingAsksFirstAndErasesOnlyTheProgress) {
  Parents p;
  // These keys must outlive a reset. None of the values is -1, the fallback used when they are
  // read back, so a key that was erased would show.
  const std::pair<const char*, int> kept[] = {
      {"RATE_COUNT", 31}, {"GDPR_ACCEPTED", 0}, {GameHelper::SOUND_ON_KEY, 1}, {GameHelper::LANGUAGE_KEY, 2}};
  for (const auto& [key, value] : kept) Prefs::setInt(key, value);
  // The progress covers numbers and a string under differently written names, so the reset has to
  // find both kinds.
  Prefs::setInt("GAME2", 2);
  Prefs::setInt("GAME5", 14);
  Prefs::setInt("Game9_MoleHScore0", 400);
  Prefs::setString("Game9_MoleHScoreName0", "Ana");
  Prefs::setInt("Game9_MolePrimeraVez", 0);

  p.t.click("/Canvas/BtnReset");
  ASSERT_TRUE(p.t.find("/Canvas/ResetDialog")->activeSelf());
  p.t.click("/Canvas/ResetDialog/BtnCancel");
  EXPECT_FALSE(p.t.find("/Canvas/ResetDialog")->activeSelf());
  EXPECT_EQ(Prefs::getInt("GAME5"), 14) << "cancel erases nothing";

  p.t.click("/Canvas/BtnReset");
  p.t.click("/Canvas/ResetDialog/BtnErase");
  EXPECT_FALSE(p.t.find("/Canvas/ResetDialog")->activeSelf());
  for (const char* gone : {"GAME2", "GAME5", "Game9_MoleHScore0", "Game9_MoleHScoreName0", "Game9_MolePrimeraVez"}) {
    EXPECT_FALSE(Prefs::hasKey(gone)) << gone;
  }
  for (const auto& [key, value] : kept) EXPECT_EQ(Prefs::getInt(key, -1), value) << key;
  EXPECT_TRUE(p.t.find("/Canvas/Notice")->activeSelf());
}

TEST(ParentalScreenTest, QuitEndsTheApp) {
  Parents p;
  p.t.click("/Canvas/BtnQuit");
  EXPECT_TRUE(p.t.platform().quitRequested);
  // Stops the test if nothing was played, because back() on an empty log is undefined.
  ASSERT_FALSE(playLog().empty());
  EXPECT_EQ(playLog().back().clip, "click");
}
