#pragma once
// WinScript: the result screen. A game ends by switching its win layer on;
// from then on the layer runs by itself: it asks for an interstitial ad,
// plays the win (or lose) sound, shows the praise in the current language
// and, after the fanfare, says it aloud,
// celebration particles 1.8 s after a win, and after _TIME seconds the menu
// with continue (play this game again) and exit (back to the main menu).
// Until the menu comes, the buttons' own pictures grow, faint, where they
// will stand, so the child sees that the buttons are on their way.
// With WIN_SCORE it shows the score and the game's ten-line high-score table
// first, and a name dialog when the score earns a line.
//
// The table of a game G lives in the preferences store: G + "HScore" + i and
// G + "HScoreName" + i for the lines i = 0..9 (0 the best, in descending
// order of score), and G + "PrimeraVez" (absent or 1: not yet filled with the
// ten CPU names; 0: filled).

#include <array>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "game/shared/run_state.h"

namespace game {

class WinScript : public engine::Behaviour {
 public:
  engine::ClipPtr soundWin, soundLose;
  // The praise spoken, its path before the language ("_en", "_es", "_pt"), loaded in the
  // visit's language when it is said, praiseDelay seconds after a win's sound.
  std::string voicePraise;
  float praiseDelay = 1.2f;
  // The two soft rings where the buttons will be, shown until the menu is.
  engine::Ref<engine::SceneObject> waitingPlaces;
  engine::Ref<engine::SceneObject> textWin;  // carries the big message's Text
  engine::Ref<engine::SceneObject> menuExit;
  // Names kept as designed (capitals, "_", spellings): docs/glossary.md.
  bool WIN_TEXT = true;  // false: the lose presentation (lose sound, no message, no particles)
  engine::Ref<engine::SceneObject> particleSystem;
  engine::Ref<engine::Text> txtContinue, txtExit;
  int _TIME = 5;  // seconds from switch-on to the menu or the score
  bool WIN_SCORE = false;
  engine::Ref<engine::SceneObject> scoreLayer;  // lines at "Puntuaciones/Linea1".."Linea10"
  std::array<engine::Ref<engine::Text>, 10> array_hscore_name, array_hscore_score;
  engine::Ref<engine::SceneObject> dialogSaveScore;
  engine::Ref<engine::Text> dialogTxtPosition;
  // The dialog's input field; its text is what the player typed (the Text it
  // shows also carries the caret).
  engine::Ref<engine::InputField> dialogTxtNameInput;

  std::string gameName;  // the active scene, set at switch-on; keys the table
  int scorePosition = -1;
  engine::Ref<engine::AudioSource> audioSource;

  // The score shown and entered in the table; games leave it at 0. Back to 0
  // once an entry is saved. Lives in the run state.
  static constexpr RunField<int, &RunState::score> SCORE{};

  void onEnable() override;

  // The buttons.
  void clickContinue();
  void returnToMainMenu();
  void clickSaveScore();

  // The table of gameName.
  void initHighscoreList();
  void loadHighscoreList();
  // The line index that `points` would take, or −1: a score goes above the
  // first line whose score is strictly lower.
  int isHisghScore(int points);

  // The ten names a fresh table holds.
  static const std::array<const char*, 10> kCpuNames;
  // Whether a preference key is one the result screen of the scene `game`
  // keeps: a line of its score table or its first-time flag.
  static bool ownsKey(std::string_view game, std::string_view key);

 private:
  engine::Sequence menuSequence();
  engine::Sequence particleSequence(float delay);
  engine::Sequence praiseSequence(float delay);
  void showMenu();
  std::string scoreKey(int line) const;
  std::string nameKey(int line) const;
};

}  // namespace game
