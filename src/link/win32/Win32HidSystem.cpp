#include "win32/Win32HidSystem.h"

// Off Windows the test build puts declarations of these calls, and a fake behind them, on the include path.
#include <windows.h>
#include <setupapi.h>
// mingw-w64's hidsdi.h declares its functions without C linkage of their own.
extern "C" {
#include <hidsdi.h>
}

#include <cstddef>
#include <cstring>
#include <vector>

namespace zarvo {
namespace {

// hid.dll's string calls take the buffer size in bytes; a USB string descriptor holds at most 126 UTF-16 units,
// so 128 units always leave room for the terminator.
constexpr ULONG kStringBufferUnits = 128;

using StringCall = BOOLEAN(NTAPI*)(HANDLE, PVOID, ULONG);

GUID ToGuid(const InterfaceClassGuid& value) {
  GUID guid{};
  guid.Data1 = value.data1;
  guid.Data2 = value.data2;
  guid.Data3 = value.data3;
  std::memcpy(guid.Data4, value.data4.data(), sizeof guid.Data4);
  return guid;
}

class Win32HidDevice final : public HidDevice {
 public:
  explicit Win32HidDevice(HANDLE handle) : handle_(handle) {}
  ~Win32HidDevice() override { CloseHandle(handle_); }
  Win32HidDevice(const Win32HidDevice&) = delete;
  Win32HidDevice& operator=(const Win32HidDevice&) = delete;

  std::optional<std::u16string> ManufacturerString() override { return StringOf(&HidD_GetManufacturerString); }
  std::optional<std::u16string> ProductString() override { return StringOf(&HidD_GetProductString); }
  std::optional<std::u16string> SerialNumberString() override { return StringOf(&HidD_GetSerialNumberString); }

  std::optional<HidAttributes> Attributes() override {
    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (!HidD_GetAttributes(handle_, &attributes)) {
      lastError_ = static_cast<int>(GetLastError());
      return std::nullopt;
    }
    return HidAttributes{attributes.VendorID, attributes.ProductID, attributes.VersionNumber};
  }

  // Report ID in byte 0, and the length counts it: the keyboard's feature report is 8 bytes after the ID.
  bool SetFeature(const HidReport& report) override {
    HidReport buffer = report;  // the call takes a writable buffer
    return Succeeded(HidD_SetFeature(handle_, buffer.data(), static_cast<ULONG>(buffer.size())));
  }

  bool GetFeature(HidReport& report) override {
    return Succeeded(HidD_GetFeature(handle_, report.data(), static_cast<ULONG>(report.size())));
  }

  int LastError() const override { return lastError_; }

 private:
  bool Succeeded(BOOLEAN result) {
    if (result) return true;
    lastError_ = static_cast<int>(GetLastError());
    return false;
  }

  std::optional<std::u16string> StringOf(StringCall get) {
    WCHAR buffer[kStringBufferUnits] = {};
    if (!Succeeded(get(handle_, buffer, sizeof buffer))) return std::nullopt;
    std::u16string text;
    for (ULONG i = 0; i < kStringBufferUnits && buffer[i] != 0; ++i) text.push_back(static_cast<char16_t>(buffer[i]));
    return text;
  }

  HANDLE handle_;
  int lastError_ = 0;
};

// The device information list of one lookup, destroyed on every way out.
class DeviceInfoList {
 public:
  explicit DeviceInfoList(const GUID& interfaceClass)
      : list_(SetupDiGetClassDevsA(&interfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE)) {}
  ~DeviceInfoList() {
    if (Valid()) SetupDiDestroyDeviceInfoList(list_);
  }
  DeviceInfoList(const DeviceInfoList&) = delete;
  DeviceInfoList& operator=(const DeviceInfoList&) = delete;
  bool Valid() const { return list_ != INVALID_HANDLE_VALUE; }
  HDEVINFO Get() const { return list_; }

 private:
  HDEVINFO list_;
};

}  // namespace

InterfaceLookup Win32HidSystem::InterfaceAt(HidInterfaceClass interfaceClass, int index) {
  GUID guid{};
  if (interfaceClass == HidInterfaceClass::Hid) {
    HidD_GetHidGuid(&guid);
  } else {
    guid = ToGuid(kKeyboardInterfaceGuid);
  }
  const DeviceInfoList list(guid);
  if (!list.Valid()) return {InterfaceLookupStatus::ListFailed, {}, static_cast<int>(GetLastError())};

  SP_DEVICE_INTERFACE_DATA interfaceData{};
  interfaceData.cbSize = sizeof interfaceData;
  if (!SetupDiEnumDeviceInterfaces(list.Get(), nullptr, &guid, static_cast<DWORD>(index), &interfaceData)) {
    return {InterfaceLookupStatus::EnumerationFailed, {}, static_cast<int>(GetLastError())};
  }

  // The detail record's size is asked for first; that call fails by design with ERROR_INSUFFICIENT_BUFFER.
  DWORD required = 0;
  if (!SetupDiGetDeviceInterfaceDetailA(list.Get(), &interfaceData, nullptr, 0, &required, nullptr) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return {InterfaceLookupStatus::DetailFailed, {}, static_cast<int>(GetLastError())};
  }
  const std::size_t pathOffset = offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
  if (required <= pathOffset) return {InterfaceLookupStatus::DetailFailed, {}, ERROR_INSUFFICIENT_BUFFER};
  // Held in DWORDs so the record is aligned as its size field needs.
  std::vector<DWORD> storage((required + sizeof(DWORD) - 1) / sizeof(DWORD));
  auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
  // The size of the record's fixed part, not of the buffer: 8 for 64-bit programs, 5 for 32-bit ones.
  detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
  if (!SetupDiGetDeviceInterfaceDetailA(list.Get(), &interfaceData, detail, required, nullptr, nullptr)) {
    return {InterfaceLookupStatus::DetailFailed, {}, static_cast<int>(GetLastError())};
  }
  // The path ends at its terminator, and never past the bytes the system said it filled.
  const char* path = detail->DevicePath;
  const std::size_t room = required - pathOffset;
  return {InterfaceLookupStatus::Found, std::string(path, strnlen(path, room)), 0};
}

std::unique_ptr<HidDevice> Win32HidSystem::Open(const std::string& path) {
  // Write access alone is what feature reports need; the system keeps a keyboard's input to itself, so asking to
  // read would make the open fail. Both sharing modes, because the system has the keyboard open as well.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32HidDevice>(handle);
}

}  // namespace zarvo
