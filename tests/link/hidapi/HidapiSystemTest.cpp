// The hidapi backend itself, linked against the fake hidapi functions of FakeHidapi.cpp instead of the library.
#include "hidapi/HidapiSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "FakeHidapi.h"

namespace zarvo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Page and usage values the fake devices report in their enumeration entries.
constexpr unsigned short kDesktopPage = 0x01;
constexpr unsigned short kKeyboardUsage = 0x06;
constexpr unsigned short kMouseUsage = 0x02;
constexpr unsigned short kVendorPage = 0xFF00;

// A device that opens, has device info, a manufacturer and a product, but no serial number and no
// feature payload; sends accept the default 9 bytes.
fake_hidapi::Device Keyboard(std::string path) {
  fake_hidapi::Device device;
  device.path = std::move(path);
  device.vendorId = 0xF055;
  device.productId = 0x4B42;
  device.releaseNumber = 0x0112;
  device.usagePage = kDesktopPage;
  device.usage = kKeyboardUsage;
  device.manufacturer = L"Maker";
  device.product = L"TQ480U";
  return device;
}

// fake refers to the single fake state, so per-case Reset calls inside a test keep it valid.
class HidapiSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_hidapi::Reset(); }
  void TearDown() override {
    // Every list is freed and every device closed again, whatever the test did.
    EXPECT_EQ(fake_hidapi::Current().listsOutstanding, 0);
    EXPECT_EQ(fake_hidapi::Current().handlesOutstanding, 0);
  }
  fake_hidapi::State& fake = fake_hidapi::Current();
};

// A short write, even of 0 or 1 bytes, fails with EIO; only a send returning -1 reports the
// device's own errno.
TEST_F(HidapiSystemTest, SetFeatureSucceedsOnlyWhenAllNineBytesWereWritten) {
  struct Case {
    const char* name;
    int accepts;
    bool ok;
    int lastError;
  };
  const Case cases[] = {
      {"whole report", 9, true, 0},
      {"nothing written", 0, false, EIO},
      {"report ID only", 1, false, EIO},
      {"one byte short", 8, false, EIO},
      {"send fails", -1, false, EPIPE},
  };
  const HidReport report{0x00, 0xE7, 0x40, 0x01, 0, 0, 0, 0, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh state, so sentReports holds only this case's report.
    fake_hidapi::Reset();
    fake.devices = {Keyboard("/dev/hidraw3")};
    fake.devices[0].sendAccepts = c.accepts;
    fake.devices[0].failureErrno = EPIPE;
    HidapiSystem system;
    auto device = system.Open("/dev/hidraw3");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->SetFeature(report), c.ok);
    EXPECT_EQ(device->LastError(), c.lastError);
    // The device is handed the nine bytes with the report ID in front, whatever it then takes.
    ASSERT_EQ(fake.sentReports.size(), 1u);
    EXPECT_EQ(fake.sentReports[0], (Bytes{0x00, 0xE7, 0x40, 0x01, 0, 0, 0, 0, 0}));
  }
}

// The fake returns payload size plus one: 8 bytes give 9 and succeed, 7 give 8 and an empty
// payload gives 1, both EIO; nullopt gives -1 and EPIPE.
TEST_F(HidapiSystemTest, GetFeatureSucceedsOnlyWhenAllNineBytesWereRead) {
  struct Case {
    const char* name;
    std::optional<Bytes> payload;
    bool ok;
    int lastError;
  };
  const Case cases[] = {
      {"whole report", Bytes{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38}, true, 0},
      {"empty report", Bytes{}, false, EIO},
      {"one byte short", Bytes{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37}, false, EIO},
      {"get fails", std::nullopt, false, EPIPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_hidapi::Reset();
    fake.devices = {Keyboard("/dev/hidraw3")};
    fake.devices[0].featurePayload = c.payload;
    fake.devices[0].failureErrno = EPIPE;
    HidapiSystem system;
    auto device = system.Open("/dev/hidraw3");
    ASSERT_NE(device, nullptr);
    HidReport report{};  // report ID 0 in byte 0, as the link asks
    EXPECT_EQ(device->GetFeature(report), c.ok);
    EXPECT_EQ(device->LastError(), c.lastError);
    // The backend asks for exactly nine bytes with report ID 0 in front, whatever the outcome.
    ASSERT_EQ(fake.getLengths, std::vector<std::size_t>{9});
    EXPECT_EQ(fake.getReportIds, Bytes{0x00});
    if (c.ok) {
      EXPECT_EQ(report, (HidReport{0x00, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38}));
    }
  }
}

// Entries in order: 0 mouse, 1 keyboard, 2 keyboard usage on the vendor page, 3 keyboard without a
// path. The Hid class counts every entry; the Keyboard class counts only Generic Desktop
// keyboards, so its index 1 is the pathless entry.
TEST_F(HidapiSystemTest, InterfaceLookupWalksEveryDeviceOrOnlyKeyboards) {
  fake_hidapi::Device mouse = Keyboard("/dev/hidraw0");
  mouse.usage = kMouseUsage;
  fake_hidapi::Device vendor = Keyboard("/dev/hidraw2");
  vendor.usagePage = kVendorPage;
  vendor.usage = kKeyboardUsage;  // a keyboard usage on another page is no keyboard
  fake.devices = {mouse, Keyboard("/dev/hidraw1"), vendor, Keyboard("")};
  struct Case {
    HidInterfaceClass interfaceClass;
    int index;
    InterfaceLookupStatus status;
    std::string path;
    int errorCode;
  };
  const Case cases[] = {
      {HidInterfaceClass::Hid, 0, InterfaceLookupStatus::Found, "/dev/hidraw0", 0},
      {HidInterfaceClass::Hid, 2, InterfaceLookupStatus::Found, "/dev/hidraw2", 0},
      {HidInterfaceClass::Hid, 3, InterfaceLookupStatus::DetailFailed, "", EIO},
      {HidInterfaceClass::Hid, 4, InterfaceLookupStatus::EnumerationFailed, "", kErrorNoMoreItems},
      {HidInterfaceClass::Keyboard, 0, InterfaceLookupStatus::Found, "/dev/hidraw1", 0},
      {HidInterfaceClass::Keyboard, 1, InterfaceLookupStatus::DetailFailed, "", EIO},
      {HidInterfaceClass::Keyboard, 2, InterfaceLookupStatus::EnumerationFailed, "", kErrorNoMoreItems},
  };
  // One system serves every lookup; TearDown then checks that each lookup freed its list.
  HidapiSystem system;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.interfaceClass == HidInterfaceClass::Hid ? "hid " : "keyboard ")
                                    << c.index);
    const InterfaceLookup lookup = system.InterfaceAt(c.interfaceClass, c.index);
    EXPECT_EQ(lookup.status, c.status);
    EXPECT_EQ(lookup.path, c.path);
    EXPECT_EQ(lookup.errorCode, c.errorCode);
  }
  // With nothing to list hid_enumerate returns null, which the backend reports as
  // EnumerationFailed rather than ListFailed.
  fake.devices.clear();
  EXPECT_EQ(system.InterfaceAt(HidInterfaceClass::Hid, 0).status, InterfaceLookupStatus::EnumerationFailed);
}

