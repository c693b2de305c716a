// The script's `monkey`: random taps, drags, two-finger touches, cancels,
// keys, axes and tilts at random frames, from a seed, so that a storm that
// breaks something can be played again.

#include <random>

#include "engine/app/script.h"
#include "engine/engine.h"

namespace engine {

// Plays `count` random gestures drawn from one generator, stepping frames inside and between them
// so that the game sees each stage. Of ten equal draws, four are taps, two drags, and one each a
// two-finger touch, a cancelled touch, a key, and an axis or tilt. Every draw moves the generator
// on, so adding, dropping or reordering one changes the rest of the storm for a given seed.
void ScriptRunner::monkey(int count, uint32_t seed) {
  std::mt19937 rng(seed);
  // Gives 0 to n - 1; n must be above zero, hence the std::max(1, ...) on the screen's sides
  // below.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); };
  auto anywhere = [&]() {
    return glm::vec2(static_cast<float>(pick(std::max(1, Screen::width()))),
                     static_cast<float>(pick(std::max(1, Screen::height()))));
  };
  static const char* kKeys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S", "Space", "Return", "Backspace"};
  // Quitting is looked at only between gestures, so one already begun still lets go of its finger
  // or key.
  for (int i = 0; i < count && !quitRequested(); ++i) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const glm::vec2 at = anywhere();
        Input::touchDown(0, at);
        step();
        Input::touchUp(0, at);
        break;
      }
      case 4:
      case 5: {
        glm::vec2 a = anywhere();
        const glm::vec2 b = anywhere();
        const int n = 2 + pick(20);
        Input::touchDown(0, a);
        step();
        for (int k = 1; k <= n; ++k) {
          // With n = 4 the finger moves by quarters of the way, and the last move (k = n) lands on
          // b, where it lifts.
          Input::touchMove(0, a + (b - a) * (static_cast<float>(k) / static_cast<float>(n)));
          step();
        }
        Input::touchUp(0, b);
        break;
      }
      case 6: {
        const glm::vec2 a = anywhere(), b = anywhere();
        Input::touchDown(1, a);
        Input::touchDown(2, b);
        step();
        Input::touchMove(1, anywhere());
        Input::touchMove(2, anywhere());
        step(1 + pick(5));
        Input::touchUp(2, b);
        Input::touchUp(1, a);
        break;
      }
      case 7: {
        const glm::vec2 a = anywhere();
        Input::touchDown(0, a);
        step(1 + pick(5));
        Input::touchCancel(0, anywhere());
        break;
      }
      case 8: {
        const char* k = kKeys[pick(static_cast<int>(std::size(kKeys)))];
        Input::keyPress(k);
        step(1 + pick(10));
        Input::keyRelease(k);
        break;
      }
      default:
        if (pick(2) == 0) {
          // 201 whole steps become -1 to 1 in hundredths: a draw of 150 gives 0.5.
          Input::setAxisOverride(pick(2) ? "Horizontal" : "Vertical", static_cast<float>(pick(201) - 100) / 100.0f);
        } else {
          Input::setAcceleration(
              {static_cast<float>(pick(201) - 100) / 100.0f, static_cast<float>(pick(201) - 100) / 100.0f, -1.0f});
        }
        break;
    }
    step(1 + pick(10));
  }
  // An axis override outlasts its turn, so both are put back to 0 here, after an early quit too.
  Input::setAxisOverride("Horizontal", 0);
  Input::setAxisOverride("Vertical", 0);
  step(2);
}

}  // namespace engine
