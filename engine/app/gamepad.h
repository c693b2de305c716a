#pragma once
// A gamepad (SDL's game controller) as the keys it stands for, so the focus
// highlight and the games that read keys take it with nothing of their own:
// the pad's cross and its left stick are the arrows, A and Start are Enter,
// X is Space, B and Back are Escape, the right shoulder is Tab and the left
// one goes back (the highlight's "Pad Previous"). Every pad plugged in is
// opened; each is let go when unplugged.

#include <array>
#include <map>

#include <SDL.h>

namespace engine {

// The key a pad button stands for, or null for a button that stands for none.
const char* padButtonKey(Uint8 button);

// The left stick as arrow keys: an arrow is pressed when the stick leans past
// half way, and released only once it comes back under a third (so a stick
// held near the edge does not chatter).
class PadStick {
 public:
  // A new position of one of the stick's axes (SDL's −32768..32767).
  void move(Uint8 axis, Sint16 value);

 private:
  std::array<int, 2> leaning_{0, 0};  // x, y: −1, 0 or +1
};

// The pads plugged in: opened when added, closed when removed; their events become key presses.
class Gamepads {
 public:
  ~Gamepads();
  // One SDL event; true when it was a pad's.
  bool handle(const SDL_Event& e);

 private:
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  std::map<SDL_JoystickID, PadStick> sticks_;
};

}  // namespace engine