// The second device has no manufacturer, a 300-character product and no device info.
TEST_F(HidapiSystemTest, StringsAndAttributesOfAnOpenDevice) {
  fake.devices = {Keyboard("/dev/hidraw1"), Keyboard("/dev/hidraw2")};
  fake.devices[1].manufacturer.reset();
  fake.devices[1].product = std::wstring(300, L'P');
  fake.devices[1].hasDeviceInfo = false;
  HidapiSystem system;
  {
    auto device = system.Open("/dev/hidraw1");
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->ManufacturerString(), std::u16string(u"Maker"));
    EXPECT_EQ(device->ProductString(), std::u16string(u"TQ480U"));
    const auto attributes = device->Attributes();
    ASSERT_TRUE(attributes.has_value());
    EXPECT_EQ(attributes->vendorId, 0xF055);
    EXPECT_EQ(attributes->productId, 0x4B42);
    // versionNumber is taken from the release number.
    EXPECT_EQ(attributes->versionNumber, 0x0112);
  }
  EXPECT_EQ(fake.handlesOutstanding, 0);
  auto device = system.Open("/dev/hidraw2");
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->ManufacturerString(), std::nullopt);
  // The backend's buffer holds 255 characters and the terminating zero.
  EXPECT_EQ(device->ProductString(), std::u16string(255, u'P'));
  // A null from hid_get_device_info becomes nullopt.
  EXPECT_EQ(device->Attributes(), std::nullopt);
}

// Backups are named after the serial number; without it every keyboard would be named after its device node, which
// changes with every re-plug.
TEST_F(HidapiSystemTest, TheSerialNumberIsInTheListAndFromTheOpenDevice) {
  fake.devices = {Keyboard("/dev/hidraw1"), Keyboard("/dev/hidraw2")};
  fake.devices[0].serialNumber = L"K/0042";
  HidapiSystem system;
  // The serial number comes from the enumeration entry, without opening the device.
  const InterfaceLookup listed = system.InterfaceAt(HidInterfaceClass::Hid, 0);
  EXPECT_EQ(listed.serialNumber, std::u16string(u"K/0042"));
  EXPECT_EQ(system.InterfaceAt(HidInterfaceClass::Hid, 1).serialNumber, std::nullopt);
  EXPECT_EQ(fake.listsOutstanding, 0);
  // The device Open returns is a temporary, closed at the end of this statement, so no handle is
  // left for the check below.
  EXPECT_EQ(system.Open("/dev/hidraw1")->SerialNumberString(), std::u16string(u"K/0042"));
  EXPECT_EQ(system.Open("/dev/hidraw2")->SerialNumberString(), std::nullopt);
  EXPECT_EQ(fake.handlesOutstanding, 0);
}

TEST_F(HidapiSystemTest, DevicesThatCannotBeOpened) {
  fake.devices = {Keyboard("/dev/hidraw1")};
  fake.devices[0].opens = false;
  fake.devices[0].failureErrno = EACCES;
  HidapiSystem system;
  // A device that refuses to open and an unknown path (ENOENT) both give null.
  EXPECT_EQ(system.Open("/dev/hidraw1"), nullptr);
  EXPECT_EQ(system.Open("/dev/hidraw9"), nullptr);
}

TEST_F(HidapiSystemTest, LibraryThatFailsToStartIsNeverUsedNorEnded) {
  // With hid_init failing, lookups report ListFailed and no device opens.
  fake.initFails = true;
  fake.devices = {Keyboard("/dev/hidraw1")};
  {
    HidapiSystem system;
    EXPECT_EQ(system.InterfaceAt(HidInterfaceClass::Hid, 0).status, InterfaceLookupStatus::ListFailed);
    EXPECT_EQ(system.Open("/dev/hidraw1"), nullptr);
  }
  // One construction means one hid_init; a failed start is never paired with hid_exit.
  EXPECT_EQ(fake.initCalls, 1);
  EXPECT_EQ(fake.exitCalls, 0);
  // With a fresh state the same pairing shows for a successful start: one hid_init, then one
  // hid_exit when the system is destroyed.
  fake_hidapi::Reset();
  { HidapiSystem system; }
  EXPECT_EQ(fake.initCalls, 1);
  EXPECT_EQ(fake.exitCalls, 1);
}

}  // namespace
}  // namespace zarvo
