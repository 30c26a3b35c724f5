/*
 * Real waits by sleeping the calling thread, and a monotonic millisecond reading whose differences
 * give elapsed time.
 */
#include "protocol/SteadyClock.h"

#include <thread>

namespace zarvo {

void SteadyClock::SleepMs(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(Milliseconds(milliseconds));
}

Clock::Milliseconds SteadyClock::Now() const {
  return std::chrono::duration_cast<Milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace zarvo
