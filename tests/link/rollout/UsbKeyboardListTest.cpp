// The list of attached keyboards that a bench roll-out writes, against scripted HID interfaces.
#include "rollout/UsbKeyboardList.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "doubles/FixedPlatform.h"
#include "doubles/ScriptedHidSystem.h"
#include "doubles/ScriptedPortDriver.h"
#include "doubles/VirtualClock.h"
#include "protocol/KeyboardLink.h"
#include "protocol/LinkMessages.h"

namespace zarvo {
namespace {

constexpr std::uint16_t kVendor = 0xF055;
constexpr std::uint16_t kProduct = 0x4B42;

class UsbKeyboardListTest : public ::testing::Test {
 protected:
  ScriptedHidDeviceState& Add(int index, std::u16string product, std::uint16_t vendor = kVendor,
                              std::uint16_t productId = kProduct) {
    const std::string path = "/dev/hidraw" + std::to_string(index);
    hid.AddInterface(HidInterfaceClass::Hid, index, path);
    ScriptedHidDeviceState& device = hid.devices[path];
    device.product = std::move(product);
    device.attributes = HidAttributes{vendor, productId, 0x0100};
    return device;
  }

  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const UsbKeyboardInfo& keyboard : ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct)) {
      paths.push_back(keyboard.path);
    }
    return paths;
  }

  ScriptedHidSystem hid;
};

