#pragma once
// A small stand-in for the hidapi C functions the hidapi backend calls, linked in place of the library. It keeps
// hidapi's documented conventions: byte 0 of a feature report is the report ID and counts in every length; a send
// returns the bytes written, a get the bytes read plus one for the report ID; failures return -1 and set errno.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fake_hidapi {

struct Device {
  std::string path;  // empty: the list entry carries no path
  unsigned short vendorId = 0;
  unsigned short productId = 0;
  unsigned short releaseNumber = 0;
  unsigned short usagePage = 0;
  unsigned short usage = 0;
  bool opens = true;
  bool hasDeviceInfo = true;
  std::optional<std::wstring> manufacturer;  // nullopt: the string request fails
  std::optional<std::wstring> product;
  std::optional<std::wstring> serialNumber;  // in the enumeration's list and from the open device
  // How many bytes of a sent feature report go through (report ID included); negative: the send fails.
  int sendAccepts = 9;
  // The payload of the next feature reports read, after the report ID; nullopt: the get fails. A payload shorter
  // than the buffer is a short report.
  std::optional<std::vector<std::uint8_t>> featurePayload;
  int failureErrno = 0;  // errno of a failing call
};

struct State {
  bool initFails = false;
  std::vector<Device> devices;  // in enumeration order
  // What the backend did.
  int initCalls = 0;
  int exitCalls = 0;
  int listsOutstanding = 0;   // enumerations not yet freed
  int handlesOutstanding = 0;  // devices opened and not yet closed
  std::vector<std::vector<std::uint8_t>> sentReports;  // each as passed, report ID first
  std::vector<std::size_t> getLengths;                  // the length passed with each get
  std::vector<std::uint8_t> getReportIds;               // byte 0 of the buffer at each get
};

// The one state all fake functions work on; tests reset it.
State& Current();
void Reset();

}  // namespace fake_hidapi
