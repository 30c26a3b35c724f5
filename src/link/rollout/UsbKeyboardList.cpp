#include "rollout/UsbKeyboardList.h"

#include <algorithm>
#include <cstring>

#include "protocol/CUSBport.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {
namespace {

// A system that keeps answering "there is another one" must not keep the walk going for ever.
constexpr int kMaxInterfaces = 4096;

// A keyboard the list names by its ids (and product, where it gives one) that could not be opened.
std::optional<UsbKeyboardInfo> UnopenableKeyboard(HidSystem& hid, const InterfaceLookup& lookup,
                                                  std::string_view productName, std::uint16_t vendorId,
                                                  std::uint16_t productId) {
  if (!lookup.listedVendorId || !lookup.listedProductId) return std::nullopt;
  if (*lookup.listedVendorId != vendorId || *lookup.listedProductId != productId) return std::nullopt;
  UsbKeyboardInfo keyboard;
  keyboard.path = lookup.path;
  keyboard.product = lookup.listedProduct ? NarrowDeviceString(lookup.listedProduct) : std::string(productName);
  if (!IsExpectedKeyboard(keyboard.product, HidAttributes{vendorId, productId, 0}, productName, vendorId, productId)) {
    return std::nullopt;
  }
  if (lookup.serialNumber) keyboard.serialNumber = NarrowDeviceString(lookup.serialNumber);
  keyboard.vendorId = vendorId;
  keyboard.productId = productId;
  keyboard.openable = false;
  keyboard.openError = hid.OpenError(lookup.path);
  return keyboard;
}

}  // namespace

std::string CannotOpenMessage(const UsbKeyboardInfo& keyboard) {
  std::string message = "cannot open " + keyboard.path;
  if (keyboard.openError != 0) message += std::string(": ") + std::strerror(keyboard.openError);
  return message;
}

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
    if (!device) {
      if (std::optional<UsbKeyboardInfo> unopenable =
              UnopenableKeyboard(hid, lookup, productName, vendorId, productId)) {
        keyboards.push_back(std::move(*unopenable));
        devices.push_back(physical);
      }
      continue;
    }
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
