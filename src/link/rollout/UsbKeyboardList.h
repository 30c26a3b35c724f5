#pragma once
// Every attached keyboard of the build's kind, for programming a bench of keyboards at once. A keyboard is what the
// editor's own search would accept at that path; unlike that search, the walk has no limit of 20 interfaces and
// passes over an interface it cannot use instead of ending there.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/HidSystem.h"

namespace zarvo {

struct UsbKeyboardInfo {
  std::string path;
  std::string product;       // as the search compares it: 8-bit, cut to CUSBport::kMaxStringChars
  std::string serialNumber;  // the same 8-bit form; empty when the keyboard gives none
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  // A keyboard the device list names by its ids but this user may not open: it is listed all the same, so a
  // permission problem is not mistaken for an empty bench, and a roll-out counts it as failed. `openError` is the
  // system's error number (EACCES), 0 where the system cannot tell.
  bool openable = true;
  int openError = 0;
};

// "cannot open PATH: REASON", for a keyboard that is not openable.
std::string CannotOpenMessage(const UsbKeyboardInfo& keyboard);

// What a walk over the interfaces found, and whether the system could give its list at all: a service that does not
// answer is not the same as a bench without keyboards.
struct UsbKeyboardScan {
  std::vector<UsbKeyboardInfo> keyboards;
  bool listFailed = false;
  int errorCode = 0;  // the system's error number when the list failed
};
UsbKeyboardScan ScanUsbKeyboards(HidSystem& hid, std::string_view productName, std::uint16_t vendorId,
                                 std::uint16_t productId);
UsbKeyboardScan ScanUsbKeyboards(HidSystem& hid);

// In interface order, each keyboard once (hidraw lists a device once per usage pair, and a keyboard with several
// interfaces at several paths: the first is kept), those that cannot be opened among them; empty when the list
// failed.
std::vector<UsbKeyboardInfo> ListUsbKeyboards(HidSystem& hid, std::string_view productName, std::uint16_t vendorId,
                                              std::uint16_t productId);
// With the build's product name and ids.
std::vector<UsbKeyboardInfo> ListUsbKeyboards(HidSystem& hid);

}  // namespace zarvo
