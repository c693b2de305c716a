#pragma once
// MainMenu: the home screen's controller. On every start it turns the games'
// opening help back on, takes the device language on the first visit of the
// run (the one chosen on the grown-ups' screen, if any), starts the ads SDK, shows the current flag, keeps the screen awake and
// counts the visit (every fifteenth visit asks for a store rating; its "yes"
// opens the store only when held like the padlock, since a child who cannot
// read presses the big green button). It
// launches the games of its catalogue by number (a game not built yet only
// answers that it is coming soon), cycles the language, and guards the
// grown-ups' screen with a button that must be held for a while.
//
// While it is shown it has the pictures of the two likeliest next games
// decoded ahead on the worker threads (Resources::decodeAhead): the game
// under a finger (a press comes before the click's release) or the keys'
// highlight, the one last played in this run, and the last played's
// neighbours on the menu; each game's own biggest pictures and what it asked
// for on its last visit. When the likely ones change, the others' pictures go.

#include <span>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/shared/run_state.h"
#include "game/shared/game_entry.h"
#include "game/shared/notice.h"

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  // Flags shown on the language button: English, Spanish, Portuguese.
  engine::TexturePtr imgUsa, imgEs, imgPt;
  engine::Ref<engine::RawImage> btnIdioma;
  // Click of the game buttons and of the parental gate.
  engine::ClipPtr soundTouch;
  // The games on the menu, in order (the collection's catalogue).
  std::span<const GameEntry> games;
  // The game buttons' parent: its child "Game" + number is that game's button.
  engine::Ref<engine::SceneObject> gameButtons;
  // The soft answer of a game that is not built yet.
  engine::ClipPtr soundSoon;
  engine::Ref<engine::SceneObject> rateDialog;
  engine::Ref<engine::Text> txtRateDialog, txtRateYes, txtRateNo;
  // Progress ring of the parental button, filled while it is held.
  engine::Ref<engine::Image> parentalImage;
  // The ring of the rate dialog's yes, filled the same way while it is held.
  engine::Ref<engine::Image> rateYesImage;
  // Where a link that could not be opened is told.
  engine::Ref<Notice> notice;
  // Seconds the parental button must be held; the gate opens on release after more than this.
  float parentalTimeToOpen = 2.5f;

  // The number of the game last started from the menu in this run (0: none).
  static constexpr RunField<int, &RunState::lastGame> lastGame{};
  // True while the parental button is pressed (in the run state).
  static constexpr RunField<bool, &RunState::parentalTouch> parentalTouch{};

  void start() override;
  void update() override;
  void onDisable() override;

  // Plays the click, then loads the game of that number; a number that is no
  // game only clicks. A game not built yet loads nothing: it plays soundSoon
  // and its button sways.
  void loadGame(int numberGame);
  // 1: switch to the next language (English, Spanish, Portuguese, English...).
  // Any other value only shows the current flag.
  void selectLanguage(int tipo);
  void OnPointerDownParental();
  // A release: opens the grown-ups' screen after a long enough hold.
  void OnPointerUpParental();
  // The system took the press away (a gesture, the window losing focus):
  // never a release; the hold and its ring start again from nothing.
  void OnPointerCancelParental();
  void openRateDialog();
  void closeRateDialog();
  // The rate dialog's yes, held like the padlock: a release after more than
  // parentalTimeToOpen opens the store page and closes the dialog; a shorter
  // hold or a cancel only empties its ring.
  void OnPointerDownRateYes();
  void OnPointerUpRateYes();
  void OnPointerCancelRateYes();
  // Opens the store page (saying so when it cannot), then closes the dialog.
  void openLinkRateAndClose();
  // A hook for controls that report a screen; it does nothing.
  void sendAnalyticsMsg(const std::string& screenName);
  // The likeliest next games, at most Resources::kAheadSets, likeliest first.
  std::vector<const GameEntry*> likelyNextGames() const;
  // The pictures decoded ahead for a game: its own biggest, then those it
  // asked for on its last visit of the run.
  static std::vector<std::string> picturesAhead(const GameEntry& game);

 private:
  void countVisitAndMaybeAskForRating();
  void comingSoon(const GameEntry& game);
  void translateRateDialog(const std::string& deviceLanguage);

  void releaseRateYes();
  // Decodes ahead for the likeliest next games when they change.
  void decodeLikelyNext();
  // The game whose button is held down or has the highlight, or null.
  const GameEntry* pointedGame() const;

  std::vector<std::string> aheadFor_;  // the scenes decoded ahead, as last asked for

  float timeParentalTouch = 0.0f;
  bool rateYesTouch_ = false;
  float timeRateYesTouch_ = 0.0f;
  engine::Ref<engine::AudioSource> audioSrc;
};

}  // namespace game
