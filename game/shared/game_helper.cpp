#include "game/shared/game_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/ads.h"
#include "game/shared/ad_pacing.h"
#include "game/shared/notice.h"
#include "game/shared/win_script.h"

namespace game {

using namespace engine;

namespace {
// Opens a link, or says why not: an empty one means a missing deployment setting.
bool openOrLog(const std::string& url, const char* what) {
  if (url.empty()) {
    Log::error("no link to open for ", what);
    return false;
  }
  return platform().openUrl(url);
}

// A text of the screen in the language of the run (English for other codes).
const char* inLanguage(const char* const (&texts)[3]) {
  return texts[GameHelper::IDIOMA >= 0 && GameHelper::IDIOMA < 3 ? GameHelper::IDIOMA : 0];
}

constexpr const char* kLinkFailed[3] = {"This link could not be opened.", "No se pudo abrir este enlace.",
                                        "N\xC3\xA3o foi poss\xC3\xADvel abrir este link."};
constexpr const char* kLinkCopied[3] = {"The store link is copied: paste it to share Nubaro.",
                                        "El enlace de la tienda est\xC3\xA1 copiado: p\xC3\xA9galo para compartir Nubaro.",
                                        "O link da loja foi copiado: cole-o para compartilhar o Nubaro."};
constexpr const char* kCopyFailed[3] = {"The store link could not be copied.", "No se pudo copiar el enlace de la tienda.",
                                        "N\xC3\xA3o foi poss\xC3\xADvel copiar o link da loja."};

// What a reset of the progress keeps: the grown-ups' own choices and counters.
constexpr const char* kKeptByReset[] = {"RATE_COUNT", "GDPR_ACCEPTED", GameHelper::SOUND_ON_KEY, GameHelper::LANGUAGE_KEY};

// The interstitial last loaded successfully, or none.
ads::AdPtr& interstitial() { return RunState::get().interstitial; }
}  // namespace

std::string GameHelper::URL_ANDROID_MARKET_GAME() { return Settings::text("store_app_link"); }
std::string GameHelper::URL_ANDROID_MARKET_TOLVIMAR() { return Settings::text("publisher_search_link"); }
std::string GameHelper::URL_ANDROID_PLAYSTORE_GAME() { return Settings::text("store_web_page"); }

void GameHelper::resetForNewRun() {
  // GameHelper's own fields only: the touch listeners of a scene still up keep their subscriptions.
  RunState& run = RunState::get();
  const RunState fresh;
  run.idioma = fresh.idioma;
  run.dificultad = fresh.dificultad;
  run.gameControl = fresh.gameControl;
  run.gdprAccepted = fresh.gdprAccepted;
  run.firstTime = fresh.firstTime;
  run.showHelp = fresh.showHelp;
  run.interstitial.reset();
  run.adClosedAt = fresh.adClosedAt;
  run.adOnScreen = fresh.adOnScreen;
}

std::string GameHelper::storeLink(const std::string& storeAppLink, const std::string& webPage) {
  return platform().isAndroid() ? storeAppLink : webPage;
}

bool GameHelper::openLinkRate() {
  return openOrLog(storeLink(URL_ANDROID_MARKET_GAME(), URL_ANDROID_PLAYSTORE_GAME()),
                   "the store page (store_app_link, store_web_page)");
}

bool GameHelper::canRate() {
  return !platform().isWebPage() && !storeLink(URL_ANDROID_MARKET_GAME(), URL_ANDROID_PLAYSTORE_GAME()).empty();
}

const char* GameHelper::linkFailedMessage() { return inLanguage(kLinkFailed); }

// ---- grown-up settings ----

void GameHelper::applySoundPreference() { setMuted(!soundOn()); }

void GameHelper::setSoundOn(bool on) {
  Prefs::setInt(SOUND_ON_KEY, on ? 1 : 0);
  setMuted(!on);
}

bool GameHelper::soundOn() { return Prefs::getInt(SOUND_ON_KEY, 1) != 0; }

int GameHelper::chosenLanguage() {
  if (!Prefs::hasKey(LANGUAGE_KEY)) return -1;
  const int code = Prefs::getInt(LANGUAGE_KEY, -1);
  if (code < 0 || code > 2) {
    Log::error(LANGUAGE_KEY, " does not hold a language code (0 to 2); using the device's language");
    return -1;
  }
  return code;
}

const char* GameHelper::languageCode() {
  static const char* kCodes[3] = {"en", "es", "pt"};
  return kCodes[IDIOMA >= 0 && IDIOMA < 3 ? IDIOMA : 0];
}

void GameHelper::announceLanguage() { platform().setResourceLanguage(languageCode()); }

void GameHelper::chooseLanguage(int code) {
  IDIOMA = ((code % 3) + 3) % 3;
  announceLanguage();
  Prefs::setInt(LANGUAGE_KEY, IDIOMA);
  Log::info("GameHelper.IDIOMA ", IDIOMA, " chosen on the grown-ups' screen");
}

void GameHelper::resetProgress() {
  const Prefs::Batch oneWrite;
  for (const std::string& key : Prefs::keys()) {
    const bool kept = std::any_of(std::begin(kKeptByReset), std::end(kKeptByReset), [&](const char* k) { return key == k; });
    if (!kept) Prefs::deleteKey(key);
  }
  Log::info("progress reset: levels and high scores erased");
}

bool GameHelper::ownsPreference(std::string_view key, std::span<const GameEntry> games) {
  if (std::any_of(std::begin(kKeptByReset), std::end(kKeptByReset), [&](const char* k) { return key == k; })) return true;
  if (key.starts_with("GAME") && key.size() > 4 &&
      std::all_of(key.begin() + 4, key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return true;
  return std::any_of(games.begin(), games.end(), [&](const GameEntry& g) { return WinScript::ownsKey(g.scene, key); });
}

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
  applyRequestConfiguration();
  ads::sdk().initialize([] {});
}

void GameHelper::RequestInterstitial() {
  Log::info("*** RequestInterstitial");
  if (interstitial()) {
    interstitial()->destroy();
    interstitial().reset();
  }
  // Every request is child-directed, also one made before the main menu has
  // started the SDK (a game opened directly).
  if (!ads::sdk().requestConfiguration().childDirectedTreatment) applyRequestConfiguration();
  ads::sdk().loadInterstitial(
      Settings::text("ad_unit_interstitial"), ads::AdRequest{}, [](ads::AdPtr ad, const ads::AdError* error) {
        if (!ad || error) {
          Log::error("interstitial ad failed to load an ad with error : ", error ? error->message : std::string{});
          if (ad) ad->destroy();
          return;
        }
        Log::info("Interstitial ad loaded with response : ", ad->responseInfo());
        // Two loads in flight: the last to finish is held, the other released.
        if (interstitial() && interstitial() != ad) interstitial()->destroy();
        interstitial() = std::move(ad);
      });
}

void GameHelper::ShowIntestitial() {
  Log::info("*** ShowIntestitial");
  const bool loaded = interstitial() && interstitial()->canShow();
  if (loaded && AdPacing::due()) {
    Log::info("Showing interstitial ad.");
    // On screen until its dismissal says it closed (a show that fails at once dismisses it too).
    AdPacing::shown();
    interstitial()->setOnDismissed([] { AdPacing::closed(); });
    interstitial()->show();
    Time::setScale(1.0f);
  } else {
    // A loaded ad waits for the pause between ads: it does not count as ready yet.
    if (loaded) Log::info("ads rest: the next may show in ", static_cast<int>(std::ceil(AdPacing::secondsToWait())), " s");
    Log::error("Interstitial ad is not ready yet.");
  }
  RequestInterstitial();
}

bool GameHelper::HasInterstitial() { return interstitial() != nullptr; }

// ---- component ----

void GameHelper::start() {
  static const char* kRate[] = {nullptr, "Puntuar", "Avalie"};
  static const char* kMore[] = {nullptr, "M\xC3\xA1s juegos", "Mais jogos"};
  static const char* kShare[] = {nullptr, "Compartir", "Compartilhar"};
  if (IDIOMA != 1 && IDIOMA != 2) return;  // the scene's English captions stay
  if (Text* t = txtRate.get()) t->setText(kRate[IDIOMA]);
  if (Text* t = txtMoreGames.get()) t->setText(kMore[IDIOMA]);
  if (Text* t = txtShare.get()) t->setText(kShare[IDIOMA]);
}

namespace {
void tell(const Ref<Notice>& notice, const char* message) {
  if (Notice* n = notice.get()) n->show(message);
}
}  // namespace

void GameHelper::openRate() {
  if (!openLinkRate()) tell(notice, linkFailedMessage());
}
void GameHelper::openLinkTolvimar() {
  const std::string link = storeLink(URL_ANDROID_MARKET_TOLVIMAR(), Settings::text("publisher_web_page"));
  if (!openOrLog(link, "the publisher's games (publisher_search_link, publisher_web_page)")) {
    tell(notice, linkFailedMessage());
  }
}
void GameHelper::openLink(const std::string& socialLink) {
  if (!openOrLog(socialLink, "this button")) tell(notice, linkFailedMessage());
}

void GameHelper::shareGame() {
  // A device with a share action shares (Android's share sheet, a browser's).
  if (platform().canShare()) {
    platform().share(SHARE_title, URL_ANDROID_PLAYSTORE_GAME(), SHARE_subject);
    return;
  }
  // No share sheet here: the store page goes to the clipboard, and the screen says so.
  const bool copied = platform().copyToClipboard(URL_ANDROID_PLAYSTORE_GAME());
  Log::info("shareGame: ", copied ? "store page copied to the clipboard" : "the store page could not be copied");
  tell(notice, inLanguage(copied ? kLinkCopied : kCopyFailed));
}

void GameHelper::openGDPRdialog() {
  if (SceneObject* layer = GDPRLayer.get()) layer->setActive(true);
}

void GameHelper::closeGDPRdialog(bool acepta) {
  GDPR_ACCEPTED = acepta;
  Prefs::setInt("GDPR_ACCEPTED", acepta ? 1 : 0);
  if (SceneObject* layer = GDPRLayer.get()) layer->setActive(false);
}

}  // namespace game
