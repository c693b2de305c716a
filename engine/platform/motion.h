#pragma once
// Less motion: the family's switch on the grown-ups' screen (the preference
// "ACCESS_LESS_MOTION", 0 or 1) or the device's own wish (a browser's
// prefers-reduced-motion). What moves only for show then moves less: fewer
// particles, calmer decoration, slower belts; nothing a game needs is shown
// only in motion, so every game plays the same with it.

namespace engine::motion {

inline constexpr const char* kLessMotionKey = "ACCESS_LESS_MOTION";

// Whether motion is to be kept down, by the family's switch or the device.
bool less();
// The family's switch alone, as the grown-ups' screen shows it.
bool switchedLess();
void setSwitchedLess(bool on);

// A share of the particles shown while motion is kept down.
inline constexpr float kParticleShare = 0.25f;
// The speed of decorative motion (belts, drifting things) while it is kept down.
inline constexpr float kSpeedShare = 0.5f;

}  // namespace engine::motion
