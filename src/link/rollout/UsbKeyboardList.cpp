#include "rollout/UsbKeyboardList.h"

#include <algorithm>

#include "protocol/CUSBport.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {
namespace {

// A system that keeps answering "there is another one" must not keep the walk going for ever.
constexpr int kMaxInterfaces = 4096;

}  // namespace

UsbKeyboardScan ScanUsbKeyboards(HidSystem& hid, std::string_view productName, std::uint16_t vendorId,
                                 std::uint16_t productId) {
  UsbKeyboardScan scan;
  std::vector<UsbKeyboardInfo>& keyboards = scan.keyboards;
  std::vector<std::string> devices;  // the physical device of each keyboard listed
  for (int index = 0; index < kMaxInterfaces; ++index) {
    const InterfaceLookup lookup = hid.InterfaceAt(HidInterfaceClass::Hid, index);
    if (lookup.status == InterfaceLookupStatus::ListFailed) {
      // Only a list that could not be had at all is a failure; one that breaks off after some keyboards keeps them,
      // as the editor's search does.
      if (index == 0) {
        scan.listFailed = true;
        scan.errorCode = lookup.errorCode;
      }
      break;
    }
    if (lookup.status == InterfaceLookupStatus::EnumerationFailed && lookup.errorCode == kErrorNoMoreItems) break;
    if (lookup.status != InterfaceLookupStatus::Found) continue;
    // hidraw lists a device once per usage pair, and a keyboard with several HID interfaces has a node for each:
    // one keyboard, one entry, or two workers would share its memory.
    const std::string physical = hid.PhysicalDevice(lookup.path);
    if (std::find(devices.begin(), devices.end(), physical) != devices.end()) continue;
    // The link could not hold a longer path, so such a keyboard could not be written anyway.
    if (lookup.path.size() > CUSBport::kMaxDevicePath) continue;
    const std::unique_ptr<HidDevice> device = hid.Open(lookup.path);
    if (!device) continue;
    const std::optional<HidAttributes> attributes = device->Attributes();
    if (!attributes) continue;
    UsbKeyboardInfo keyboard;
    keyboard.product = NarrowDeviceString(device->ProductString());
    if (!IsExpectedKeyboard(keyboard.product, *attributes, productName, vendorId, productId)) continue;
    keyboard.path = lookup.path;
    keyboard.serialNumber =
        NarrowDeviceString(lookup.serialNumber ? lookup.serialNumber : device->SerialNumberString());
    keyboard.vendorId = attributes->vendorId;
    keyboard.productId = attributes->productId;
    keyboards.push_back(std::move(keyboard));
    devices.push_back(physical);
  }
  return scan;
}

UsbKeyboardScan ScanUsbKeyboards(HidSystem& hid) {
  return ScanUsbKeyboards(hid, kUsbProductName, kUsbVendorId, kUsbProductId);
}

std::vector<UsbKeyboardInfo> ListUsbKeyboards(HidSystem& hid, std::string_view productName, std::uint16_t vendorId,
                                              std::uint16_t productId) {
  return ScanUsbKeyboards(hid, productName, vendorId, productId).keyboards;
}

std::vector<UsbKeyboardInfo> ListUsbKeyboards(HidSystem& hid) {
  return ListUsbKeyboards(hid, kUsbProductName, kUsbVendorId, kUsbProductId);
}

}  // namespace zarvo
