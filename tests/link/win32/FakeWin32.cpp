/*
 * Fakes the Win32 SetupAPI and HID calls over one process-wide `State` that tests fill with
 * devices and read back for what was asked. A caller's path runs through the functions in order.
 * `SetupDiGetClassDevsA` snapshots the devices of one interface class into a list.
 * `SetupDiEnumDeviceInterfaces` hands out each device through the `Reserved` field, and
 * `SetupDiGetDeviceInterfaceDetailA` turns that into its path. `CreateFileA` opens the path as a
 * handle that the `HidD_*` calls resolve back to the device. Counters of outstanding lists and
 * handles let a test check that each was released, and `Fail` sets the error that `GetLastError`
 * returns.
 */
#include "FakeWin32.h"

#include <hidsdi.h>
#include <setupapi.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace fake_win32 {
namespace {

// Shared by every fake below; `Reset` replaces it wholesale. `lastError` is a single value for the
// process, written by `Fail` and `SetLastError`.
State state;
DWORD lastError = 0;

// A SetupAPI list: the devices that showed that interface class when it was built.
struct InterfaceList {
  // Kept so that enumeration can refuse a class other than the one the list was built for.
  Guid interfaceClass;
  std::vector<Device*> devices;
};

// What each fake HANDLE points at; `CreateFileA` allocates it and `CloseHandle` deletes it.
struct OpenDevice {
  Device* device;
};

// Converts the Windows GUID to the fake's `Guid` so the two can be compared with its `==`.
Guid FromGuid(const GUID& guid) {
  Guid value;
  value.data1 = guid.Data1;
  value.data2 = guid.Data2;
  value.data3 = guid.Data3;
  std::memcpy(value.data4, guid.Data4, sizeof value.data4);
  return value;
}

// Records `error` for `GetLastError` and returns `result`, so each failure path is one return
// statement.
template <typename Result>
Result Fail(DWORD error, Result result) {
  lastError = error;
  return result;
}

// The report the keyboard's firmware works with: 9 bytes, report ID 0 first.
constexpr ULONG kFeatureReportLength = 9;

// Only valid for a handle returned by `CreateFileA` and not yet closed.
Device* DeviceOf(HANDLE handle) { return static_cast<OpenDevice*>(handle)->device; }

// The string must fit with its terminator: a 6-character product needs (6+1)*2 = 14 bytes, so a
// 12-byte buffer fails with ERROR_INVALID_USER_BUFFER. An absent string fails with
// ERROR_GEN_FAILURE. The buffer length is recorded in every case.
BOOLEAN CopyString(HANDLE handle, const std::optional<std::u16string>& text, PVOID buffer, ULONG bufferLength) {
  state.stringBufferLengths.push_back(bufferLength);
  if (!text) return Fail(ERROR_GEN_FAILURE, BOOLEAN{FALSE});
  (void)handle;
  const std::size_t bytes = (text->size() + 1) * sizeof(WCHAR);
  if (bufferLength < bytes) return Fail(ERROR_INVALID_USER_BUFFER, BOOLEAN{FALSE});
  std::memcpy(buffer, text->c_str(), bytes);
  return TRUE;
}

}  // namespace

Guid HidGuid() { return {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}}; }
Guid KeyboardGuid() { return {0x884B96C3, 0x56EF, 0x11D1, {0xBC, 0x8C, 0x00, 0xA0, 0xC9, 0x14, 0x05, 0xDD}}; }

State& Current() { return state; }
// Clears devices, records, counters and the last error between tests.
void Reset() {
  state = State{};
  lastError = 0;
}

}  // namespace fake_win32

using fake_win32::state;

DWORD GetLastError() { return fake_win32::lastError; }
void SetLastError(DWORD error) { fake_win32::lastError = error; }

// Every attempt is recorded, including failing ones. The first device whose path matches is opened
// unless it is scripted with an `openError`; no match gives ERROR_FILE_NOT_FOUND.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, void*, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  state.opens.push_back({fileName, desiredAccess, shareMode, creationDisposition, flagsAndAttributes});
  for (fake_win32::Device& device : state.devices) {
    if (device.path != fileName) continue;
    if (device.openError != 0) return fake_win32::Fail(device.openError, INVALID_HANDLE_VALUE);
    ++state.handlesOutstanding;
    return new fake_win32::OpenDevice{&device};
  }
  return fake_win32::Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
}

// Only null and INVALID_HANDLE_VALUE are refused; anything else is taken to be an `OpenDevice`.
BOOL CloseHandle(HANDLE handle) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return fake_win32::Fail(ERROR_INVALID_HANDLE, FALSE);
  --state.handlesOutstanding;
  delete static_cast<fake_win32::OpenDevice*>(handle);
  return TRUE;
}

