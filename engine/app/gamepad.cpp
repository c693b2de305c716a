/*
 * Turns SDL game controller events into named key presses and releases on Input. Gamepads::handle
 * opens and closes the pads and sends buttons through padButtonKey; stick motion goes to a
 * PadStick, which remembers the arrow each axis holds down. Pads and sticks are both stored under
 * SDL's instance id, so one pad's stick state stays apart from another's.
 */
#include "engine/app/gamepad.h"

#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {

namespace {
constexpr int kLeanIn = 16384;   // half way
constexpr int kLeanOut = 10923;  // a third
}  // namespace

const char* padButtonKey(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return "Return";
    case SDL_CONTROLLER_BUTTON_X: return "Space";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: return "Escape";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
    case SDL_CONTROLLER_BUTTON_Y: return "Tab";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Pad Previous";
    default: return nullptr;
  }
}

void PadStick::move(Uint8 axis, Sint16 value) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  const bool x = axis == SDL_CONTROLLER_AXIS_LEFTX;
  int& leaning = leaning_[x ? 0 : 1];
  // The stick's y grows downwards.
  const char* negative = x ? "Left" : "Up";
  const char* positive = x ? "Right" : "Down";
  int now = leaning;
  if (value >= kLeanIn) now = 1;
  if (value <= -kLeanIn) now = -1;
  // Between the two thresholds the arrow stays as it was: after a press at 16384, 12000 still
  // holds it and 10922 lets go. A jump from 20000 straight to -20000 gives -1 here, so Right is
  // released below before Left is pressed.
  if (leaning == 1 && value < kLeanOut) now = value <= -kLeanIn ? -1 : 0;
  if (leaning == -1 && value > -kLeanOut) now = value >= kLeanIn ? 1 : 0;
  if (now == leaning) return;
  if (leaning != 0) Input::keyRelease(leaning > 0 ? positive : negative);
  if (now != 0) Input::keyPress(now > 0 ? positive : negative);
  leaning = now;
}

Gamepads::~Gamepads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Gamepads::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device, which is a device index; for a removed one it is the instance id,
      // hence the lookup of the id here.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // Opening a pad that is already open raises SDL's reference count, so this close balances
        // the second open.
        if (open_.count(id)) {
          SDL_GameControllerClose(pad);
        } else {
          open_[id] = pad;
          Log::info("gamepad: ", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
        }
      } else {
        Log::info("a gamepad could not be opened: ", SDL_GetError());
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        sticks_.erase(e.cdevice.which);
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const char* key = padButtonKey(e.cbutton.button)) {
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          Input::keyPress(key);
        } else {
          Input::keyRelease(key);
        }
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: sticks_[e.caxis.which].move(e.caxis.axis, e.caxis.value); return true;
    default: return false;
  }
}

}  // namespace engine
