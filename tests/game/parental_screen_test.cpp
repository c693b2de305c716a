// The grown-ups' screen: its buttons, its wording in each language, the
// consent dialog and the way back to the menu.

#include <gtest/gtest.h>

#include "game/frame/game_helper.h"
#include "game/scenes.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

struct Parents {
  TestApp t;
  explicit Parents(int idioma = 0, AppOptions options = {}) : t(std::move(options)) {
    GameHelper::resetForNewRun();
    GameHelper::IDIOMA = idioma;
    game::registerScenes();
    t.app->start("ParentalScreen");
    t.frames(1);
  }
  ~Parents() { GameHelper::resetForNewRun(); }
  std::string text(const std::string& path) { return t.find(path)->get<Text>()->text(); }
  bool dialogOpen() { return t.find("/Canvas/GDPRLayer")->activeSelf(); }
};

}  // namespace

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
  p.t.click("/Canvas/BackButton");
  EXPECT_EQ(Scenes::activeName(), "ParentalScreen");
  EXPECT_TRUE(p.dialogOpen());
}

TEST(ParentalScreenTest, ButtonsOpenTheirLinksAndShareDoesNothingOffAndroid) {
  Parents p;
  for (const char* b : {"/Canvas/BtnRate", "/Canvas/BtnMoreGames", "/Canvas/BtnShare", "/Canvas/BtnPrivacy"}) p.t.click(b);
  EXPECT_EQ(p.t.platform().openedUrls,
            (std::vector<std::string>{GameHelper::URL_ANDROID_MARKET_GAME(), GameHelper::URL_ANDROID_MARKET_TOLVIMAR(),
                                      "https://tolvimar.example/nubaro/privacy"}));
  EXPECT_TRUE(p.t.platform().shares.empty());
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
    EXPECT_NE(p.text("/Canvas/GDPRLayer/Body").find(c.idioma == 0 ? "children" : c.idioma == 1 ? "niños" : "crianças"),
              std::string::npos);
  }
}

TEST(ParentalScreenTest, TheBackButtonReturnsToTheMenu) {
  Parents p;
  p.t.click("/Canvas/BackButton");
  EXPECT_EQ(Scenes::activeName(), "MainMenu");
}

TEST(ParentalScreenTest, TheVersionSitsSmallInTheBottomRightCornerClearOfTheButtonsOnEveryShape) {
  for (const auto& [w, h] : {std::pair{1024, 768}, {1280, 720}, {2520, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Parents p(0, sized(w, h));
    EXPECT_EQ(p.text("/Canvas/Version"), std::string("Nubaro ") + NUBARO_VERSION);
    const Rect label = p.t.find("/Canvas/Version")->get<RectTransform>()->screenRect();
    EXPECT_GE(label.x, w / 2.0f);
    EXPECT_LE(label.max().x, static_cast<float>(w));
    EXPECT_GE(label.y, 0.0f);
    EXPECT_LT(label.height, h / 10.0f);
    for (const char* b : {"/Canvas/BtnConsent", "/Canvas/BtnPrivacy", "/Canvas/BackButton"}) {
      const Rect button = p.t.find(b)->get<RectTransform>()->screenRect();
      const bool apart = label.x >= button.max().x || button.x >= label.max().x || label.y >= button.max().y ||
                         button.y >= label.max().y;
      EXPECT_TRUE(apart) << b;
    }
  }
}
