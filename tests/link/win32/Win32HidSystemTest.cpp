// The Win32 HID backend itself, linked against the fake SetupAPI and hid.dll calls of FakeWin32.cpp.
#include "win32/Win32HidSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeWin32.h"
#include "KeyboardSimulator.h"
#include "SimulatedHidSystem.h"
#include "doubles/FixedPlatform.h"
#include "doubles/ScriptedPortDriver.h"
#include "doubles/VirtualClock.h"
#include "protocol/KeyboardLink.h"
#include "protocol/UsbIdentity.h"
#include "rollout/UsbKeyboardList.h"

namespace zarvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The values the Windows headers give these constants.
constexpr std::uint32_t kDigcfPresent = 0x02;
constexpr std::uint32_t kDigcfDeviceInterface = 0x10;
constexpr std::uint32_t kGenericWrite = 0x40000000;
constexpr std::uint32_t kShareReadWrite = 0x3;
constexpr std::uint32_t kOpenExisting = 3;
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorGenFailure = 31;
constexpr int kErrorDeviceNotConnected = 1167;
// The fixed part of the interface detail record of a 64-bit program: a DWORD and one character, padded.
constexpr std::uint32_t kDetailRecordSize64 = 8;

fake_win32::Device Keyboard(std::string path) {
  fake_win32::Device device;
  device.path = std::move(path);
  device.interfaceClasses = {fake_win32::HidGuid()};
  device.vendorId = 0xF055;
  device.productId = 0x4B42;
  device.versionNumber = 0x0112;
  device.manufacturer = u"Maker";
  device.product = u"TQ480U";
  device.serialNumber = u"K-0042";
  return device;
}

class Win32HidSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_win32::Reset(); }
  void TearDown() override {
    // Every list is destroyed and every handle closed again, whatever the test did.
    EXPECT_EQ(fake.listsOutstanding, 0);
    EXPECT_EQ(fake.handlesOutstanding, 0);
    fake_win32::Reset();
  }
  fake_win32::State& fake = fake_win32::Current();
  Win32HidSystem system;
};

TEST_F(Win32HidSystemTest, LookupWalksTheInterfacesOfTheAskedClassInOrder) {
  fake.devices.push_back(Keyboard(R"(\\?\hid#vid_f055&pid_4b42#1&2d595ca7&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030})"));
  fake.devices.push_back(Keyboard(R"(\\?\hid#vid_046d&pid_c077#7&1a2b#{4d1e55b2-f16f-11cf-88cb-001111000030})"));
  fake_win32::Device keyboardOnly = Keyboard(R"(\\?\hid#kbd#{884b96c3-56ef-11d1-bc8c-00a0c91405dd})");
  keyboardOnly.interfaceClasses = {fake_win32::KeyboardGuid()};
  fake.devices.push_back(std::move(keyboardOnly));

  const InterfaceLookup first = system.InterfaceAt(HidInterfaceClass::Hid, 0);
  EXPECT_EQ(first.status, InterfaceLookupStatus::Found);
  EXPECT_EQ(first.path, fake.devices[0].path);
  EXPECT_EQ(system.InterfaceAt(HidInterfaceClass::Hid, 1).path, fake.devices[1].path);
  const InterfaceLookup past = system.InterfaceAt(HidInterfaceClass::Hid, 2);
  EXPECT_EQ(past.status, InterfaceLookupStatus::EnumerationFailed);
  EXPECT_EQ(past.errorCode, kErrorNoMoreItems);
  // The keyboard class is the documented keyboard interface GUID, which the HID devices do not show.
  const InterfaceLookup keyboard = system.InterfaceAt(HidInterfaceClass::Keyboard, 0);
  EXPECT_EQ(keyboard.status, InterfaceLookupStatus::Found);
  EXPECT_EQ(keyboard.path, fake.devices[2].path);
  EXPECT_EQ(system.InterfaceAt(HidInterfaceClass::Keyboard, 1).errorCode, kErrorNoMoreItems);

  // Present devices, by interface class, every time.
  EXPECT_EQ(fake.listFlags, std::vector<std::uint32_t>(5, kDigcfPresent | kDigcfDeviceInterface));
  // Per found interface: the size query without a record, then the record, exactly as large as asked for, with
  // the size of its fixed part in cbSize.
  const std::uint32_t firstNeeded = static_cast<std::uint32_t>(4 + fake.devices[0].path.size() + 1);
  ASSERT_GE(fake.detailSizes.size(), 2u);
  EXPECT_EQ(fake.detailSizes[0], 0u);
  EXPECT_EQ(fake.detailSizes[1], firstNeeded);
  EXPECT_EQ(fake.detailRecordSizes, std::vector<std::uint32_t>(3, kDetailRecordSize64));
}

