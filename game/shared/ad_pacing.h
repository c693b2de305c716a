#pragma once
// AdPacing: how often a child meets an ad. The moments that offer one stay
// (leaving a result screen, a new sheet or a save in the painting game), but
// a loaded interstitial counts as ready only once the run has gone on for
// `ad_pause_seconds` (a deployment setting, default 180) since the last ad was
// closed, and never in the first `ad_first_pause_seconds` (default 120) of a
// run; while one is on screen no other is. Between these, an offer finds no
// ad ready, as it would with an ad network that has nothing to fill.
//
// Times are the run's real time (Time::realtime), so a paused game counts.
// The state lives in RunState, fresh with each run.

namespace game {

class AdPacing {
 public:
  static constexpr double kDefaultPause = 180.0;
  static constexpr double kDefaultFirstPause = 120.0;

  // Whether an ad may be shown now.
  static bool due();
  // Seconds until one may be shown (0 when due; the pause once the ad on screen closes).
  static double secondsToWait();
  // An ad went on screen; none other until it is closed.
  static void shown();
  // The ad on screen was closed: the pause starts now.
  static void closed();

  // The settings, checked: a value that is not a number of seconds from 0 is
  // reported and the default is used.
  static double pauseSeconds();
  static double firstPauseSeconds();
};

}  // namespace game
