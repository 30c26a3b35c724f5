#pragma once
#include "protocol/Clock.h"

namespace zarvo {

// Real time: the transfers really wait, as the keyboard needs.
class SteadyClock final : public Clock {
 public:
  void SleepMs(int milliseconds) override;
  Milliseconds Now() const override;
};

}  // namespace zarvo