// Flags are recorded before any check, and a scripted `listError` fails every list. The list is a
// snapshot: devices added afterwards do not appear in it.
HDEVINFO SetupDiGetClassDevsA(const GUID* classGuid, LPCSTR enumerator, HWND, DWORD flags) {
  state.listFlags.push_back(flags);
  if (state.listError != 0) return fake_win32::Fail(state.listError, INVALID_HANDLE_VALUE);
  // Without DIGCF_DEVICEINTERFACE the GUID names a setup class, which no HID device belongs to here.
  if (!classGuid || enumerator != nullptr || !(flags & DIGCF_DEVICEINTERFACE)) {
    return fake_win32::Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
  }
  auto* list = new fake_win32::InterfaceList{fake_win32::FromGuid(*classGuid), {}};
  for (fake_win32::Device& device : state.devices) {
    if (std::find(device.interfaceClasses.begin(), device.interfaceClasses.end(), list->interfaceClass) !=
        device.interfaceClasses.end()) {
      list->devices.push_back(&device);
    }
  }
  ++state.listsOutstanding;
  return list;
}

// An index past the end gives ERROR_NO_MORE_ITEMS, which is how a caller's walk ends. A class that
// differs from the list's gives the same error, while a device's own `enumerationError` fails just
// that index.
BOOL SetupDiEnumDeviceInterfaces(HDEVINFO list, SP_DEVINFO_DATA*, const GUID* interfaceClass, DWORD index,
                                 SP_DEVICE_INTERFACE_DATA* interfaceData) {
  if (list == nullptr || list == INVALID_HANDLE_VALUE) return fake_win32::Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!interfaceData || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
    return fake_win32::Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  }
  auto* interfaces = static_cast<fake_win32::InterfaceList*>(list);
  if (!interfaceClass || !(fake_win32::FromGuid(*interfaceClass) == interfaces->interfaceClass) ||
      index >= interfaces->devices.size()) {
    return fake_win32::Fail(ERROR_NO_MORE_ITEMS, FALSE);
  }
  fake_win32::Device* device = interfaces->devices[index];
  if (device->enumerationError != 0) return fake_win32::Fail(device->enumerationError, FALSE);
  interfaceData->InterfaceClassGuid = *interfaceClass;
  interfaceData->Flags = 1;  // SPINT_ACTIVE
  // Carries the device to the detail call, which refuses a zero value.
  interfaceData->Reserved = reinterpret_cast<ULONG_PTR>(device);
  return TRUE;
}

// Supports the two-call pattern. A null buffer with size 0 only reports the needed size, with
// ERROR_INSUFFICIENT_BUFFER. With `DevicePath` at offset 4, a 10-character path needs 4+10+1 = 15
// bytes.
BOOL SetupDiGetDeviceInterfaceDetailA(HDEVINFO list, SP_DEVICE_INTERFACE_DATA* interfaceData,
                                      SP_DEVICE_INTERFACE_DETAIL_DATA_A* detail, DWORD detailSize,
                                      DWORD* requiredSize, SP_DEVINFO_DATA*) {
  state.detailSizes.push_back(detailSize);
  if (list == nullptr || list == INVALID_HANDLE_VALUE) return fake_win32::Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!interfaceData || interfaceData->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA) || interfaceData->Reserved == 0) {
    return fake_win32::Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  const auto* device = reinterpret_cast<const fake_win32::Device*>(interfaceData->Reserved);
  if (device->detailError != 0) return fake_win32::Fail(device->detailError, FALSE);
  const DWORD needed = static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath) +
                                          device->path.size() + 1);
  if (!detail) {
    if (detailSize != 0) return fake_win32::Fail(ERROR_INVALID_USER_BUFFER, FALSE);
    if (requiredSize) *requiredSize = needed;
    return fake_win32::Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  // Recorded before the check so a test can see which `cbSize` the caller set.
  state.detailRecordSizes.push_back(detail->cbSize);
  // The size of the fixed part as the program was built, not of the buffer.
  if (detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A)) {
    return fake_win32::Fail(ERROR_INVALID_USER_BUFFER, FALSE);
  }
  // A buffer that is too small still reports the needed size, so the caller can retry.
  if (detailSize < needed) {
    if (requiredSize) *requiredSize = needed;
    return fake_win32::Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::memcpy(detail->DevicePath, device->path.c_str(), device->path.size() + 1);
  if (requiredSize) *requiredSize = needed;
  return TRUE;
}

// Decrements the outstanding count so a test can assert that each list from `SetupDiGetClassDevsA`
// was destroyed.
BOOL SetupDiDestroyDeviceInfoList(HDEVINFO list) {
  if (list == nullptr || list == INVALID_HANDLE_VALUE) return fake_win32::Fail(ERROR_INVALID_HANDLE, FALSE);
  --state.listsOutstanding;
  delete static_cast<fake_win32::InterfaceList*>(list);
  return TRUE;
}

