/*
 * Finds the USB keyboard by walking HID interfaces by index, opening each one and checking its
 * product string and ids; the matching path stays in devicePath_ and the device is closed again.
 * windowsVersion_ picks which of the two walks runs. A transfer then needs OpenHIDDevice: a read
 * sends the read command, waits, and decodes the feature reports into package_ with its check, and
 * a write appends the check byte and sends the command followed by the encoded reports. Each step
 * writes diagnostic lines.
 */
#include "protocol/CUSBport.h"

#include <utility>

#include "protocol/Diagnostics.h"
#include "protocol/WindowsVersion.h"

namespace zarvo {

// An empty result when there is no string. A unit above 0xFF keeps only its low byte: 0x0141
// becomes 0x41, 'A'.
std::string NarrowDeviceString(const std::optional<std::u16string>& text) {
  std::string narrow;
  if (!text) return narrow;
  for (char16_t unit : *text) {
    if (unit == 0 || narrow.size() >= CUSBport::kMaxStringChars) break;
    narrow.push_back(static_cast<char>(unit & 0xFF));
  }
  return narrow;
}

bool IsExpectedKeyboard(std::string_view product, const HidAttributes& attributes, std::string_view productName,
                        std::uint16_t vendorId, std::uint16_t productId) {
  // The product string only has to begin with the expected name; keyboards append their variant.
  const bool nameMatches =
      product.size() >= productName.size() && product.compare(0, productName.size(), productName) == 0;
  return nameMatches && attributes.vendorId == vendorId && attributes.productId == productId;
}

namespace {

void AddGuidLine(DiagnosticLines& lines, const InterfaceClassGuid& guid) {
  const auto& d = guid.data4;
  // Each byte of data4 goes through %x, so a byte below 0x10 prints as one digit.
  lines.Add("WinXPx64GetDeviceFullPath: HidGuid = %x-%x-%x-%x%x-%x%x%x%x%x%x\n", guid.data1, guid.data2, guid.data3,
            d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

}  // namespace

CUSBport::CUSBport(HidSystem& hid, Clock& clock) : hid_(hid), clock_(clock) {}

CUSBport::~CUSBport() { CloseHIDDevice(); }

void CUSBport::SetExpectedDevice(std::string productName, std::uint16_t vendorId, std::uint16_t productId) {
  productName_ = std::move(productName);
  vendorId_ = vendorId;
  productId_ = productId;
}

// A path that is too long leaves the old path and any open device as they were; otherwise the open
// device is closed first, so device_ never belongs to a path other than devicePath_.
bool CUSBport::SetDevicePath(std::string path) {
  if (path.size() > kMaxDevicePath) return false;
  CloseHIDDevice();
  devicePath_ = std::move(path);
  return true;
}

// Only that version code takes the keyboard-class walk, which has no index limit; every other code
// takes the generic HID walk.
bool CUSBport::FindHIDDevice() {
  return windowsVersion_ == kWindowsVersionXp64Emulated ? WinXPx64GetDeviceFullPath() : GetDeviceFullPath();
}

CUSBport::SearchStep CUSBport::TryInterface(HidInterfaceClass interfaceClass, int index, const char* operation,
                                            bool endOnNoMoreItems) {
  {
    DiagnosticLines lines;
    lines.Add("%s: HidDevice = %d\n", operation, index);
    const InterfaceLookup lookup = hid_.InterfaceAt(interfaceClass, index);
    switch (lookup.status) {
      // A list or detail failure ends the whole search; an enumeration failure only skips this
      // index, unless endOnNoMoreItems is set and the error is kErrorNoMoreItems.
      case InterfaceLookupStatus::ListFailed:
      case InterfaceLookupStatus::DetailFailed:
        return SearchStep::EndNotFound;
      case InterfaceLookupStatus::EnumerationFailed:
        lines.Add("%s: GetLastError() = %d, HidDevice = %d\n", operation, lookup.errorCode, index);
        return endOnNoMoreItems && lookup.errorCode == kErrorNoMoreItems ? SearchStep::EndNotFound
                                                                           : SearchStep::NextIndex;
      case InterfaceLookupStatus::Found:
        break;
    }
    // A longer path cannot be held; cut short it would name another device or none, so the interface is passed
    // over.
    if (lookup.path.size() > kMaxDevicePath) return SearchStep::NextIndex;
    // Each candidate overwrites the path, so after a search that fails devicePath_ holds the last
    // candidate tried, not the path held before.
    devicePath_ = lookup.path;
    lines.Add("GetDeviceFullPath: Windows Version = %d\nThe USB HID device full path:\n", windowsVersion_);
    lines.AddText(devicePath_);
    lines.AddText("\n");
    AddGuidLine(lines, interfaceClass == HidInterfaceClass::Keyboard ? kKeyboardInterfaceGuid : kHidInterfaceGuid);
  }
  return TryHIDDevice() ? SearchStep::Matched : SearchStep::NextIndex;
}

// Looks at indices 0 to kMaxHidSearchIndex - 1, so at most 20 interfaces.
bool CUSBport::GetDeviceFullPath() {
  for (int index = 0; index < kMaxHidSearchIndex; ++index) {
    const SearchStep step = TryInterface(HidInterfaceClass::Hid, index, "GetDeviceFullPath", false);
    if (step == SearchStep::Matched) return true;
    if (step == SearchStep::EndNotFound) return false;
  }
  return false;
}

bool CUSBport::WinXPx64GetDeviceFullPath() {
  // No index limit here: the walk ends when the system says there are no more keyboard interfaces.
  for (int index = 0;; ++index) {
    const SearchStep step = TryInterface(HidInterfaceClass::Keyboard, index, "WinXPx64GetDeviceFullPath", true);
    if (step == SearchStep::Matched) return true;
    if (step == SearchStep::EndNotFound) return false;
  }
}

// The device is closed whatever the outcome, so a keyboard found is left closed; OpenHIDDevice
// must be called again before a transfer.
bool CUSBport::TryHIDDevice() {
  if (!OpenHIDDevice()) return false;
  const bool match = CheckHIDParam();
  CloseHIDDevice();
  return match;
}

// With no path the open is not tried and device_ stays empty.
bool CUSBport::OpenHIDDevice() {
  CloseHIDDevice();
  if (devicePath_.empty()) return false;
  device_ = hid_.Open(devicePath_);
  return device_ != nullptr;
}

void CUSBport::CloseHIDDevice() { device_.reset(); }

bool CUSBport::CheckHIDParam() {
  if (!device_) return false;
  DiagnosticLines lines;
  const std::string manufacturer = NarrowDeviceString(device_->ManufacturerString());
  lines.Add("CheckHIDParam: Manufacturer=%s\n", manufacturer.c_str());
  const std::string product = NarrowDeviceString(device_->ProductString());
  lines.Add("CheckHIDParam: Device Name=%s\n", product.c_str());
  const std::optional<HidAttributes> attributes = device_->Attributes();
  // Without attributes there is no match, although both strings were already logged.
  if (!attributes) return false;
  lines.Add("CheckHIDParam: VendorID = 0%2X\n", attributes->vendorId);
  lines.Add("CheckHIDParam: ProductID = %2X\n", attributes->productId);
  lines.Add("CheckHIDParam: VersionNumber = %2X\n", attributes->versionNumber);
  return IsExpectedKeyboard(product, *attributes, productName_, vendorId_, productId_);
}

bool CUSBport::SendHIDCmdAddr(std::uint8_t nCmd, std::uint8_t nPackageNo) {
  if (!device_) return false;
  if (device_->SetFeature(BuildCommandReport(nCmd, nPackageNo))) return true;
  DiagnosticLines lines;
  lines.Add("SendHIDCmdAddr:  nPackageNo = %d, nCmd = 0x%x\n", nPackageNo, nCmd);
  lines.Add("HidD_SetFeature() GetLastError() = %d\n", device_->LastError());
  return false;
}

bool CUSBport::GetHIDBlockData(std::uint8_t nPackageNo) {
  {
    DiagnosticLines lines;
    lines.Add("GetHIDBlockData:  nPackageNo = %d\n", nPackageNo);
  }
  if (!SendHIDCmdAddr(kUsbReadCommand, nPackageNo)) return false;
  // The keyboard needs this long to fetch the package from its memory.
  clock_.SleepMs(kReadPauseMs);
  CheckHIDParam();
  if (!device_) return false;
  DataReports reports{};
  // Byte 0 is the report id asked for, zero here, set again before each read.
  for (HidReport& report : reports) {
    report[0] = 0;
    if (!device_->GetFeature(report)) return false;
  }
  const DecodedPackage decoded = DecodeReadReports(reports);
  package_ = decoded.bytes;
  // package_ takes the decoded bytes even when the check fails; only the return tells whether it
  // held.
  return decoded.checkOk;
}

bool CUSBport::SetHIDBlockData(std::uint8_t nPackageNo) {
  const std::span<const std::uint8_t, kPackageSize> data(package_.data(), kPackageSize);
  // The check byte goes after the 32 data bytes and stays in the buffer even when the command then
  // fails.
  package_[kPackageSize] = CheckByte(data);
  if (!SendHIDCmdAddr(kUsbWriteCommand, nPackageNo)) return false;
  for (const HidReport& report : EncodeWriteReports(data)) {
    // SendHIDCmdAddr already returned false without a device, so device_ is set here.
    if (!device_->SetFeature(report)) return false;
  }
  return true;
}

// Only whether one report could be read counts; its content is not looked at.
bool CUSBport::GetHIDAck() {
  if (!device_) return false;
  HidReport report{};
  return device_->GetFeature(report);
}

}  // namespace zarvo
