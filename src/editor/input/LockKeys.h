#pragma once

#include <memory>

namespace zarvo {

// The toggle state of the three lock keys, as the keyboard's LEDs show it.
struct LockKeyState {
  bool capsLock = false;
  bool numLock = false;
  bool scrollLock = false;

  friend bool operator==(const LockKeyState&, const LockKeyState&) = default;
};

// Reads the lock keys' state from the windowing system. The status bar shows it and typing needs Caps Lock to
// decide a letter's case the way the keyboard would.
class LockKeys {
 public:
  virtual ~LockKeys() = default;
  virtual LockKeyState State() const = 0;
};

// The X11 reader when an X display can be reached, otherwise the fallback, which always reports every lock off.
std::unique_ptr<LockKeys> CreateSystemLockKeys();

}  // namespace zarvo
