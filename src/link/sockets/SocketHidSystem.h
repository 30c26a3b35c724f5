#pragma once
#include <string>

#include "protocol/HidSystem.h"

namespace zarvo {

// The keyboard simulator's USB side, reached over its HID socket (HidSocketWire.h). Its attached keyboards are the
// interfaces of either class, in the order of their numbers.
class SocketHidSystem final : public HidSystem {
 public:
  explicit SocketHidSystem(std::string socketPath, int timeoutMs = 5000);
  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
  // The lock file the simulator keeps beside its socket for each keyboard (HidSocketLockPath).
  HoldResult Hold(const std::string& path) override;

 private:
  std::string socketPath_;
  int timeoutMs_;
};

}  // namespace zarvo
