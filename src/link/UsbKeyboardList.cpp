#include "UsbKeyboardList.h"

#include "CUSBport.h"
#include "UsbIdentity.h"

namespace zarvo {
namespace {

// A system that keeps answering "there is another one" must not keep the walk going for ever.
constexpr int kMaxInterfaces = 4096;

}  // namespace

std::vector<UsbKeyboardInfo> ListUsbKeyboards(HidSystem& hid, std::string_view productName, std::uint16_t vendorId,
                                              std::uint16_t productId) {
  std::vector<UsbKeyboardInfo> keyboards;
  for (int index = 0; index < kMaxInterfaces; ++index) {
    const InterfaceLookup lookup = hid.InterfaceAt(HidInterfaceClass::Hid, index);
    if (lookup.status == InterfaceLookupStatus::ListFailed) break;
    if (lookup.status == InterfaceLookupStatus::EnumerationFailed && lookup.errorCode == kErrorNoMoreItems) break;
    if (lookup.status != InterfaceLookupStatus::Found) continue;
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
    keyboard.serialNumber = NarrowDeviceString(device->SerialNumberString());
    keyboard.vendorId = attributes->vendorId;
    keyboard.productId = attributes->productId;
    keyboards.push_back(std::move(keyboard));
  }
  return keyboards;
}

std::vector<UsbKeyboardInfo> ListUsbKeyboards(HidSystem& hid) {
  return ListUsbKeyboards(hid, kUsbProductName, kUsbVendorId, kUsbProductId);
}

}  // namespace zarvo
