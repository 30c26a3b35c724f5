#pragma once

#include <memory>

#include "input/LockKeys.h"

namespace zarvo {

// Reads the lock keys from the X server's named keyboard indicators over a connection of its own, so it works
// whatever Qt platform plugin drives the windows.
class X11LockKeys final : public LockKeys {
 public:
  // The display named by DISPLAY, or `displayName`; null when it cannot be opened (or X11 support was not built).
  static std::unique_ptr<X11LockKeys> Open(const char* displayName = nullptr);
  ~X11LockKeys() override;

  X11LockKeys(const X11LockKeys&) = delete;
  X11LockKeys& operator=(const X11LockKeys&) = delete;

  LockKeyState State() const override;

 private:
  struct Connection;
  explicit X11LockKeys(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace zarvo
