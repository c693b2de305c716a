#pragma once
// SpokenHelp: the one sentence of a game's opening help (or of its first
// screen) said aloud in the language of the visit, for children who cannot
// read yet. It sits on a child of the help object, with a sound player of its
// own: `delay` seconds of real time after the help appears the voice plays,
// once in the life of the scene; it stops as soon as a finger (or the mouse)
// touches the screen, when the help goes away, and with the scene. A touch
// before the voice has begun means the child has started: it is not said.
// The app's sound switch silences it like every other sound.
//
// Used by the opening helps of the sorting game, the shapes puzzle, the pizza,
// the pinball, breakout's ball card and the colours game, and by the first
// screens of the tablet, the painting game and the maze, the character game's
// help, and the first visits of the guess game and whack-a-mole.

#include <string>

#include "engine/engine.h"

namespace game {

class SpokenHelp : public engine::Behaviour {
 public:
  std::string voice;              // the voices' path before the language: voice + "_en", "_es", "_pt"
  float delay = 0.6f;             // seconds of real time from the help appearing to the voice
  bool onlyWithShowHelp = false;  // say it only while GameHelper::SHOW_HELP is set

  void onEnable() override;
  void onDisable() override;
  void update() override;

  // Whether the sentence has been said (or given up because the child started).
  bool done() const { return done_; }
  // The help was asked for again (its game's help button): the next time it
  // appears the sentence is said again, whatever GameHelper::SHOW_HELP says.
  void sayAgain() {
    done_ = false;
    onlyWithShowHelp = false;
  }

 private:
  engine::Sequence speak();
  void silence();
  bool done_ = false;
  bool speaking_ = false;
};

namespace ui {
// Gives `help` its spoken sentence: the voices at `voice` + "_en", "_es" and "_pt",
// the visit's language's loaded when it is said (a page downloads only that one).
SpokenHelp& spokenHelp(engine::SceneObject& help, const std::string& voice, bool onlyWithShowHelp = false);
}  // namespace ui

}  // namespace game
