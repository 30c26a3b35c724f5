#pragma once
#include <string>

#include "HidSystem.h"

namespace zarvo {

// The keyboard simulator's USB side, reached over its HID socket (HidSocketWire.h). It shows at most one device,
// at interface index 0 of either class, and only while the simulated keyboard is attached.
class SocketHidSystem final : public HidSystem {
 public:
  explicit SocketHidSystem(std::string socketPath, int timeoutMs = 5000);
  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;

 private:
  std::string socketPath_;
  int timeoutMs_;
};

}  // namespace zarvo
