/*
 * Every sleep is counted; only positive durations move the time.
 */
#include "doubles/VirtualClock.h"

namespace zarvo {

void VirtualClock::SleepMs(int milliseconds) {
  ++sleepCount_;
  if (milliseconds > 0) now_ += Milliseconds(milliseconds);
}

}  // namespace zarvo
