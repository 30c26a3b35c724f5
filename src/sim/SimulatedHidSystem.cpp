/*
 * Exposes the simulator as the one device of a HidSystem. Each Open hands out a fresh device
 * object that forwards every call to the same simulator. It also counts package commands in the
 * system's shared array before the simulator sees them, so a command is counted even when the
 * simulator refuses it.
 */
#include "SimulatedHidSystem.h"

#include <cerrno>

namespace zarvo {
namespace {

class SimulatedHidDevice final : public HidDevice {
 public:
  SimulatedHidDevice(KeyboardSimulator& simulator, std::array<int, kPackageCount>& packageRequests)
      : simulator_(simulator), packageRequests_(packageRequests) {}

  std::optional<std::u16string> ManufacturerString() override { return simulator_.UsbManufacturer(); }
  std::optional<std::u16string> ProductString() override { return simulator_.UsbProduct(); }
  std::optional<std::u16string> SerialNumberString() override { return simulator_.UsbSerialNumber(); }
  std::optional<HidAttributes> Attributes() override { return simulator_.UsbAttributes(); }
  bool SetFeature(const HidReport& report) override {
    const CommandReport command = ParseCommandReport(report);
    const bool packageCommand = command.command == kUsbReadCommand || command.command == kUsbWriteCommand;
    // An address inside a package counts toward the package holding it; an address past the image
    // is not counted, which also keeps the index in range.
    if (packageCommand && command.address < kImageSize) ++packageRequests_[command.address / kPackageSize];
    return simulator_.UsbSetFeature(report);
  }
  bool GetFeature(HidReport& report) override { return simulator_.UsbGetFeature(report); }
  int LastError() const override { return EIO; }

 private:
  KeyboardSimulator& simulator_;
  std::array<int, kPackageCount>& packageRequests_;
};

}  // namespace

InterfaceLookup SimulatedHidSystem::InterfaceAt(HidInterfaceClass, int index) {
  // The interface class is ignored. Index 0 is the only device, and only while the keyboard is
  // attached; any other index, or a detached keyboard, reads as the end of the list.
  if (index == 0 && simulator_.Attached()) return {InterfaceLookupStatus::Found, kDevicePath, 0};
  return {InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
}

std::unique_ptr<HidDevice> SimulatedHidSystem::Open(const std::string& path) {
  if (path != kDevicePath || !simulator_.Attached()) return nullptr;
  ++opens_;
  return std::make_unique<SimulatedHidDevice>(simulator_, packageRequests_);
}

}  // namespace zarvo
