#pragma once
// Every pause of a transfer goes through this, so tests can run a whole transfer in virtual time.
#include <chrono>

namespace zarvo {

class Clock {
 public:
  using Milliseconds = std::chrono::milliseconds;
  virtual ~Clock() = default;
  virtual void SleepMs(int milliseconds) = 0;
  // Monotonic time from an arbitrary origin.
  virtual Milliseconds Now() const = 0;
};

}  // namespace zarvo