// Copies `HidGuid()` field by field into the caller's GUID.
void NTAPI HidD_GetHidGuid(LPGUID hidGuid) {
  const fake_win32::Guid guid = fake_win32::HidGuid();
  hidGuid->Data1 = guid.data1;
  hidGuid->Data2 = guid.data2;
  hidGuid->Data3 = guid.data3;
  std::memcpy(hidGuid->Data4, guid.data4, sizeof hidGuid->Data4);
}

// `attributesFail` scripts a device whose attributes cannot be read.
BOOLEAN NTAPI HidD_GetAttributes(HANDLE device, HIDD_ATTRIBUTES* attributes) {
  const fake_win32::Device& d = *fake_win32::DeviceOf(device);
  if (d.attributesFail) return fake_win32::Fail(ERROR_GEN_FAILURE, BOOLEAN{FALSE});
  attributes->Size = sizeof(HIDD_ATTRIBUTES);
  attributes->VendorID = d.vendorId;
  attributes->ProductID = d.productId;
  attributes->VersionNumber = d.versionNumber;
  return TRUE;
}

BOOLEAN NTAPI HidD_GetManufacturerString(HANDLE device, PVOID buffer, ULONG bufferLength) {
  return fake_win32::CopyString(device, fake_win32::DeviceOf(device)->manufacturer, buffer, bufferLength);
}

BOOLEAN NTAPI HidD_GetProductString(HANDLE device, PVOID buffer, ULONG bufferLength) {
  return fake_win32::CopyString(device, fake_win32::DeviceOf(device)->product, buffer, bufferLength);
}

BOOLEAN NTAPI HidD_GetSerialNumberString(HANDLE device, PVOID buffer, ULONG bufferLength) {
  return fake_win32::CopyString(device, fake_win32::DeviceOf(device)->serialNumber, buffer, bufferLength);
}

// The report is recorded before any check, so failed sends are visible too. The length must be
// exactly 9 with byte 0 zero; without firmware, any valid report is accepted and dropped.
BOOLEAN NTAPI HidD_SetFeature(HANDLE device, PVOID reportBuffer, ULONG reportBufferLength) {
  const auto* bytes = static_cast<const std::uint8_t*>(reportBuffer);
  state.sentReports.emplace_back(bytes, bytes + reportBufferLength);
  fake_win32::Device& d = *fake_win32::DeviceOf(device);
  if (d.reportFailure != 0) return fake_win32::Fail(d.reportFailure, BOOLEAN{FALSE});
  // The length must be the device's feature report length, and byte 0 a report ID it has (it has none: 0).
  if (reportBufferLength != fake_win32::kFeatureReportLength || bytes[0] != 0) {
    return fake_win32::Fail(ERROR_INVALID_PARAMETER, BOOLEAN{FALSE});
  }
  if (d.firmware) {
    zarvo::HidReport report{};
    std::copy_n(bytes, report.size(), report.begin());
    if (!d.firmware->SetFeature(report)) return fake_win32::Fail(ERROR_GEN_FAILURE, BOOLEAN{FALSE});
  }
  return TRUE;
}

// The length and byte 0 are recorded first. The buffer may be longer than 9 bytes. Byte 0 is left
// as the caller wrote it, and only the bytes after it are filled, from firmware when present or
// with a fixed fill byte otherwise.
BOOLEAN NTAPI HidD_GetFeature(HANDLE device, PVOID reportBuffer, ULONG reportBufferLength) {
  auto* bytes = static_cast<std::uint8_t*>(reportBuffer);
  state.getLengths.push_back(reportBufferLength);
  state.getReportIds.push_back(reportBufferLength > 0 ? bytes[0] : 0);
  fake_win32::Device& d = *fake_win32::DeviceOf(device);
  if (d.reportFailure != 0) return fake_win32::Fail(d.reportFailure, BOOLEAN{FALSE});
  // The buffer holds the report ID the caller put in byte 0 and must have room for the whole report after it.
  if (reportBufferLength < fake_win32::kFeatureReportLength || bytes[0] != 0) {
    return fake_win32::Fail(ERROR_INVALID_PARAMETER, BOOLEAN{FALSE});
  }
  zarvo::HidReport report{};
  if (d.firmware) {
    if (!d.firmware->GetFeature(report)) return fake_win32::Fail(ERROR_GEN_FAILURE, BOOLEAN{FALSE});
  } else {
    std::fill(report.begin() + 1, report.end(), std::uint8_t{0xA5});
  }
  std::copy_n(report.begin() + 1, report.size() - 1, bytes + 1);
  return TRUE;
}
