#include "game/frame/game_helper.h"

#include "engine/platform/ads.h"

namespace game {

using namespace engine;

// resetForNewRun repeats these starting values, so a changed default has to be changed in both
// places.
int GameHelper::IDIOMA = 0;
int GameHelper::DIFICULTAD = 0;
int GameHelper::GAME_CONTROL = 0;
bool GameHelper::GDPR_ACCEPTED = true;
bool GameHelper::FIRST_TIME = true;
bool GameHelper::SHOW_HELP = true;

namespace {
// Opens a link, or says why not: an empty one means a missing deployment setting.
void openOrLog(const std::string& url, const char* what) {
  if (url.empty()) {
    Log::error("no link to open for ", what);
    return;
  }
  platform().openUrl(url);
}

// The interstitial last loaded successfully, or none.
ads::AdPtr& interstitial() {
  static ads::AdPtr ad;
  return ad;
}
}  // namespace

std::string GameHelper::URL_ANDROID_MARKET_GAME() { return Settings::text("store_app_link"); }
std::string GameHelper::URL_ANDROID_MARKET_TOLVIMAR() { return Settings::text("publisher_search_link"); }
std::string GameHelper::URL_ANDROID_PLAYSTORE_GAME() { return Settings::text("store_web_page"); }

// Resets memory only; the stored preferences keep their values.
void GameHelper::resetForNewRun() {
  IDIOMA = 0;
  DIFICULTAD = 0;
  GAME_CONTROL = 0;
  GDPR_ACCEPTED = true;
  FIRST_TIME = true;
  SHOW_HELP = true;
  interstitial().reset();
}

void GameHelper::openLinkRate() { openOrLog(URL_ANDROID_MARKET_GAME(), "the store page (store_app_link)"); }

// ---- ads ----

namespace {
// Child-directed treatment and the two test devices of the deployment settings.
void applyRequestConfiguration() {
  ads::RequestConfiguration config;
  config.testDeviceIds = Settings::list("ad_test_device_ids");
  config.childDirectedTreatment = true;
  ads::sdk().setRequestConfiguration(config);
}
}  // namespace

void GameHelper::StartAds() {
  // The configuration goes in before the SDK starts, so that loads requested afterwards carry it.
  applyRequestConfiguration();
  ads::sdk().initialize([] {});
}

void GameHelper::RequestInterstitial() {
  Log::info("*** RequestInterstitial");
  // The slot stays empty from here until a load succeeds, so HasInterstitial answers false in
  // between.
  if (interstitial()) {
    interstitial()->destroy();
    interstitial().reset();
  }
  // Every request is child-directed, also one made before the main menu has
  // started the SDK (a game opened directly).
  if (!ads::sdk().requestConfiguration().childDirectedTreatment) applyRequestConfiguration();
  ads::sdk().loadInterstitial(Settings::text("ad_unit_interstitial"), ads::AdRequest{},
                              [](ads::AdPtr ad, const ads::AdError* error) {
                                // A failed load leaves the slot untouched, so an ad delivered
                                // meanwhile by another load stays held.
                                if (!ad || error) {
                                  Log::error("interstitial ad failed to load an ad with error : ",
                                             error ? error->message : std::string{});
                                  if (ad) ad->destroy();
                                  return;
                                }
                                Log::info("Interstitial ad loaded with response : ", ad->responseInfo());
                                // Two loads in flight: the last to finish is held, the other released.
                                if (interstitial() && interstitial() != ad) interstitial()->destroy();
                                // Replaces whatever the slot held; the ad stays alive through this
                                // pointer until the next request or resetForNewRun.
                                interstitial() = std::move(ad);
                              });
}

void GameHelper::ShowIntestitial() {
  Log::info("*** ShowIntestitial");
  // Being held is not enough: an ad may be present and still refuse to show, so canShow is asked
  // too.
  if (interstitial() && interstitial()->canShow()) {
    Log::info("Showing interstitial ad.");
    interstitial()->show();
    Time::setScale(1.0f);
  } else {
    Log::error("Interstitial ad is not ready yet.");
  }
  // Runs on both branches. After a show it destroys the ad just shown and loads its successor;
  // after a miss it gives the next call another chance.
  RequestInterstitial();
}

bool GameHelper::HasInterstitial() { return interstitial() != nullptr; }

// ---- component ----

void GameHelper::start() {
  static const char* kRate[] = {nullptr, "Puntuar", "Avalie"};
  static const char* kMore[] = {nullptr, "M\xC3\xA1s juegos", "Mais jogos"};
  static const char* kShare[] = {nullptr, "Compartir", "Compartilhar"};
  // Also guards the lookups below: row 0 of each table is null and must not reach setText.
  if (IDIOMA != 1 && IDIOMA != 2) return;  // the scene's English captions stay
  if (Text* t = txtRate.get()) t->setText(kRate[IDIOMA]);
  if (Text* t = txtMoreGames.get()) t->setText(kMore[IDIOMA]);
  if (Text* t = txtShare.get()) t->setText(kShare[IDIOMA]);
}

void GameHelper::openRate() { openLinkRate(); }
void GameHelper::openLinkTolvimar() {
  openOrLog(URL_ANDROID_MARKET_TOLVIMAR(), "the publisher's games (publisher_search_link)");
}
void GameHelper::openLink(const std::string& socialLink) { openOrLog(socialLink, "this button"); }

void GameHelper::shareGame() {
  // Only a device with a share action shares (Android's share sheet, a
  // browser's); elsewhere the request is only noted.
  if (!platform().canShare()) {
    Log::info("shareGame: no share action on this device, nothing to share");
    return;
  }
  platform().share(SHARE_title, URL_ANDROID_PLAYSTORE_GAME(), SHARE_subject);
}

void GameHelper::openGDPRdialog() {
  if (SceneObject* layer = GDPRLayer.get()) layer->setActive(true);
}

void GameHelper::closeGDPRdialog(bool acepta) {
  // The static serves this run and the preference outlives it; "GDPR_ACCEPTED" is on the list that
  // resetProgress keeps.
  GDPR_ACCEPTED = acepta;
  Prefs::setInt("GDPR_ACCEPTED", acepta ? 1 : 0);
  if (SceneObject* layer = GDPRLayer.get()) layer->setActive(false);
}

}  // namespace game
