// The hidraw nodes as sysfs lists them, against a tree of the test's own: what the list knows of a node without
// opening it.
#include "hidapi/HidrawDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

class HidrawDirectoryTest : public ::testing::Test {
 protected:
  // A node whose HID device sits in a USB interface of `usbDevice`; `product` empty: the USB device has no product
  // file. `uevent` is the HID device's whole uevent file.
  void AddNode(const std::string& name, const std::string& usbDevice, const std::string& uevent,
               const std::string& product, const std::vector<unsigned char>& descriptor = {}) {
    const fs::path usb = fs::path(root_) / "sys/devices/usb1" / usbDevice;
    const fs::path hid = usb / (usbDevice + ":1.0") / ("0003:" + name);
    fs::create_directories(hid);
    std::ofstream(usb / (usbDevice + ":1.0") / "bInterfaceNumber") << "00\n";
    if (!product.empty()) std::ofstream(usb / "product") << product << '\n';
    std::ofstream(hid / "uevent") << uevent;
    std::ofstream(hid / "report_descriptor", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptor.data()), static_cast<std::streamsize>(descriptor.size()));
    fs::create_directories(fs::path(root_) / "sys/class/hidraw" / name);
    fs::create_directory_symlink(hid, fs::path(root_) / "sys/class/hidraw" / name / "device");
  }
  HidrawRoots Roots() const { return {root_ + "/sys", root_ + "/dev"}; }

  testing::TempFolder folder_{"zarvo-hidraw-list"};
  const std::string root_ = folder_.Path();
};

// A keyboard's descriptor begins Usage Page (Generic Desktop), Usage (Keyboard), Collection (Application).
const std::vector<unsigned char> kKeyboardDescriptor{0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0xC0};
// A vendor page of two bytes, then a usage of two bytes.
const std::vector<unsigned char> kVendorDescriptor{0x06, 0x00, 0xFF, 0x0A, 0x01, 0x02, 0xA1, 0x01, 0xC0};

TEST_F(HidrawDirectoryTest, EachNodeIsListedByNumberWithWhatSysfsKnowsOfIt) {
  AddNode("hidraw10", "1-3", "HID_ID=0003:0000046D:0000C077\nHID_NAME=Logitech Mouse\n", "", kVendorDescriptor);
  AddNode("hidraw2", "1-1", "HID_ID=0003:0000F055:00004B42\nHID_NAME=Maker TQ480U\nHID_UNIQ=K0001\n", "TQ480U",
          kKeyboardDescriptor);
  AddNode("hidraw3", "1-2", "HID_NAME=no ids\n", "TQ480U");
  const std::vector<HidrawEntry> nodes = ListHidrawNodes(Roots());
  ASSERT_EQ(nodes.size(), 2u) << "a node without HID_ID is left out";
  struct Expected {
    std::string node;
    std::uint16_t vendor, product;
    std::u16string name;
    std::optional<std::u16string> serial;
    std::uint16_t usagePage, usage;
  };
  const Expected expected[] = {
      {root_ + "/dev/hidraw2", 0xF055, 0x4B42, u"TQ480U", u"K0001", 0x01, 0x06},
      // No product file on the USB device: the HID device's name.
      {root_ + "/dev/hidraw10", 0x046D, 0xC077, u"Logitech Mouse", std::nullopt, 0xFF00, 0x0201},
  };
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(expected[i].node);
    EXPECT_EQ(nodes[i].node, expected[i].node);
    EXPECT_EQ(nodes[i].vendorId, expected[i].vendor);
    EXPECT_EQ(nodes[i].productId, expected[i].product);
    EXPECT_EQ(nodes[i].product, expected[i].name);
    EXPECT_EQ(nodes[i].serialNumber, expected[i].serial);
    EXPECT_EQ(nodes[i].usagePage, expected[i].usagePage);
    EXPECT_EQ(nodes[i].usage, expected[i].usage);
  }
}

TEST_F(HidrawDirectoryTest, NoSysfsIsNoNodes) { EXPECT_TRUE(ListHidrawNodes(Roots()).empty()); }

}  // namespace
}  // namespace zarvo
