/*
 * Checks CUSBport against a ScriptedHidSystem, whose interfaces are scripted per class and index
 * and whose devices are scripted per path, and a VirtualClock that only advances when the port
 * waits. The search walks interface indices, opening each device and matching its product string
 * as a prefix against the expected name, along with vendor and product ids. It keeps the first
 * match's path, and what it tried is left closed. Later tests open the found keyboard and drive
 * the package steps: a read sends a command report, waits, and decodes nine feature reports; a
 * write sends a command and nine data reports.
 */
#include "protocol/CUSBport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "doubles/ScriptedHidSystem.h"
#include "doubles/VirtualClock.h"
#include "protocol/Diagnostics.h"
#include "protocol/PackageTransactions.h"

namespace zarvo {
namespace {

constexpr std::uint16_t kVendor = 0xF055;
constexpr std::uint16_t kProduct = 0x4B42;

// hid and clock are declared before usb, so they exist when usb is built on them.
class CUSBportTest : public ::testing::Test {
 protected:
  CUSBportTest() { usb.SetExpectedDevice("TQ480U", kVendor, kProduct); }

  // A device at an interface index; by default the keyboard we look for.
  ScriptedHidDeviceState& AddDevice(int index, std::u16string product = u"TQ480U", std::uint16_t vendor = kVendor,
                                    std::uint16_t productId = kProduct,
                                    HidInterfaceClass interfaceClass = HidInterfaceClass::Hid) {
    // The path carries the index, so DevicePath shows which index matched.
    const std::string path = "/dev/hidraw" + std::to_string(index);
    hid.AddInterface(interfaceClass, index, path);
    ScriptedHidDeviceState& device = hid.devices[path];
    device.product = std::move(product);
    // Release 0x0100 is what CheckHIDParam prints as the version number.
    device.attributes = HidAttributes{vendor, productId, 0x0100};
    return device;
  }

  // The device sits at index 0; sentReports is cleared so tests see only the reports of the step
  // under test.
  ScriptedHidDeviceState& OpenKeyboard() {
    ScriptedHidDeviceState& device = AddDevice(0);
    EXPECT_TRUE(usb.FindHIDDevice());
    EXPECT_TRUE(usb.OpenHIDDevice());
    device.sentReports.clear();
    return device;
  }