TEST_F(Win32HidSystemTest, LookupFailuresSayWhichStepFailedWithTheSystemsError) {
  struct Case {
    const char* name;
    std::uint32_t listError;
    std::uint32_t enumerationError;
    std::uint32_t detailError;
    InterfaceLookupStatus status;
    int errorCode;
  };
  const Case cases[] = {
      {"no list of present devices", kErrorAccessDenied, 0, 0, InterfaceLookupStatus::ListFailed, kErrorAccessDenied},
      {"the interface went away", 0, kErrorDeviceNotConnected, 0, InterfaceLookupStatus::EnumerationFailed,
       kErrorDeviceNotConnected},
      {"no detail record", 0, 0, kErrorGenFailure, InterfaceLookupStatus::DetailFailed, kErrorGenFailure},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_win32::Reset();
    fake.listError = c.listError;
    fake.devices.push_back(Keyboard(R"(\\?\hid#vid_f055&pid_4b42#1)"));
    fake.devices[0].enumerationError = c.enumerationError;
    fake.devices[0].detailError = c.detailError;
    const InterfaceLookup lookup = system.InterfaceAt(HidInterfaceClass::Hid, 0);
    EXPECT_EQ(lookup.status, c.status);
    EXPECT_EQ(lookup.errorCode, c.errorCode);
    EXPECT_TRUE(lookup.path.empty());
    EXPECT_EQ(fake.listsOutstanding, 0);
  }
}

TEST_F(Win32HidSystemTest, LongPathsArriveWholeAndWithoutTheirTerminator) {
  // The backend hands on what the system gives; whether a path is too long to keep is the link's decision.
  for (const std::size_t length : {std::size_t{1}, std::size_t{255}, std::size_t{256}, std::size_t{700}}) {
    SCOPED_TRACE(length);
    fake_win32::Reset();
    fake.devices.push_back(Keyboard(std::string(length, 'p')));
    const InterfaceLookup lookup = system.InterfaceAt(HidInterfaceClass::Hid, 0);
    EXPECT_EQ(lookup.status, InterfaceLookupStatus::Found);
    EXPECT_EQ(lookup.path, fake.devices[0].path);
  }
}

TEST_F(Win32HidSystemTest, OpensForWritingWithBothSharingModesAndClosesOnce) {
  fake.devices.push_back(Keyboard("kbd"));
  {
    auto device = system.Open("kbd");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(fake.handlesOutstanding, 1);
  }
  ASSERT_EQ(fake.opens.size(), 1u);
  EXPECT_EQ(fake.opens[0].path, "kbd");
  EXPECT_EQ(fake.opens[0].access, kGenericWrite);
  EXPECT_EQ(fake.opens[0].share, kShareReadWrite);
  EXPECT_EQ(fake.opens[0].disposition, kOpenExisting);
  EXPECT_EQ(fake.opens[0].flags, 0u);
  EXPECT_EQ(fake.handlesOutstanding, 0);

  fake.devices[0].openError = kErrorAccessDenied;
  EXPECT_EQ(system.Open("kbd"), nullptr);
  EXPECT_EQ(system.Open("no such device"), nullptr);
  EXPECT_EQ(fake.handlesOutstanding, 0);
}

TEST_F(Win32HidSystemTest, StringsComeWholeAsUtf16UnitsOrNotAtAll) {
  fake.devices.push_back(Keyboard("kbd"));
  const std::u16string longest(126, u'W');  // the longest a USB string descriptor holds
  fake.devices[0].manufacturer = longest;
  fake.devices[0].product = u"TQ480U \u00C4\u20AC";  // units above 0xFF stay as they are; narrowing is the link's
  fake.devices[0].serialNumber = std::nullopt;       // a keyboard without a serial number
  auto device = system.Open("kbd");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->ManufacturerString(), longest);
  EXPECT_EQ(device->ProductString(), std::u16string(u"TQ480U \u00C4\u20AC"));
  EXPECT_EQ(device->SerialNumberString(), std::nullopt);
  EXPECT_EQ(device->LastError(), kErrorGenFailure);
  // Sizes in bytes: 128 UTF-16 units, room for 126 and the terminator.
  EXPECT_EQ(fake.stringBufferLengths, std::vector<std::uint32_t>(3, 256));

  fake.devices[0].serialNumber = u"K-0042";
  EXPECT_EQ(device->SerialNumberString(), std::u16string(u"K-0042"));
}

TEST_F(Win32HidSystemTest, AttributesOrTheSystemsError) {
  fake.devices.push_back(Keyboard("kbd"));
  auto device = system.Open("kbd");
  ASSERT_NE(device, nullptr);
  const std::optional<HidAttributes> attributes = device->Attributes();
  ASSERT_TRUE(attributes.has_value());
  EXPECT_EQ(attributes->vendorId, 0xF055);
  EXPECT_EQ(attributes->productId, 0x4B42);
  EXPECT_EQ(attributes->versionNumber, 0x0112);

  fake.devices[0].attributesFail = true;
  EXPECT_EQ(device->Attributes(), std::nullopt);
  EXPECT_EQ(device->LastError(), kErrorGenFailure);
}

