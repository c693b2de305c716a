/*
 * Makes the wait conditions that sequences suspend on, each stamped with the current frame and,
 * for timed waits, the clock value to reach: seconds(2) at time 10 waits for 12. An exception
 * leaving a sequence ends the program.
 */
#include "engine/flow/sequence.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

void Sequence::promise_type::unhandled_exception() noexcept {
  Log::error("a timed sequence threw an exception");
  std::terminate();
}

WaitAwaiter seconds(float t) { return {{WaitKind::ScaledTime, Time::time() + static_cast<double>(t), Time::frameCount()}}; }
WaitAwaiter realSeconds(float t) { return {{WaitKind::RealTime, Time::realtime() + static_cast<double>(t), Time::frameCount()}}; }
WaitAwaiter nextFrame() { return {{WaitKind::NextFrame, 0.0, Time::frameCount()}}; }
WaitAwaiter endOfFrame() { return {{WaitKind::EndOfFrame, 0.0, Time::frameCount()}}; }

}  // namespace engine