  ScriptedHidSystem hid;
  VirtualClock clock;
  CUSBport usb{hid, clock};
};

TEST_F(CUSBportTest, ProductStringMustBeginWithTheExpectedName) {
  struct Case {
    const char* name;
    std::optional<std::u16string> product;
    std::uint16_t vendor;
    std::uint16_t productId;
    bool found;
  };
  // The name must begin the product string. Only each unit's low byte is compared, so U+0154
  // counts as 0x54, the letter T. A product string that can't be read matches nothing, and both
  // ids must also agree.
  const Case cases[] = {
      {"exact name", u"TQ480U", kVendor, kProduct, true},
      {"name with a suffix", u"TQ480U Keyboard V2", kVendor, kProduct, true},
      {"only the low byte of each unit counts", u"\u0154Q480U", kVendor, kProduct, true},
      {"shorter than the name", u"TQ480", kVendor, kProduct, false},
      {"text before the name", u"New TQ480U", kVendor, kProduct, false},
      {"one character before the name", u"xTQ480U", kVendor, kProduct, false},
      {"one character differs", u"TQ481U", kVendor, kProduct, false},
      {"unreadable product string counts as empty", std::nullopt, kVendor, kProduct, false},
      {"other vendor", u"TQ480U", 0x1234, kProduct, false},
      {"other product id", u"TQ480U", kVendor, 0x1234, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHidSystem system;
    system.AddInterface(HidInterfaceClass::Hid, 0, "/dev/hidraw0");
    system.devices["/dev/hidraw0"].product = c.product;
    system.devices["/dev/hidraw0"].attributes = HidAttributes{c.vendor, c.productId, 1};
    CUSBport port(system, clock);
    port.SetExpectedDevice("TQ480U", kVendor, kProduct);
    EXPECT_EQ(port.FindHIDDevice(), c.found);
    // After a search the port holds no open device.
    EXPECT_FALSE(port.IsOpen());  // the search closes what it tried
  }
}

TEST_F(CUSBportTest, UnreadableAttributesNeverMatch) {
  // The name matches, but without attributes there are no ids to compare.
  AddDevice(0).attributes.reset();
  EXPECT_FALSE(usb.FindHIDDevice());
}

// The product is held to 51 characters, so a 52-character expected name can never be its prefix,
// while 51 characters match.
TEST_F(CUSBportTest, StringsAreCutAt51Characters) {
  const std::string name(52, 'K');
  usb.SetExpectedDevice(name, kVendor, kProduct);
  AddDevice(0, std::u16string(60, u'K'));
  EXPECT_FALSE(usb.FindHIDDevice());
  usb.SetExpectedDevice(name.substr(0, 51), kVendor, kProduct);
  EXPECT_TRUE(usb.FindHIDDevice());
}

// Index 1 is another keyboard and index 2 is empty; the search stops at 3, so index 7 is never
// looked up.
TEST_F(CUSBportTest, LowerIndexWinsAndItsPathIsKept) {
  AddDevice(7);
  AddDevice(3);
  AddDevice(1, u"Other keyboard", 0x046D, 0xC31C);
  ASSERT_TRUE(usb.FindHIDDevice());
  EXPECT_EQ(usb.DevicePath(), "/dev/hidraw3");
  EXPECT_EQ(hid.lookedUpIndices, (std::vector<int>{0, 1, 2, 3}));
}

// A device that won't open doesn't end the search.
TEST_F(CUSBportTest, DeviceThatCannotBeOpenedIsSkipped) {
  AddDevice(2).openable = false;
  AddDevice(5);
  ASSERT_TRUE(usb.FindHIDDevice());
  EXPECT_EQ(usb.DevicePath(), "/dev/hidraw5");
}

// The HID class search looks up indices 0 to 19 only: 20 lookups, and a keyboard at 20 is never
// seen.
TEST_F(CUSBportTest, HidSearchStopsAfterIndex19) {
  AddDevice(20);
  EXPECT_FALSE(usb.FindHIDDevice());
  EXPECT_EQ(hid.lookedUpIndices.size(), 20u);
  EXPECT_EQ(hid.lookedUpIndices.back(), 19);

  AddDevice(19);
  EXPECT_TRUE(usb.FindHIDDevice());
  EXPECT_EQ(usb.DevicePath(), "/dev/hidraw19");
}

// Index 1 fails in each case's way and the keyboard waits at index 4. Only a no-more-items
// enumeration failure lets the search go on.
TEST_F(CUSBportTest, FailedLookupsEndOrContinueTheSearch) {
  struct Case {
    const char* name;
    InterfaceLookupStatus status;
    int errorCode;
    bool found;  // with the keyboard at index 4
  };
  const Case cases[] = {
      {"no interface at this index: go on", InterfaceLookupStatus::EnumerationFailed, kErrorNoMoreItems, true},
      {"detail record failed: search ends", InterfaceLookupStatus::DetailFailed, 0, false},
      {"list could not be built: search ends", InterfaceLookupStatus::ListFailed, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHidSystem system;
    system.interfaces[HidInterfaceClass::Hid][1] = InterfaceLookup{c.status, {}, c.errorCode};
    system.AddInterface(HidInterfaceClass::Hid, 4, "/dev/hidraw4");
    system.devices["/dev/hidraw4"].product = u"TQ480U";
    system.devices["/dev/hidraw4"].attributes = HidAttributes{kVendor, kProduct, 1};
    CUSBport port(system, clock);
    port.SetExpectedDevice("TQ480U", kVendor, kProduct);
    EXPECT_EQ(port.GetDeviceFullPath(), c.found);
  }
}

// Version 6 searches keyboard interfaces: past index 19, and past a failure at index 3 whose code
// isn't no-more-items, to the match at 25.
TEST_F(CUSBportTest, KeyboardClassSearchHasNoIndexLimitAndEndsOnNoMoreItems) {
  usb.SetWindowsVersion(6);
  for (int index = 0; index < 25; ++index) {
    AddDevice(index, u"USB keyboard", 0x046D, 0xC31C, HidInterfaceClass::Keyboard);
  }
  AddDevice(25, u"TQ480U", kVendor, kProduct, HidInterfaceClass::Keyboard);
  hid.interfaces[HidInterfaceClass::Keyboard][3] = InterfaceLookup{InterfaceLookupStatus::EnumerationFailed, {}, 87};
  ASSERT_TRUE(usb.FindHIDDevice());  // version 6 walks keyboard interfaces
  EXPECT_EQ(usb.DevicePath(), "/dev/hidraw25");

  // Here only index 1 has an interface, so index 0 reports no more items and the keyboard-class
  // search ends there.
  ScriptedHidSystem system;
  system.AddInterface(HidInterfaceClass::Keyboard, 1, "/dev/hidraw1");
  system.devices["/dev/hidraw1"].product = u"TQ480U";
  system.devices["/dev/hidraw1"].attributes = HidAttributes{kVendor, kProduct, 1};
  CUSBport port(system, clock);
  port.SetExpectedDevice("TQ480U", kVendor, kProduct);
  EXPECT_FALSE(port.WinXPx64GetDeviceFullPath());  // index 0 says "no more items"
  EXPECT_EQ(system.lookedUpIndices, std::vector<int>{0});
  // The same system has no HID-class interface, so that search fails too.
  EXPECT_FALSE(port.GetDeviceFullPath());  // the HID class has no interfaces at all
}

// Codes 0 to 9 are tried; each gets a system showing the keyboard under both classes, and only 6
// picks the keyboard-class path.
TEST_F(CUSBportTest, OnlyVersionCode6WalksTheKeyboardInterfaces) {
  // The keyboard shows under both interface classes, with a path of its own in each.
  for (int code = 0; code <= 9; ++code) {
    SCOPED_TRACE(code);
    ScriptedHidSystem system;
    for (const auto& [interfaceClass, path] : {std::pair{HidInterfaceClass::Hid, "/dev/hidraw-hid"},
                                               std::pair{HidInterfaceClass::Keyboard, "/dev/hidraw-keyboard"}}) {
      system.AddInterface(interfaceClass, 0, path);
      system.devices[path].product = u"TQ480U";
      system.devices[path].attributes = HidAttributes{kVendor, kProduct, 1};
    }
    CUSBport port(system, clock);
    port.SetExpectedDevice("TQ480U", kVendor, kProduct);
    port.SetWindowsVersion(code);
    ASSERT_TRUE(port.FindHIDDevice());
    EXPECT_EQ(port.DevicePath(), code == 6 ? "/dev/hidraw-keyboard" : "/dev/hidraw-hid");
  }
}

TEST_F(CUSBportTest, APathUpToTheLimitIsKeptAndALongerOneIsPassedOver) {
  // 255 characters fit; the keyboard is at index 0 with that path, and also at index 1 with a short one.
  for (const std::size_t length : {std::size_t{254}, std::size_t{255}, std::size_t{256}}) {
    SCOPED_TRACE(length);
    // "/dev/" is five characters, so the path is exactly length characters long.
    const std::string longPath = "/dev/" + std::string(length - 5, 'p');
    ScriptedHidSystem system;
    for (const std::string& path : {longPath, std::string("/dev/hidraw1")}) {
      system.AddInterface(HidInterfaceClass::Hid, path == longPath ? 0 : 1, path);
      system.devices[path].product = u"TQ480U";
      system.devices[path].attributes = HidAttributes{kVendor, kProduct, 1};
    }
    CUSBport port(system, clock);
    port.SetExpectedDevice("TQ480U", kVendor, kProduct);
    ASSERT_TRUE(port.FindHIDDevice());
    // Paths of 254 and 255 characters are kept at index 0; one of 256 is skipped and index 1 wins.
    EXPECT_EQ(port.DevicePath(), length <= 255 ? longPath : "/dev/hidraw1");
  }
}

TEST_F(CUSBportTest, OverlongPathIsPassedOver) {
  // A 300-character path that fully matches is still skipped in favour of index 1.
  hid.AddInterface(HidInterfaceClass::Hid, 0, std::string(300, 'p'));
  hid.devices[std::string(300, 'p')] = ScriptedHidDeviceState{};
  hid.devices[std::string(300, 'p')].product = u"TQ480U";
  hid.devices[std::string(300, 'p')].attributes = HidAttributes{kVendor, kProduct, 1};
  AddDevice(1);
  ASSERT_TRUE(usb.FindHIDDevice());
  EXPECT_EQ(usb.DevicePath(), "/dev/hidraw1");
}

TEST_F(CUSBportTest, OperationsOnAClosedDeviceFail) {
  // Without a search there is no path, so opening fails and every device step below fails too.
  EXPECT_FALSE(usb.OpenHIDDevice());  // no path yet
  EXPECT_FALSE(usb.CheckHIDParam());
  EXPECT_FALSE(usb.SendHIDCmdAddr(kUsbReadCommand, 0));
  EXPECT_FALSE(usb.GetHIDBlockData(0));
  EXPECT_FALSE(usb.SetHIDBlockData(0));
  EXPECT_FALSE(usb.GetHIDAck());
}

TEST_F(CUSBportTest, ReadAttemptWaitsChecksAndDecodes) {
  ScriptedHidDeviceState& device = OpenKeyboard();
  CheckedPackage bytes{};
  // Package bytes count down from 0xF0 so a misplaced byte shows; the check byte is computed over
  // them and stored after the package.
  for (std::size_t i = 0; i < kPackageSize; ++i) bytes[i] = static_cast<std::uint8_t>(0xF0 - i);
  bytes[kPackageSize] = CheckByte(std::span<const std::uint8_t, kPackageSize>(bytes.data(), kPackageSize));
  for (const HidReport& report : EncodeReadReports(bytes, 0x30)) device.getFeatureReplies.push_back(report);
  const int queriesBefore = device.attributeQueries;

  // One read sends one command report for block 63, waits 200 virtual milliseconds, queries the
  // attributes once and then reads nine feature reports, check byte included.
  ASSERT_TRUE(usb.GetHIDBlockData(63));
  EXPECT_EQ(usb.PackageBuffer(), bytes);
  EXPECT_EQ(clock.Now(), Clock::Milliseconds(200));
  EXPECT_EQ(device.attributeQueries, queriesBefore + 1);
  ASSERT_EQ(device.sentReports.size(), 1u);
  EXPECT_EQ(device.sentReports[0], BuildCommandReport(kUsbReadCommand, 63));
  EXPECT_EQ(device.getFeatureCalls, 9);
}

TEST_F(CUSBportTest, ReadAttemptFailsOnBadCheckByteOrAMissingReport) {
  ScriptedHidDeviceState& device = OpenKeyboard();
  CheckedPackage bytes{};
  // The check byte stays 0 and doesn't match this package, so the decoded read is rejected.
  bytes[0] = 0x41;  // check byte left 0
  for (const HidReport& report : EncodeReadReports(bytes, 0xD0)) device.getFeatureReplies.push_back(report);
  EXPECT_FALSE(usb.GetHIDBlockData(0));

  device.getFeatureCalls = 0;
  // With only four replies queued, the fifth get fails and the read stops there.
  for (int k = 0; k < 4; ++k) device.getFeatureReplies.push_back(HidReport{});
  EXPECT_FALSE(usb.GetHIDBlockData(0));
  EXPECT_EQ(device.getFeatureCalls, 5);  // the fifth read failed; no more were made
}

TEST_F(CUSBportTest, ReadAttemptFailsAtOnceWhenTheCommandIsRefused) {
  ScriptedHidDeviceState& device = OpenKeyboard();
  // A refused command ends the read before any wait or get.
  device.setFeatureSucceeds = false;
  EXPECT_FALSE(usb.GetHIDBlockData(5));
  EXPECT_EQ(clock.Now(), Clock::Milliseconds(0));
  EXPECT_EQ(device.getFeatureCalls, 0);
}

TEST_F(CUSBportTest, WriteSendsCommandThenNineDataReportsWithTheCheckByte) {
  ScriptedHidDeviceState& device = OpenKeyboard();
  Package package{};
  package[0] = 0x41;
  std::copy(package.begin(), package.end(), usb.PackageBuffer().begin());
  // After the write the buffer holds the package's check byte, 0x41 here, after the package bytes.
  ASSERT_TRUE(usb.SetHIDBlockData(2));
  EXPECT_EQ(usb.PackageBuffer()[kPackageSize], 0x41);
  ASSERT_EQ(device.sentReports.size(), 10u);
  EXPECT_EQ(device.sentReports[0], BuildCommandReport(kUsbWriteCommand, 2));
  const DataReports expected = EncodeWriteReports(package);
  // After the command report come kDataReportCount data reports, each as EncodeWriteReports builds
  // it.
  for (int k = 0; k < kDataReportCount; ++k) EXPECT_EQ(device.sentReports[1 + k], expected[k]) << k;
  EXPECT_EQ(clock.Now(), Clock::Milliseconds(0));  // the pause belongs to the transaction, not to this step
}

TEST_F(CUSBportTest, WrittenPackageIsFollowedByPauseCheckAndAClearedAcknowledgementRead) {
  ScriptedHidDeviceState& device = OpenKeyboard();
  const int queriesBefore = device.attributeQueries;
  usb.PackageBuffer().fill(0x5A);
  device.getFeatureReplies.push_back(HidReport{0x00, 0xAC, 1, 2, 3, 4, 5, 6, 7});  // its content is never examined
  // WriteUsbPackage adds a 250 ms pause, one attribute query and one acknowledgement get after the
  // ten reports.
  ASSERT_TRUE(WriteUsbPackage(usb, clock, 7));
  EXPECT_EQ(device.sentReports.size(), 10u);
  EXPECT_EQ(clock.Now(), Clock::Milliseconds(250));
  EXPECT_EQ(device.attributeQueries, queriesBefore + 1);
  ASSERT_EQ(device.getFeatureBuffers.size(), 1u);
  EXPECT_EQ(device.getFeatureBuffers[0], HidReport{});  // all nine bytes cleared, not only the report ID
}

TEST_F(CUSBportTest, CheckComposesDiagnosticLines) {
  std::string captured;
  // The sink collects every diagnostic line; it is cleared after opening so only CheckHIDParam's
  // output remains, and is unset again before the comparison.
  SetDiagnosticSink([&captured](std::string_view text) { captured.append(text); });
  OpenKeyboard();
  captured.clear();
  EXPECT_TRUE(usb.CheckHIDParam());
  SetDiagnosticSink({});
  // Manufacturer comes from the scripted device; the ids and version 0x0100 are printed in hex,
  // the vendor with a leading 0.
  EXPECT_EQ(captured,
            "CheckHIDParam: Manufacturer=Scripted\nCheckHIDParam: Device Name=TQ480U\n"
            "CheckHIDParam: VendorID = 0F055\nCheckHIDParam: ProductID = 4B42\nCheckHIDParam: VersionNumber = 100\n");
}

}  // namespace
}  // namespace zarvo
