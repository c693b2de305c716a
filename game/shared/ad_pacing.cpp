/*
 * Works out how long an ad offer must still wait, from the settings and the two RunState fields
 * that shown() and closed() write.
 */
#include "game/shared/ad_pacing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/engine.h"
#include "game/shared/run_state.h"

namespace game {

using namespace engine;

namespace {
double secondsSetting(const char* key, double fallback) {
  const double s = Settings::number(key, fallback);
  // NaN compares false with 0, so the sign test alone would let it through.
  if (!std::isfinite(s) || s < 0.0) {
    Log::error(key, " must be a number of seconds from 0; using ", fallback);
    return fallback;
  }
  return s;
}
}  // namespace

double AdPacing::pauseSeconds() { return secondsSetting("ad_pause_seconds", kDefaultPause); }
double AdPacing::firstPauseSeconds() { return secondsSetting("ad_first_pause_seconds", kDefaultFirstPause); }

double AdPacing::secondsToWait() {
  const RunState& run = RunState::get();
  if (run.adOnScreen) return pauseSeconds();
  // A negative adClosedAt selects the first pause, counted from time 0. Closed at 200 with a pause
  // of 180, the wait at 300 is just under 80.
  const double from = run.adClosedAt < 0.0 ? firstPauseSeconds() : run.adClosedAt + pauseSeconds();
  // A thousandth of a second of slack: frames of 1/60 s do not add up exactly.
  return std::max(0.0, from - Time::realtime() - 1e-3);
}

bool AdPacing::due() { return secondsToWait() <= 0.0; }

void AdPacing::shown() { RunState::get().adOnScreen = true; }

void AdPacing::closed() {
  RunState& run = RunState::get();
  run.adOnScreen = false;
  run.adClosedAt = Time::realtime();
}

}  // namespace game
