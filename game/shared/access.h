#pragma once
// The grown-ups' access settings, kept in the preferences:
//   ACCESS_TAP_PLACE  0/1  tap to pick a piece up, tap to put it down (sorting, shapes, pizza)
//   ACCESS_SWITCH     0/1  one-switch play: the highlight moves by itself, any key or tap acts
//   ACCESS_SWITCH_MS  1000–4000, default 1500: how long the highlight rests on each thing
// and the engine's less-motion switch (engine/platform/motion.h). A stored
// value out of its range reads as the default, with a line in the log.

namespace game::access {

inline constexpr const char* kTapPlaceKey = "ACCESS_TAP_PLACE";
inline constexpr const char* kSwitchKey = "ACCESS_SWITCH";
inline constexpr const char* kSwitchMsKey = "ACCESS_SWITCH_MS";

inline constexpr int kSwitchMsDefault = 1500;
inline constexpr int kSwitchMsMin = 1000;
inline constexpr int kSwitchMsMax = 4000;
inline constexpr int kSwitchMsStep = 1000;

bool tapToPlace();
void setTapToPlace(bool on);

bool switchPlay();
void setSwitchPlay(bool on);

// The highlight's rest on each thing in one-switch play, in milliseconds.
int switchMs();
void setSwitchMs(int ms);
// The next choice of the grown-ups' screen: 1 s, 2 s, 3 s, 4 s and round
// again; a rest between two choices (the default 1.5 s) goes to the next whole second.
int nextSwitchMs(int ms);

}  // namespace game::access
