/*
 * Each call goes straight to Prefs and keeps no copy here. The setters write only values in range,
 * while the getters check again and fall back without rewriting what is stored, so a bad value is
 * logged at every read.
 */
#include "game/shared/access.h"

#include <algorithm>

#include "engine/engine.h"

namespace game::access {

using namespace engine;

namespace {

// A 0/1 switch; anything else is reported and reads as off.
bool readSwitch(const char* key) {
  const int value = Prefs::getInt(key, 0);
  if (value == 0 || value == 1) return value == 1;
  Log::error("access: stored ", key, " = ", value, " is neither 0 nor 1; it reads as off");
  return false;
}

}  // namespace

bool tapToPlace() { return readSwitch(kTapPlaceKey); }
void setTapToPlace(bool on) { Prefs::setInt(kTapPlaceKey, on ? 1 : 0); }

bool switchPlay() { return readSwitch(kSwitchKey); }
void setSwitchPlay(bool on) { Prefs::setInt(kSwitchKey, on ? 1 : 0); }

int switchMs() {
  const int ms = Prefs::getInt(kSwitchMsKey, kSwitchMsDefault);
  if (ms >= kSwitchMsMin && ms <= kSwitchMsMax) return ms;
  Log::error("access: stored ", kSwitchMsKey, " = ", ms, " is not between ", kSwitchMsMin, " and ", kSwitchMsMax,
             "; it reads as ", kSwitchMsDefault);
  return kSwitchMsDefault;
}

void setSwitchMs(int ms) { Prefs::setInt(kSwitchMsKey, std::clamp(ms, kSwitchMsMin, kSwitchMsMax)); }

// Integer division drops the part below a whole step before one is added: 1500 / 1000 = 1, so 2000
// comes next. From 4000 the sum is 5000, past the maximum, so it wraps to 1000.
int nextSwitchMs(int ms) {
  const int next = (std::clamp(ms, kSwitchMsMin, kSwitchMsMax) / kSwitchMsStep + 1) * kSwitchMsStep;
  return next > kSwitchMsMax ? kSwitchMsMin : next;
}

}  // namespace game::access
