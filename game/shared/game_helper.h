#pragma once
// GameHelper: the names of the state every scene shares for one run of the
// app (language, help flag, first visit, consent, two game modes; kept in
// RunState), the store links, the array shuffles the games use, the
// interstitial ads, and, as a component on the grown-ups' screen, the
// localised captions and the consent dialog.

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/engine.h"
#include "game/shared/game_entry.h"
#include "game/shared/notice.h"
#include "game/shared/run_state.h"

namespace game {

class GameHelper : public engine::Behaviour {
 public:
  // ---- app-wide state, fresh with each App: the fields of RunState, where
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  // each says who writes it ----
  static constexpr RunField<int, &RunState::idioma> IDIOMA{};                // 0 English, 1 Spanish, 2 Portuguese
  static constexpr RunField<int, &RunState::dificultad> DIFICULTAD{};        // the breakout game's mode, 0 or 1
  static constexpr RunField<int, &RunState::gameControl> GAME_CONTROL{};     // the maze's control: 0 touch, 1 tilt
  static constexpr RunField<bool, &RunState::gdprAccepted> GDPR_ACCEPTED{};  // the last consent choice of this run
  static constexpr RunField<bool, &RunState::firstTime> FIRST_TIME{};        // true until the main menu first starts
  static constexpr RunField<bool, &RunState::showHelp> SHOW_HELP{};          // games show their opening help while true

  // Grown-up settings in the preferences store, kept when progress is reset.
  static constexpr const char* SOUND_ON_KEY = "SOUND_ON";  // 1 sound on (absent too), 0 off
  static constexpr const char* LANGUAGE_KEY = "LANGUAGE";  // 0..2, set only on the grown-ups' screen

  static constexpr const char* SHARE_title = "Nubaro";
  static constexpr const char* SHARE_subject = "Tolvimar games";
  // The store links, from the deployment settings.
  static std::string URL_ANDROID_MARKET_GAME();
  static std::string URL_ANDROID_MARKET_TOLVIMAR();
  static std::string URL_ANDROID_PLAYSTORE_GAME();

  // The defaults of a fresh run (the held ad is dropped too), as a new App has them.
  static void resetForNewRun();

  // Forward Fisher–Yates with the engine's random generator: for i from 0 to
  // n − 1, swap element i with a uniform j in [i, n).
  template <class Array>
  static void RandomizeArray(Array& array) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n; ++i) {
      const int j = engine::Random::range(i, n);
      std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
  }
  // The same shuffle with a caller's generator, stopping one short; returns the array.
  template <class Array, class Generator>
  static Array& Shuffle(Array& array, Generator& rg) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i < n - 1; ++i) {
      std::uniform_int_distribution<int> pick(i, n - 1);
      const int j = pick(rg);
      std::swap(array[static_cast<size_t>(j)], array[static_cast<size_t>(i)]);
    }
    return array;
  }

  // Opens this app's store page: the store app's link on Android, the web
  // page elsewhere (a desktop cannot open market:// links). False when it
  // could not be opened.
  static bool openLinkRate();
  // Whether there is a store to rate the app in: a store link is set, and the
  // app is not in a web page.
  static bool canRate();
  // The store app's link on Android, the web address of the same page elsewhere.
  static std::string storeLink(const std::string& storeAppLink, const std::string& webPage);

  // ---- grown-up settings ----
  // Sound on or off for every scene, from the preferences (on when absent).
  static void applySoundPreference();
  static void setSoundOn(bool on);
  static bool soundOn();
  // The language stored on the grown-ups' screen, or -1 when none was chosen there.
  static int chosenLanguage();
  static void chooseLanguage(int code);
  // The run's language as the suffix of its spoken resources: "en", "es" or "pt".
  static const char* languageCode();
  // Tells the platform the run's language, whose spoken resources the scenes need from now on.
  static void announceLanguage();
  // Erases the games' progress (levels, high scores), keeping the grown-up
  // settings, the visit count and the consent answer.
  static void resetProgress();
  // Whether a preference key is the collection's own: the grown-up settings
  // and counters, a game's level ("GAME2"), or a key of a game's result
  // screen (`games`' scene names).
  static bool ownsPreference(std::string_view key, std::span<const GameEntry> games);
  // Short messages for the screen, in the language of the run.
  static const char* linkFailedMessage();

  // ---- interstitial ads ----
  // Applies the child-directed request configuration and starts the SDK.
  static void StartAds();
  // Replaces the held interstitial by a new loading one.
  static void RequestInterstitial();
  // Shows the held interstitial if it is ready, then requests the next.
  static void ShowIntestitial();
  static bool HasInterstitial();

  // ---- the component, on the grown-ups' screen ----
  engine::Ref<engine::Text> txtRate, txtMoreGames, txtShare;
  engine::Ref<engine::SceneObject> GDPRLayer;
  // Where a link that did not open, or a copied link, is told.
  engine::Ref<Notice> notice;

  void start() override;
  void openRate();
  void openLinkTolvimar();
  void openLink(const std::string& socialLink);
  void shareGame();
  void openGDPRdialog();
  void closeGDPRdialog(bool acepta);
};

}  // namespace game