TEST_F(UsbKeyboardListTest, OnlyDevicesTheSearchWouldAcceptAreListed) {
  struct Case {
    const char* what;
    std::u16string product;
    std::uint16_t vendor;
    std::uint16_t productId;
    bool listed;
  };
  const Case cases[] = {
      {"exact name", u"TQ480U", kVendor, kProduct, true},
      {"name with a variant after it", u"TQ480U-B rev 2", kVendor, kProduct, true},
      {"name one character short", u"TQ480", kVendor, kProduct, false},
      {"name differs in one character", u"TQ481U", kVendor, kProduct, false},
      {"name only contains it", u"xTQ480U", kVendor, kProduct, false},
      {"other vendor", u"TQ480U", kVendor + 1, kProduct, false},
      {"other product id", u"TQ480U", kVendor, kProduct - 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hid = ScriptedHidSystem{};
    Add(0, c.product, c.vendor, c.productId);
    EXPECT_EQ(Paths().size(), c.listed ? 1u : 0u);
  }
}

TEST_F(UsbKeyboardListTest, EveryKeyboardIsListedInInterfaceOrderWithItsDetails) {
  Add(0, u"TQ480U").serialNumber = u"A-0001";
  Add(1, u"Some mouse", 0x046D, 0xC077);
  Add(2, u"TQ480U-B");
  // Far past the editor's search limit of 20 interfaces: a bench has dozens of keyboards.
  for (int index = 3; index < 40; ++index) Add(index, u"TQ480U");
  const std::vector<UsbKeyboardInfo> keyboards = ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  ASSERT_EQ(keyboards.size(), 39u);
  EXPECT_EQ(keyboards[0].path, "/dev/hidraw0");
  EXPECT_EQ(keyboards[0].product, "TQ480U");
  EXPECT_EQ(keyboards[0].serialNumber, "A-0001");
  EXPECT_EQ(keyboards[0].vendorId, kVendor);
  EXPECT_EQ(keyboards[0].productId, kProduct);
  EXPECT_EQ(keyboards[1].path, "/dev/hidraw2");
  EXPECT_EQ(keyboards[1].product, "TQ480U-B");
  EXPECT_EQ(keyboards[1].serialNumber, "");
  EXPECT_EQ(keyboards.back().path, "/dev/hidraw39");
}

TEST_F(UsbKeyboardListTest, InterfacesThatCannotBeUsedArePassedOver) {
  Add(0, u"TQ480U").openable = false;
  Add(1, u"TQ480U").attributes.reset();
  hid.interfaces[HidInterfaceClass::Hid][2] = InterfaceLookup{InterfaceLookupStatus::DetailFailed, {}, 5};
  hid.interfaces[HidInterfaceClass::Hid][3] = InterfaceLookup{InterfaceLookupStatus::EnumerationFailed, {}, 13};
  hid.interfaces[HidInterfaceClass::Hid][4] =
      InterfaceLookup{InterfaceLookupStatus::Found, "/dev/" + std::string(300, 'x'), 0};
  Add(5, u"TQ480U");
  EXPECT_EQ(Paths(), std::vector<std::string>{"/dev/hidraw5"});
}

TEST_F(UsbKeyboardListTest, TheWalkEndsWhereTheSystemSaysNoMoreOrCannotList) {
  Add(0, u"TQ480U");
  Add(2, u"TQ480U");  // after the gap at 1, which answers "no more items"
  EXPECT_EQ(Paths(), std::vector<std::string>{"/dev/hidraw0"});

  hid = ScriptedHidSystem{};
  Add(0, u"TQ480U");
  hid.interfaces[HidInterfaceClass::Hid][1] = InterfaceLookup{InterfaceLookupStatus::ListFailed, {}, 8};
  Add(2, u"TQ480U");
  EXPECT_EQ(Paths(), std::vector<std::string>{"/dev/hidraw0"});
  EXPECT_EQ(hid.lookedUpIndices, (std::vector<int>{0, 1}));
  EXPECT_FALSE(ScanUsbKeyboards(hid, "TQ480U", kVendor, kProduct).listFailed);
}

// A system that cannot give its list at all (a service that does not answer) is no empty bench.
TEST_F(UsbKeyboardListTest, AListThatCannotBeHadIsToldFromNoKeyboard) {
  hid.interfaces[HidInterfaceClass::Hid][0] = InterfaceLookup{InterfaceLookupStatus::ListFailed, {}, ETIMEDOUT};
  UsbKeyboardScan scan = ScanUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  EXPECT_TRUE(scan.listFailed);
  EXPECT_EQ(scan.errorCode, ETIMEDOUT);
  EXPECT_TRUE(scan.keyboards.empty());
  hid = ScriptedHidSystem{};
  scan = ScanUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  EXPECT_FALSE(scan.listFailed);
  EXPECT_TRUE(scan.keyboards.empty());
}

// hidraw lists a device once per usage pair; two rows for one keyboard gave two workers on one device.
TEST_F(UsbKeyboardListTest, AKeyboardListedTwiceIsOneRow) {
  Add(0, u"TQ480U").serialNumber = u"K-1";
  Add(1, u"TQ480U").serialNumber = u"K-2";
  hid.AddInterface(HidInterfaceClass::Hid, 2, "/dev/hidraw0");
  hid.AddInterface(HidInterfaceClass::Hid, 3, "/dev/hidraw1");
  hid.AddInterface(HidInterfaceClass::Hid, 4, "/dev/hidraw0");
  const std::vector<UsbKeyboardInfo> keyboards = ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  ASSERT_EQ(keyboards.size(), 2u);
  EXPECT_EQ(keyboards[0].path, "/dev/hidraw0");
  EXPECT_EQ(keyboards[0].serialNumber, "K-1");
  EXPECT_EQ(keyboards[1].path, "/dev/hidraw1");
  EXPECT_EQ(keyboards[1].serialNumber, "K-2");
  // The repeats were not even opened again.
  EXPECT_EQ(hid.devices["/dev/hidraw0"].opens, 1);
}

// A keyboard with two HID interfaces has a hidraw node for each; both reach its one memory, so they are one row
// (the first), or two workers would interleave their packages on it.
TEST_F(UsbKeyboardListTest, OneKeyboardAtTwoNodesIsOneRow) {
  Add(0, u"TQ480U").serialNumber = u"K-1";
  Add(1, u"TQ480U").serialNumber = u"K-1";
  Add(2, u"TQ480U").serialNumber = u"K-2";
  hid.physicalDevices["/dev/hidraw0"] = "usb1/1-1";
  hid.physicalDevices["/dev/hidraw1"] = "usb1/1-1";
  hid.physicalDevices["/dev/hidraw2"] = "usb1/1-2";
  EXPECT_EQ(Paths(), (std::vector<std::string>{"/dev/hidraw0", "/dev/hidraw2"}));
}

// The device list's serial number is taken when it has one (hidapi gives it there); the device is asked otherwise.
TEST_F(UsbKeyboardListTest, TheSerialNumberComesFromTheListOrTheDevice) {
  Add(0, u"TQ480U").serialNumber = u"FROM-DEVICE";
  hid.interfaces[HidInterfaceClass::Hid][0].serialNumber = u"FROM-LIST";
  Add(1, u"TQ480U").serialNumber = u"ONLY-DEVICE";
  Add(2, u"TQ480U");
  const std::vector<UsbKeyboardInfo> keyboards = ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
  ASSERT_EQ(keyboards.size(), 3u);
  EXPECT_EQ(keyboards[0].serialNumber, "FROM-LIST");
  EXPECT_EQ(keyboards[1].serialNumber, "ONLY-DEVICE");
  EXPECT_EQ(keyboards[2].serialNumber, "");
}

TEST_F(UsbKeyboardListTest, NoKeyboardIsAnEmptyList) { EXPECT_TRUE(Paths().empty()); }

// A keyboard named by its path from the list is the one the link uses, not the first one the search finds.
TEST_F(UsbKeyboardListTest, TheLinkTakesTheKeyboardAtTheGivenPath) {
  Add(0, u"TQ480U");
  Add(1, u"Some mouse", 0x046D, 0xC077);
  Add(2, u"TQ480U");
  VirtualClock clock;
  ScriptedPortDriver driver;
  FixedPlatform platform;
  struct Case {
    std::string path;
    bool chosen;
  };
  const Case cases[] = {
      {"/dev/hidraw2", true},
      {"/dev/hidraw1", false},  // there, but not a keyboard of ours
      {"/dev/hidraw7", false},  // nothing there
      {"/dev/" + std::string(260, 'x'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 20));
    KeyboardLink link(LinkServices{clock, hid, driver, platform});
    EXPECT_EQ(link.ChooseUsbDevice(0, c.path, "TQ480U", kVendor, kProduct), c.chosen);
    EXPECT_EQ(link.NoUsbKeyboard(), !c.chosen);
    if (c.chosen) {
      EXPECT_EQ(link.Usb()->DevicePath(), c.path);
      continue;
    }
    // As after a failed search: every transfer says so and touches no device.
    std::vector<std::string> messages;
    TransferCallbacks callbacks;
    callbacks.message = [&messages](std::string_view text) { messages.emplace_back(text); };
    const int opensBefore = hid.devices["/dev/hidraw0"].opens + hid.devices["/dev/hidraw2"].opens;
    KeyboardImage image{};
    EXPECT_EQ(link.Read(image, 2013, callbacks).status, TransferStatus::NoUsbKeyboard);
    EXPECT_EQ(messages, std::vector<std::string>{std::string(kNoUsbKeyboardMessage)});
    EXPECT_EQ(hid.devices["/dev/hidraw0"].opens + hid.devices["/dev/hidraw2"].opens, opensBefore);
  }
}

// A keyboard the list names by its ids but this user may not open is listed as such, so that a permission problem
// is not an empty bench and a roll-out counts it; a device that is not ours stays out whatever its state.
TEST_F(UsbKeyboardListTest, AKeyboardThatCannotBeOpenedIsListedWhenTheListNamesItsIds) {
  struct Case {
    const char* what;
    std::optional<std::uint16_t> vendor;
    std::optional<std::uint16_t> product;
    std::optional<std::u16string> name;
    bool listed;
  };
  const Case cases[] = {
      {"our ids and name", kVendor, kProduct, u"TQ480U", true},
      {"our ids, no name in the list", kVendor, kProduct, std::nullopt, true},
      {"our ids, another name", kVendor, kProduct, u"Mouse", false},
      {"another vendor", kVendor + 1, kProduct, u"TQ480U", false},
      {"another product", kVendor, kProduct + 1, u"TQ480U", false},
      {"no ids in the list", std::nullopt, std::nullopt, u"TQ480U", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hid = ScriptedHidSystem{};
    Add(0, u"TQ480U").serialNumber = u"K-0";
    Add(1, u"TQ480U").openable = false;
    InterfaceLookup& listed = hid.interfaces[HidInterfaceClass::Hid][1];
    listed.listedVendorId = c.vendor;
    listed.listedProductId = c.product;
    listed.listedProduct = c.name;
    listed.serialNumber = u"K-1";
    hid.openErrors["/dev/hidraw1"] = EACCES;
    const std::vector<UsbKeyboardInfo> keyboards = ListUsbKeyboards(hid, "TQ480U", kVendor, kProduct);
    ASSERT_EQ(keyboards.size(), c.listed ? 2u : 1u);
    EXPECT_TRUE(keyboards[0].openable);
    if (!c.listed) continue;
    EXPECT_EQ(keyboards[1].path, "/dev/hidraw1");
    EXPECT_FALSE(keyboards[1].openable);
    EXPECT_EQ(keyboards[1].openError, EACCES);
    EXPECT_EQ(keyboards[1].serialNumber, "K-1");
    EXPECT_EQ(keyboards[1].vendorId, kVendor);
    EXPECT_EQ(CannotOpenMessage(keyboards[1]), "cannot open /dev/hidraw1: " + std::string(std::strerror(EACCES)));
  }
}

// A program that has the keyboard open and takes no lock is refused by name, not as another transfer.
TEST_F(UsbKeyboardListTest, AKeyboardAnotherProgramHasOpenIsRefusedNamingIt) {
  Add(0, u"TQ480U");
  VirtualClock clock;
  ScriptedPortDriver driver;
  FixedPlatform platform;
  struct Case {
    const char* what;
    bool transfer;
    std::string program;
    std::string message;
  };
  const Case cases[] = {
      {"another transfer", true, "", std::string(kKeyboardBusyMessage)},
      {"another program", false, "chromium (pid 4242)", "another program has this keyboard open: chromium (pid 4242)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hid.heldElsewhere.clear();
    hid.openElsewhere.clear();
    if (c.transfer) hid.heldElsewhere.insert("/dev/hidraw0");
    if (!c.transfer) hid.openElsewhere["/dev/hidraw0"] = c.program;
    KeyboardLink link(LinkServices{clock, hid, driver, platform});
    ASSERT_TRUE(link.ChooseUsbDevice(0, "/dev/hidraw0", "TQ480U", kVendor, kProduct));
    std::vector<std::string> messages;
    TransferCallbacks callbacks;
    callbacks.message = [&messages](std::string_view text) { messages.emplace_back(text); };
    KeyboardImage image{};
    EXPECT_EQ(link.Read(image, 2013, callbacks).status, TransferStatus::KeyboardBusy);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_FALSE(link.HoldKeyboard());
    EXPECT_EQ(link.HoldRefusal(), c.message);
  }
}

}  // namespace
}  // namespace zarvo
