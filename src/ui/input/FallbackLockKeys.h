#pragma once

#include "input/LockKeys.h"

namespace zarvo {

// Used where the windowing system offers no way to read the lock keys (offscreen, Wayland without X): nothing is
// known, so every lock reads as off.
class FallbackLockKeys final : public LockKeys {
 public:
  LockKeyState State() const override { return {}; }
};

}  // namespace zarvo
