#pragma once

#include "input/LockKeys.h"

namespace zarvo::testing {

// Lock keys whose state the test sets.
class FakeLockKeys final : public LockKeys {
 public:
  LockKeyState State() const override { return state; }
  LockKeyState state;
};

}  // namespace zarvo::testing
