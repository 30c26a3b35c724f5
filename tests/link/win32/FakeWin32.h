#pragma once
// A stand-in for the SetupAPI, hid.dll and kernel32 calls the Win32 HID backend makes, linked in place of Windows.
// It keeps their documented conventions: a failed call returns FALSE (or INVALID_HANDLE_VALUE) and leaves its error
// for GetLastError; a record's cbSize must be the size of the record's fixed part; the interface detail is fetched
// in two calls, the first asking for the size and failing with ERROR_INSUFFICIENT_BUFFER; string buffers are sized
// in bytes and must hold the terminator; a feature report buffer starts with the report ID and its length counts
// that byte.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/HidSystem.h"

namespace fake_win32 {

struct Guid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
  bool operator==(const Guid&) const = default;
};
Guid HidGuid();
Guid KeyboardGuid();

struct Device {
  std::string path;
  std::vector<Guid> interfaceClasses;  // the classes whose interface lists show the device
  std::uint32_t enumerationError = 0;  // nonzero: enumerating this interface fails with it
  std::uint32_t detailError = 0;       // nonzero: fetching its detail record fails with it
  std::uint32_t openError = 0;         // nonzero: CreateFileA fails with it
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t versionNumber = 0;
  bool attributesFail = false;
  std::optional<std::u16string> manufacturer;  // nullopt: the string call fails
  std::optional<std::u16string> product;
  std::optional<std::u16string> serialNumber;
  std::uint32_t reportFailure = 0;  // nonzero: every feature report call fails with it
  // The keyboard's firmware behind the reports; without it a get answers eight bytes of 0xA5.
  std::unique_ptr<zarvo::HidDevice> firmware;
};

struct OpenCall {
  std::string path;
  std::uint32_t access = 0;
  std::uint32_t share = 0;
  std::uint32_t disposition = 0;
  std::uint32_t flags = 0;
};

struct State {
  std::uint32_t listError = 0;  // nonzero: SetupDiGetClassDevsA fails with it
  std::vector<Device> devices;  // in interface order
  // What the backend did.
  std::vector<std::uint32_t> listFlags;
  std::vector<std::uint32_t> detailSizes;       // detailSize of each detail call (0 for the size query)
  std::vector<std::uint32_t> detailRecordSizes;  // the record's cbSize at each call with a record
  std::vector<OpenCall> opens;
  std::vector<std::uint32_t> stringBufferLengths;
  std::vector<std::vector<std::uint8_t>> sentReports;  // each as passed, report ID first
  std::vector<std::uint32_t> getLengths;
  std::vector<std::uint8_t> getReportIds;
  int listsOutstanding = 0;
  int handlesOutstanding = 0;
};

// The one state every fake call works on; tests reset it.
State& Current();
void Reset();

}  // namespace fake_win32
