// Finding the PS/2 keyboard among the keyboard-class devices and the driver update's outcomes.
#include "CKbPS2.h"

#include <gtest/gtest.h>

#include "FakeSetupSystem.h"

namespace zarvo {
namespace {

using namespace std::string_literals;
using testing::FakeDevice;
using testing::FakeSetupSystem;
using testing::PropertyReadCall;

// Each id ends with a zero byte and an empty string closes the list; kNoHardwareIds has no list at
// all.
const FakeDevice kUsbKeyboard{"HID\\VID_046D&PID_C31C&MI_00\0HID_DEVICE_SYSTEM_KEYBOARD\0HID_DEVICE\0\0"s};
const FakeDevice kAcpiPs2Keyboard{"ACPI\\PNP0303\0*PNP0303\0\0"s};
const FakeDevice kNoHardwareIds{std::nullopt};

TEST(CKbPS2Test, FindsThePs2KeyboardByAnyOfItsIds) {
  struct Case {
    const char* what;
    std::vector<FakeDevice> devices;
    int result;
    std::string hardwareId;
  };
  // The id must start with "*PNP0303" in this exact letter case; a longer id counts and is kept
  // whole, and the first match wins.
  const Case cases[] = {
      {"ACPI form first", {kAcpiPs2Keyboard}, 0, "*PNP0303"},
      {"after a USB keyboard", {kUsbKeyboard, kAcpiPs2Keyboard}, 0, "*PNP0303"},
      {"after a device without ids", {kNoHardwareIds, kAcpiPs2Keyboard}, 0, "*PNP0303"},
      {"the only id", {FakeDevice{"*PNP0303\0\0"s}}, 0, "*PNP0303"},
      {"a longer id is kept whole", {FakeDevice{"ACPI\\PNP0303\0*PNP0303_KBPORT\0\0"s}}, 0, "*PNP0303_KBPORT"},
      {"first of two PS/2 keyboards", {FakeDevice{"*PNP0303_A\0\0"s}, FakeDevice{"*PNP0303_B\0\0"s}}, 0,
       "*PNP0303_A"},
      {"USB keyboards only", {kUsbKeyboard, kUsbKeyboard}, 1, ""},
      {"ACPI form only", {FakeDevice{"ACPI\\PNP0303\0\0"s}}, 1, ""},
      {"letter case differs", {FakeDevice{"*pnp0303\0\0"s}}, 1, ""},
      {"one character short", {FakeDevice{"*PNP030\0\0"s}}, 1, ""},
      {"id inside another", {FakeDevice{"X*PNP0303\0\0"s}}, 1, ""},
      {"empty id list", {FakeDevice{"\0"s}}, 1, ""},
      {"no devices", {}, 1, ""},
      {"read refused before it", {FakeDevice{std::nullopt, 5}, kAcpiPs2Keyboard}, 1, ""},
      {"read fails otherwise before it", {FakeDevice{std::nullopt, 31}, kAcpiPs2Keyboard}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSetupSystem system;
    system.devices = c.devices;
    CKbPS2 keyboard(system);
    EXPECT_EQ(keyboard.FindPS2Keyboard(), c.result);
    EXPECT_EQ(keyboard.HardwareId(), c.hardwareId);
    // Whatever the result, the device list is opened once and released once.
    EXPECT_EQ(system.deviceListsOpened, 1);
    EXPECT_EQ(system.deviceListsReleased, 1);
  }
}

TEST(CKbPS2Test, NoDeviceListMeansNoKeyboard) {
  FakeSetupSystem system;
  system.deviceListFails = true;
  system.devices = {kAcpiPs2Keyboard};
  CKbPS2 keyboard(system);
  EXPECT_EQ(keyboard.FindPS2Keyboard(), 1);
  // Without a device list no device is read.
  EXPECT_TRUE(system.reads.empty());
}

// One buffer for all devices: no buffer at first, then exactly the size the system asks for, kept for the next
// device as long as it is big enough.
TEST(CKbPS2Test, BufferGrowsToTheSizeTheSystemAsksFor) {
  FakeSetupSystem system;
  system.devices = {FakeDevice{"HID\\KEYBOARD\0\0"s},   // 14 bytes
                    kNoHardwareIds,
                    FakeDevice{"HID\\A\0\0"s},          // 7 bytes
                    FakeDevice{"ACPI\\PNP0303\0*PNP0303\0\0"s}};  // 23 bytes
  CKbPS2 keyboard(system);
  ASSERT_EQ(keyboard.FindPS2Keyboard(), 0);
  // Device 0 is first read with no buffer and learns it needs 14 bytes; devices 1 and 2 reuse the
  // 14-byte buffer, the 7-byte list fitting; device 3 needs 23, so its 14-byte read is followed by
  // one at 23.
  const std::vector<PropertyReadCall> expected = {
      {0, 0, true}, {0, 14, false}, {1, 14, false}, {2, 14, false}, {3, 14, false}, {3, 23, false},
  };
  ASSERT_EQ(system.reads.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(system.reads[i].device, expected[i].device);
    EXPECT_EQ(system.reads[i].bufferSize, expected[i].bufferSize);
    EXPECT_EQ(system.reads[i].bufferIsNull, expected[i].bufferIsNull);
  }
}

TEST(CKbPS2Test, ASystemThatNeverHasEnoughBufferEndsTheSearch) {
  FakeSetupSystem system;
  // The third value makes the system ask for 8 bytes, less than the 14-byte list needs, so the
  // second read still falls short.
  system.devices = {FakeDevice{"HID\\KEYBOARD\0\0"s, 0, 8}, kAcpiPs2Keyboard};
  CKbPS2 keyboard(system);
  EXPECT_EQ(keyboard.FindPS2Keyboard(), 1);
  // The search stops after that second read rather than retrying, yet the list is still released.
  ASSERT_EQ(system.reads.size(), 2u);  // none, then the 8 bytes asked for
  EXPECT_EQ(system.reads[1].bufferSize, 8u);
  EXPECT_EQ(system.deviceListsReleased, 1);
}

// A device whose list lacks the closing empty string must not pick up the ids an earlier device left in the buffer.
TEST(CKbPS2Test, IdsAreReadOnlyFromTheBytesStoredForTheDevice) {
  FakeSetupSystem system;
  // The second device's list is cut after one id, so reading past its stored bytes would meet the
  // "*PNP0303" left from the first device's read.
  system.devices = {FakeDevice{"HID\\X\0\0*PNP0303\0\0"s},  // the ids end at "HID\X"; the rest is not an id
                    FakeDevice{"ABCDEF\0"s}};
  CKbPS2 keyboard(system);
  EXPECT_EQ(keyboard.FindPS2Keyboard(), 1);
  EXPECT_EQ(keyboard.HardwareId(), "");
}

TEST(CKbPS2Test, UpdateOutcomeFromTheLastError) {
  struct Case {
    DriverUpdateResult update;
    int result;
  };
  // Success gives 0, 0xE0000235 gives 3, 5 gives 4, and any other failure, even with last error 0,
  // gives 2.
  const Case cases[] = {
      {{true, 0}, 0},
      {{false, 0xE0000235}, 3},
      {{false, 5}, 4},
      {{false, 2}, 2},
      {{false, 0xE000020B}, 2},
      {{false, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update.lastError);
    FakeSetupSystem system;
    system.devices = {kUsbKeyboard, kAcpiPs2Keyboard};
    system.updateResult = c.update;
    CKbPS2 keyboard(system);
    keyboard.SetSetupInfPath("C:\\DRIVERS\\KBPORT.INF");
    EXPECT_EQ(keyboard.UpdatePS2Driver(), c.result);
    ASSERT_EQ(system.updates.size(), 1u);
    // The update always names the keyboard's id, the path set beforehand and install flag 1.
    EXPECT_EQ(system.updates[0].hardwareId, "*PNP0303");
    EXPECT_EQ(system.updates[0].infPath, "C:\\DRIVERS\\KBPORT.INF");
    EXPECT_EQ(system.updates[0].installFlags, 1u);
    if (c.result == 2) {
      // For outcome 2 the raw last error is kept for the caller.
      EXPECT_EQ(keyboard.LastError(), c.update.lastError);
    }
  }
}

TEST(CKbPS2Test, NoKeyboardNoUpdate) {
  FakeSetupSystem system;
  system.devices = {kUsbKeyboard};
  CKbPS2 keyboard(system);
  keyboard.SetSetupInfPath("C:\\DRIVERS\\KBPORT.INF");
  // With no PS/2 keyboard the result is 1 and no update is asked for.
  EXPECT_EQ(keyboard.UpdatePS2Driver(), 1);
  EXPECT_TRUE(system.updates.empty());
}

}  // namespace
}  // namespace zarvo
