#pragma once
#include <array>

#include "KeyboardSimulator.h"
#include "protocol/HidSystem.h"

namespace zarvo {

// The simulator's USB side in the same process: one device at interface index 0 of either class while the
// keyboard is attached. Lets the link's tests run whole transfers in virtual time.
class SimulatedHidSystem final : public HidSystem {
 public:
  static constexpr const char* kDevicePath = "sim:keyboard";

  explicit SimulatedHidSystem(KeyboardSimulator& simulator) : simulator_(simulator) {}
  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;

  int Opens() const { return opens_; }
  // Read or write commands the host sent for this package, whether or not a keyboard was still there to take them.
  int PackageRequests(int packageNo) const { return packageRequests_.at(static_cast<std::size_t>(packageNo)); }

 private:
  KeyboardSimulator& simulator_;
  int opens_ = 0;
  std::array<int, kPackageCount> packageRequests_{};
};

}  // namespace zarvo
