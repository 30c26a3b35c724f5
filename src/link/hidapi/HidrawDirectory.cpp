/*
 * Walks sysfs's hidraw class folder and builds one entry per node without opening it: ids and
 * serial number from the HID device's uevent, the product string from the USB device above it or
 * else HID_NAME, and the top-level usage from the raw report descriptor. Nodes are sorted by the
 * number after "hidraw", so hidraw2 comes before hidraw10, and a node whose device link or HID_ID
 * cannot be read is dropped.
 */
#include "hidapi/HidrawDirectory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// A missing or unreadable file gives an empty string.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// sysfs strings are UTF-8; the device strings the link compares are 16-bit units, ASCII in practice.
std::u16string Units(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The first Usage Page and Usage before the first Collection: the node's top-level usage.
void ReadTopLevelUsage(const fs::path& descriptorFile, HidrawEntry& entry) {
  std::ifstream in(descriptorFile, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (std::size_t at = 0; at < bytes.size();) {
    const unsigned char prefix = bytes[at];
    if (prefix == 0xFE) break;  // a long item never comes before the first collection
    // A short item is a prefix byte plus 0, 1, 2 or 4 data bytes, chosen by the prefix's low two
    // bits, where 3 means 4; for example prefix 0x05 gives size 1 and item 0x04.
    const std::size_t size = (prefix & 3) == 3 ? 4 : prefix & 3;
    // A truncated descriptor stops the walk, keeping whatever was already read.
    if (at + 1 + size > bytes.size()) break;
    std::uint32_t value = 0;
    // Data bytes are little-endian: 0x01 then 0x0C make 0x0C01.
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[at + 1 + i]) << (8 * i);
    // Masking off the size bits gives the same item code whatever the data length.
    const unsigned char item = prefix & 0xFC;
    if (item == 0x04) entry.usagePage = static_cast<std::uint16_t>(value);
    if (item == 0x08) entry.usage = static_cast<std::uint16_t>(value);
    // Stopping at the first collection keeps usages inside collections from replacing the
    // top-level one.
    if (item == 0xA0) break;
    at += 1 + size;
  }
}

std::optional<HidrawEntry> ReadEntry(const fs::path& classFolder, const std::string& name, const HidrawRoots& roots) {
  std::error_code error;
  // canonical resolves the device link to the HID device's real folder, from which the USB parents
  // are reached; a dangling link drops the node.
  const fs::path hidDevice = fs::canonical(classFolder / name / "device", error);
  if (error) return std::nullopt;
  HidrawEntry entry;
  // The node path comes from roots.dev, so a test tree points at its own nodes.
  entry.node = (fs::path(roots.dev) / name).string();
  std::ifstream uevent(hidDevice / "uevent");
  std::string hidName;
  bool identified = false;
  for (std::string line; std::getline(uevent, line);) {
    if (line.rfind("HID_ID=", 0) == 0) {
      // HID_ID=BUS:VENDOR:PRODUCT, each in hex
      unsigned bus = 0, vendor = 0, product = 0;
      // For example HID_ID=0003:00001234:00005678 gives vendor 0x1234 and product 0x5678, each cut
      // to 16 bits.
      if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &vendor, &product) == 3) {
        entry.vendorId = static_cast<std::uint16_t>(vendor);
        entry.productId = static_cast<std::uint16_t>(product);
        identified = true;
      }
    } else if (line.rfind("HID_NAME=", 0) == 0) {
      hidName = line.substr(9);
    } else if (line.rfind("HID_UNIQ=", 0) == 0 && line.size() > 9) {
      entry.serialNumber = Units(line.substr(9));
    }
  }
  if (!identified) return std::nullopt;
  // A USB HID device sits in a USB interface, whose parent is the USB device with the product string; HID_NAME is
  // the manufacturer and product run together.
  fs::path usbDevice = hidDevice.parent_path();
  // A bInterfaceNumber file marks a USB interface folder, so one more step up reaches the USB
  // device; otherwise the parent is used as is.
  if (fs::exists(usbDevice / "bInterfaceNumber", error)) usbDevice = usbDevice.parent_path();
  const std::string product = FirstLine(usbDevice / "product");
  entry.product = Units(product.empty() ? hidName : product);
  ReadTopLevelUsage(hidDevice / "report_descriptor", entry);
  return entry;
}

int NodeNumber(const std::string& name) {
  // A bare "hidraw" gives -1, so it sorts before every numbered node.
  const std::string digits = name.substr(std::string("hidraw").size());
  return digits.empty() ? -1 : std::atoi(digits.c_str());
}

}  // namespace

std::vector<HidrawEntry> ListHidrawNodes(const HidrawRoots& roots) {
  const fs::path classFolder = fs::path(roots.sysfs) / "class" / "hidraw";
  std::vector<std::string> names;
  std::error_code error;
  // An unreadable class folder yields an empty list rather than an error.
  for (fs::directory_iterator it(classFolder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("hidraw", 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NodeNumber(a) < NodeNumber(b); });
  std::vector<HidrawEntry> entries;
  for (const std::string& name : names) {
    if (std::optional<HidrawEntry> entry = ReadEntry(classFolder, name, roots)) entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace zarvo