TEST_F(Win32HidSystemTest, FeatureReportsCarryTheReportIdInByteZeroAndCountIt) {
  fake.devices.push_back(Keyboard("kbd"));
  auto device = system.Open("kbd");
  ASSERT_NE(device, nullptr);

  const HidReport command{0x00, 0xE6, 0x40, 0x01, 0, 0, 0, 0, 0};
  EXPECT_TRUE(device->SetFeature(command));
  ASSERT_EQ(fake.sentReports.size(), 1u);
  EXPECT_EQ(fake.sentReports[0], (Bytes{0x00, 0xE6, 0x40, 0x01, 0, 0, 0, 0, 0}));

  HidReport answer{};
  EXPECT_TRUE(device->GetFeature(answer));
  EXPECT_EQ(fake.getLengths, std::vector<std::uint32_t>{9});
  EXPECT_EQ(fake.getReportIds, Bytes{0});
  EXPECT_EQ(answer, (HidReport{0x00, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5, 0xA5}));

  fake.devices[0].reportFailure = kErrorDeviceNotConnected;
  EXPECT_FALSE(device->SetFeature(command));
  EXPECT_EQ(device->LastError(), kErrorDeviceNotConnected);
  EXPECT_FALSE(device->GetFeature(answer));
  EXPECT_EQ(device->LastError(), kErrorDeviceNotConnected);
}

// The keyboard's firmware (the simulator) behind the fake calls: the link finds the keyboard among other HID
// devices, lists it with its serial number and moves a whole image both ways, in virtual time.
class Win32HidTransferTest : public Win32HidSystemTest {
 protected:
  void AttachKeyboard(std::u16string serial) {
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    simulator = std::make_unique<KeyboardSimulator>(clock, identity);
    simulator->SetSerialNumber(std::move(serial));
    simulatedHid = std::make_unique<SimulatedHidSystem>(*simulator);

    fake_win32::Device mouse = Keyboard(R"(\\?\hid#vid_046d&pid_c077#mouse)");
    mouse.vendorId = 0x046D;
    mouse.productId = 0xC077;
    mouse.product = u"USB Optical Mouse";
    fake_win32::Device locked = Keyboard(R"(\\?\hid#vid_f055&pid_4b42#locked)");
    locked.openError = kErrorAccessDenied;
    fake_win32::Device keyboard = Keyboard(R"(\\?\hid#vid_f055&pid_4b42#7&3a1d&0&0000)");
    keyboard.vendorId = kUsbVendorId;
    keyboard.productId = kUsbProductId;
    keyboard.product = simulator->UsbProduct();
    keyboard.serialNumber = simulator->UsbSerialNumber();
    keyboard.firmware = simulatedHid->Open(SimulatedHidSystem::kDevicePath);
    fake.devices.push_back(std::move(mouse));
    fake.devices.push_back(std::move(locked));
    fake.devices.push_back(std::move(keyboard));
  }

  VirtualClock clock;
  FixedPlatform platform;
  ScriptedPortDriver portDriver;
  std::unique_ptr<KeyboardSimulator> simulator;
  std::unique_ptr<SimulatedHidSystem> simulatedHid;
};

TEST_F(Win32HidTransferTest, KeyboardIsFoundListedWithItsSerialNumberWrittenAndReadBack) {
  AttachKeyboard(u"K-0042");
  const std::vector<UsbKeyboardInfo> keyboards = ListUsbKeyboards(system);
  ASSERT_EQ(keyboards.size(), 1u);
  EXPECT_EQ(keyboards[0].path, fake.devices[2].path);
  EXPECT_EQ(keyboards[0].serialNumber, "K-0042");

  KeyboardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  {
    KeyboardLink link(LinkServices{clock, system, portDriver, platform});
    ASSERT_TRUE(link.ChooseUsb(0));
    EXPECT_EQ(link.Usb()->DevicePath(), fake.devices[2].path);
    const TransferResult written = link.Write(
        [&image](KeyboardImage& transfer) {
          transfer = image;
          return true;
        },
        {});
    EXPECT_TRUE(written.Completed());
    EXPECT_EQ(simulator->Memory(), image);

    simulator->Memory()[100] ^= 0xFF;  // read back what the keyboard holds, not what was sent
    KeyboardImage document{};
    EXPECT_TRUE(link.Read(document, 2013, {}).Completed());
    KeyboardImage expected = image;
    expected[100] ^= 0xFF;
    EXPECT_EQ(document, expected);
  }
  // Every get was handed the nine-byte buffer with report ID 0, and nothing but the keyboard was ever written.
  EXPECT_EQ(fake.getLengths, std::vector<std::uint32_t>(fake.getLengths.size(), 9));
  EXPECT_EQ(fake.getReportIds, Bytes(fake.getReportIds.size(), 0));
  for (const Bytes& report : fake.sentReports) EXPECT_EQ(report.size(), 9u);
}

TEST_F(Win32HidTransferTest, NoKeyboardAmongTheDevices) {
  AttachKeyboard(u"");
  fake.devices.pop_back();
  EXPECT_TRUE(ListUsbKeyboards(system).empty());
  KeyboardLink link(LinkServices{clock, system, portDriver, platform});
  EXPECT_FALSE(link.ChooseUsb(0));
}

}  // namespace
}  // namespace zarvo
