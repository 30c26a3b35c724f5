/*
 * Keeps a separate virtual time for each calling thread in a mutex-guarded map.
 */
#include "doubles/PerThreadVirtualClock.h"

namespace zarvo {

void PerThreadVirtualClock::SleepMs(int milliseconds) {
  const std::lock_guard lock(mutex_);
  // Negative sleeps count as zero; a thread's first sleep creates its entry at zero.
  now_[std::this_thread::get_id()] += Milliseconds(milliseconds > 0 ? milliseconds : 0);
}

Clock::Milliseconds PerThreadVirtualClock::Now() const {
  const std::lock_guard lock(mutex_);
  const auto found = now_.find(std::this_thread::get_id());
  return found == now_.end() ? Milliseconds(0) : found->second;
}

}  // namespace zarvo
