#pragma once
// One HID system shared by the workers that program several keyboards at once. hidapi's hidraw backend keeps the
// errors of its enumeration and of opening a device in globals and walks udev's device list while it enumerates,
// so those calls, and closing a device, take turns here. Calls on one open device touch only that device (its own
// file descriptor) and go straight through: each keyboard has its own worker, and making the keyboards wait for
// one another's feature reports would stretch the whole bench's time.
#include <memory>
#include <mutex>
#include <string>

#include "protocol/HidSystem.h"

namespace zarvo {

class LockedHidSystem final : public HidSystem {
 public:
  // `system` must outlive this object and every device opened through it.
  explicit LockedHidSystem(HidSystem& system) : system_(system) {}

  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
  int OpenError(const std::string& path) override;
  // The lock of one keyboard touches that keyboard's nodes only; the system's device list is walked in turns.
  HoldResult Hold(const std::string& path) override;
  std::string PhysicalDevice(const std::string& path) override;

 private:
  HidSystem& system_;
  std::shared_ptr<std::mutex> systemCalls_ = std::make_shared<std::mutex>();
};

}  // namespace zarvo
