#pragma once
// The hidraw nodes as sysfs lists them, read without opening any node: the device list that a system with its
// roots elsewhere (a test's tree of sysfs and /dev) is walked through, the ids of each node known even where this
// user may not open it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

// Where sysfs and the device nodes are; the system's own by default.
struct HidrawRoots {
  std::string sysfs = "/sys";
  std::string dev = "/dev";
  bool IsSystems() const { return sysfs == "/sys" && dev == "/dev"; }
};

struct HidrawEntry {
  std::string node;  // DEV/hidrawN
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::u16string product;  // the USB device's product string, else the HID device's name
  std::optional<std::u16string> serialNumber;
  // The first top-level usage of the report descriptor; 0 where it cannot be read.
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
};

// Every hidraw node, by number; a node whose HID device cannot be read is left out.
std::vector<HidrawEntry> ListHidrawNodes(const HidrawRoots& roots);

}  // namespace zarvo
