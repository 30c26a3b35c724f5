#pragma once
#include <map>
#include <mutex>
#include <thread>

#include "protocol/Clock.h"

namespace zarvo {

// Test double for several workers sharing one clock, as the keyboards of a bench roll-out do: each thread has a
// virtual time of its own that moves only when that thread sleeps. So every worker sees the pauses of its own
// transfer exactly, however the threads are scheduled, and no real time passes.
class PerThreadVirtualClock final : public Clock {
 public:
  void SleepMs(int milliseconds) override;
  Milliseconds Now() const override;

 private:
  mutable std::mutex mutex_;
  std::map<std::thread::id, Milliseconds> now_;
};

}  // namespace zarvo
