#pragma once
// The lock keys as the page's last key or pointer event told them (KeyboardEvent.getModifierState): a page cannot
// ask the system, so each event that carries them brings them up to date.
#include "input/LockKeys.h"

namespace zarvo {

class PageLockKeys final : public LockKeys {
 public:
  LockKeyState State() const override { return state_; }
  void Set(const LockKeyState& state) { state_ = state; }

 private:
  LockKeyState state_;
};

}  // namespace zarvo
