#pragma once
#include "protocol/Clock.h"

namespace zarvo {

// The browser's time: a pause yields to the page's event loop for that long (the WebAssembly call is suspended under
// ASYNCIFY, so the page stays painted and the keyboard gets its real pause), and now is performance.now().
class BrowserClock final : public Clock {
 public:
  void SleepMs(int milliseconds) override;
  Milliseconds Now() const override;
};

}  // namespace zarvo
