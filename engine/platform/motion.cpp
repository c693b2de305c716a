/*
 * Combines the stored switch with the platform's answer, asked only when the switch is off;
 * nothing is cached here.
 */
#include "engine/platform/motion.h"

#include "engine/platform/platform.h"
#include "engine/store/prefs.h"

namespace engine::motion {

bool switchedLess() { return Prefs::getInt(kLessMotionKey, 0) == 1; }

void setSwitchedLess(bool on) { Prefs::setInt(kLessMotionKey, on ? 1 : 0); }

bool less() { return switchedLess() || platform().prefersReducedMotion(); }

}  // namespace engine::motion
