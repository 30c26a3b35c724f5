#pragma once
#include "protocol/Clock.h"

namespace zarvo {

// Test double: time moves only when someone sleeps (or the test advances it), never for real.
class VirtualClock final : public Clock {
 public:
  void SleepMs(int milliseconds) override;
  Milliseconds Now() const override { return now_; }

  void Advance(Milliseconds by) { now_ += by; }
  int SleepCount() const { return sleepCount_; }

 private:
  Milliseconds now_{0};
  int sleepCount_ = 0;
};

}  // namespace zarvo
