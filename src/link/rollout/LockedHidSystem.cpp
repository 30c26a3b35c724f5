/*
 * Wraps a HidSystem so that its system-wide calls, and the closing of each device it opens, run
 * one at a time under a single mutex. Each system call holds the lock for just that call. Open
 * wraps each device it gets in a LockedHidDevice that shares the same mutex through a shared_ptr,
 * so the mutex lives as long as any such device does. Calls on an open device go through without
 * the lock.
 */
#include "rollout/LockedHidSystem.h"

#include <utility>

namespace zarvo {
namespace {

class LockedHidDevice final : public HidDevice {
 public:
  LockedHidDevice(std::unique_ptr<HidDevice> device, std::shared_ptr<std::mutex> systemCalls)
      : device_(std::move(device)), systemCalls_(std::move(systemCalls)) {}
  ~LockedHidDevice() override {
    // Closing takes the same lock as the system's calls, so no device is freed while another
    // worker enumerates or opens.
    const std::lock_guard lock(*systemCalls_);
    device_.reset();
  }
  LockedHidDevice(const LockedHidDevice&) = delete;
  LockedHidDevice& operator=(const LockedHidDevice&) = delete;

  std::optional<std::u16string> ManufacturerString() override { return device_->ManufacturerString(); }
  std::optional<std::u16string> ProductString() override { return device_->ProductString(); }
  std::optional<std::u16string> SerialNumberString() override { return device_->SerialNumberString(); }
  std::optional<HidAttributes> Attributes() override { return device_->Attributes(); }
  bool SetFeature(const HidReport& report) override { return device_->SetFeature(report); }
  bool GetFeature(HidReport& report) override { return device_->GetFeature(report); }
  int LastError() const override { return device_->LastError(); }

 private:
  std::unique_ptr<HidDevice> device_;
  std::shared_ptr<std::mutex> systemCalls_;
};

}  // namespace

InterfaceLookup LockedHidSystem::InterfaceAt(HidInterfaceClass interfaceClass, int index) {
  const std::lock_guard lock(*systemCalls_);
  return system_.InterfaceAt(interfaceClass, index);
}

std::unique_ptr<HidDevice> LockedHidSystem::Open(const std::string& path) {
  std::unique_ptr<HidDevice> device;
  {
    const std::lock_guard lock(*systemCalls_);
    device = system_.Open(path);
  }
  // A failed open stays nullptr rather than becoming a wrapper around nothing, so callers can keep
  // testing the pointer.
  if (!device) return nullptr;
  return std::make_unique<LockedHidDevice>(std::move(device), systemCalls_);
}

int LockedHidSystem::OpenError(const std::string& path) {
  const std::lock_guard lock(*systemCalls_);
  return system_.OpenError(path);
}

HoldResult LockedHidSystem::Hold(const std::string& path) {
  const std::lock_guard lock(*systemCalls_);
  return system_.Hold(path);
}

std::string LockedHidSystem::PhysicalDevice(const std::string& path) {
  const std::lock_guard lock(*systemCalls_);
  return system_.PhysicalDevice(path);
}

}  // namespace zarvo
