// "Keep every game offline" on the grown-ups' screen: absent on a device,
// in a page a row that says beforehand how much it downloads, follows the
// download with its caption and bar, is kept and goes on at the next start.

#include <gtest/gtest.h>

#include "game/scenes.h"
#include "game/shared/game_helper.h"
#include "game/shared/keep_offline.h"
#include "support/test_app.h"

using namespace engine;
using game::GameHelper;
using testing_support::sized;
using testing_support::TestApp;

namespace {

constexpr const char* kRow = "/Canvas/BtnKeepOffline";

// The grown-ups' screen, on a page whose resources are `kept` of `all` bytes when `page` is set.
struct Parents {
  TestApp t;
  Parents(bool page, AppOptions options = sized(1280, 720), int64_t kept = 2'000'000, int64_t all = 14'250'000, int idioma = 0)
      : t(std::move(options)) {
    GameHelper::resetForNewRun();
    GameHelper::IDIOMA = idioma;
    t.platform().webPage = page;
    t.platform().offline = {.offered = page, .keptBytes = kept, .allBytes = all};
    game::registerScenes();
    t.app->start("ParentalScreen");
    t.frames(1);
  }
  ~Parents() { GameHelper::resetForNewRun(); }
  std::string caption() { return t.find(std::string(kRow) + "/Text")->get<Text>()->text(); }
  float bar() { return t.find(std::string(kRow) + "/Bar")->get<Image>()->fillAmount(); }
};

}  // namespace

TEST(KeepOfflineTest, ADeviceHoldingEveryGameHasNoRow) {
  Parents p(false);
  EXPECT_EQ(p.t.find(kRow), nullptr);
  EXPECT_NE(p.t.find("/Canvas/BtnConsent"), nullptr);
  EXPECT_TRUE(p.t.platform().keepOfflineAsks.empty());
}

TEST(KeepOfflineTest, ThePageRowSaysTheCostFollowsTheDownloadAndIsKeptForTheNextStart) {
  testing_support::TempDir prefs;
  AppOptions o = sized(1280, 720);
  o.prefsDir = prefs.path;
  {
    Parents p(true, o);
    EXPECT_EQ(p.caption(), "Keep every game offline: off (downloads 12.3 MB)");
    EXPECT_NEAR(p.bar(), 2.0f / 14.25f, 1e-4f);
    const size_t clicks = playLog().size();
    p.t.click(kRow);
    EXPECT_EQ(playLog().size(), clicks + 1);
    EXPECT_EQ(p.t.platform().keepOfflineAsks, std::vector<bool>{true});
    EXPECT_EQ(Prefs::getInt(game::keep_offline::kKey), 1);
    EXPECT_EQ(p.caption(), "Keep every game offline: on, 2.0 of 14.3 MB");

    // The page's download moves on, fails once, then brings the last byte.
    p.t.platform().offline.keptBytes = 9'000'000;
    p.t.platform().offline.retrying = true;
    p.t.frames(1);
    EXPECT_EQ(p.caption(), "Keep every game offline: on, 9.0 of 14.3 MB (waiting for the connection)");
    p.t.platform().offline.retrying = false;
    p.t.platform().offline.keptBytes = 14'250'000;
    p.t.frames(1);
    EXPECT_EQ(p.caption(), "Keep every game offline: on, all kept (14.3 MB)");
    EXPECT_FLOAT_EQ(p.bar(), 1.0f);
    EXPECT_TRUE(Log::contains("keep offline: every game kept (14.3 MB)"));
  }
  {
    // The next start: the menu tells the page to go on, before anyone opens this screen.
    TestApp t(o);
    GameHelper::resetForNewRun();
    t.platform().offline.offered = true;
    game::registerScenes();
    t.app->start("MainMenu");
    t.frames(1);
    EXPECT_EQ(t.platform().keepOfflineAsks, std::vector<bool>{true});
    GameHelper::resetForNewRun();
  }
  Parents p(true, o, 14'250'000, 14'250'000);
  p.t.platform().offline.on = true;
  p.t.frames(1);
  p.t.click(kRow);  // off again: the download stops, what is kept stays
  EXPECT_EQ(p.t.platform().keepOfflineAsks, std::vector<bool>{false});
  EXPECT_EQ(Prefs::getInt(game::keep_offline::kKey), 0);
  EXPECT_EQ(p.caption(), "Keep every game offline: off (all kept)");
}

TEST(KeepOfflineTest, TheCaptionSpeaksEachLanguage) {
  using K = Platform::OfflineKeeping;
  struct Case {
    K keeping;
    int language;
    const char* said;
  };
  const Case cases[] = {
      {K{.offered = true, .keptBytes = 0, .allBytes = 14'250'000}, 1,
       "Guardar todos los juegos sin conexión: no (descarga 14,3 MB)"},
      {K{.offered = true, .on = true, .keptBytes = 650'000, .allBytes = 14'250'000, .retrying = true}, 2,
       "Guardar todos os jogos sem internet: ligado, 0,6 de 14,3 MB (esperando a conexão)"},
      {K{.offered = true, .on = true, .keptBytes = 14'250'000, .allBytes = 14'250'000}, 1,
       "Guardar todos los juegos sin conexión: sí, todo guardado (14,3 MB)"},
      // Before the page has its list of packs it knows no sizes; one byte missing is never "0.0 MB".
      {K{.offered = true, .on = true}, 0, "Keep every game offline: on"},
      {K{.offered = true, .keptBytes = 14'249'999, .allBytes = 14'250'000}, 0, "Keep every game offline: off (downloads 0.1 MB)"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::keep_offline::caption(c.keeping, c.language), c.said);
}

TEST(KeepOfflineTest, AStoredValueOutOfRangeReadsAsOffAndStartsNothing) {
  TestApp t(sized(640, 480));
  GameHelper::resetForNewRun();
  t.platform().offline.offered = true;
  Prefs::setInt(game::keep_offline::kKey, 7);
  game::registerScenes();
  t.app->start("MainMenu");
  t.frames(1);
  EXPECT_TRUE(Log::claim("KEEP_OFFLINE = 7 is neither 0 nor 1"));
  EXPECT_TRUE(t.platform().keepOfflineAsks.empty());
  GameHelper::resetForNewRun();
}

TEST(KeepOfflineTest, TheRowFitsBesideTheOthersAtEveryShape) {
  for (const auto& [w, h] : {std::pair{2400, 1080}, {1280, 420}, {1080, 1920}, {768, 1024}, {1024, 768}}) {
    Parents p(true, sized(w, h));
    const Rect row = p.t.find(kRow)->get<RectTransform>()->screenRect();
    EXPECT_GE(row.x, 0) << w << "x" << h;
    EXPECT_GE(row.y, 0) << w << "x" << h;
    EXPECT_LE(row.max().x, static_cast<float>(w)) << w << "x" << h;
    EXPECT_LE(row.max().y, static_cast<float>(h)) << w << "x" << h;
    for (const auto& child : p.t.find("/Canvas")->children()) {
      if (child->name() == "BtnKeepOffline" || !child->activeSelf() || !child->get<Button>()) continue;
      const Rect b = child->get<RectTransform>()->screenRect();
      const bool apart = row.max().x <= b.x || b.max().x <= row.x || row.max().y <= b.y || b.max().y <= row.y;
      EXPECT_TRUE(apart) << w << "x" << h << ": the row lies over " << child->name();
    }
  }
}
