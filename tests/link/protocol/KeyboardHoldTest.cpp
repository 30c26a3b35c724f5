// A keyboard that another transfer holds (another program, another worker) is refused at once, on either port, and
// a run of transfers that holds the keyboard takes no second hold for each of them.
#include <gtest/gtest.h>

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

constexpr const char* kPath = "/dev/hidraw3";

class KeyboardHoldTest : public ::testing::Test {
 protected:
  KeyboardHoldTest() {
    hid.AddInterface(HidInterfaceClass::Hid, 0, kPath);
    ScriptedHidDeviceState& device = hid.devices[kPath];
    device.product = u"TQ480U";
    device.attributes = HidAttributes{0xF055, 0x4B42, 0x0100};
  }

  TransferCallbacks Callbacks() {
    TransferCallbacks callbacks;
    callbacks.message = [this](std::string_view text) { messages.emplace_back(text); };
    return callbacks;
  }

  TransferResult Read(KeyboardLink& link) {
    KeyboardImage image{};
    return link.Read(image, 2013, Callbacks());
  }
  TransferResult Write(KeyboardLink& link) {
    return link.Write([](KeyboardImage&) { return true; }, Callbacks());
  }

  VirtualClock clock;
  FixedPlatform platform;
  ScriptedHidSystem hid;
  ScriptedPortDriver driver;
  std::vector<std::string> messages;
};

TEST_F(KeyboardHoldTest, AKeyboardHeldElsewhereIsRefusedWithNothingSent) {
  for (const bool usb : {true, false}) {
    SCOPED_TRACE(usb ? "USB" : "PS/2");
    messages.clear();
    hid.heldElsewhere = {kPath};
    driver.heldElsewhere = true;
    driver.requests.clear();
    hid.devices[kPath].sentReports.clear();
    KeyboardLink link(LinkServices{clock, hid, driver, platform});
    if (usb) {
      ASSERT_TRUE(link.ChooseUsbDevice(0, kPath));
    } else {
      ASSERT_EQ(link.ChoosePs2(), KBDriverOpenResult::Opened);
    }
    EXPECT_EQ(Read(link).status, TransferStatus::KeyboardBusy);
    EXPECT_EQ(Write(link).status, TransferStatus::KeyboardBusy);
    EXPECT_EQ(messages, (std::vector<std::string>(2, std::string(kKeyboardBusyMessage))));
    EXPECT_FALSE(link.HoldKeyboard());
    EXPECT_TRUE(hid.devices[kPath].sentReports.empty());
    EXPECT_TRUE(driver.requests.empty());
  }
}

TEST_F(KeyboardHoldTest, EachTransferHoldsTheKeyboardUnlessTheRunHoldsIt) {
  KeyboardLink link(LinkServices{clock, hid, driver, platform});
  ASSERT_TRUE(link.ChooseUsbDevice(0, kPath));
  // Without a hold of its own the transfer takes one and gives it up at its end.
  Read(link);
  EXPECT_EQ(hid.holds[kPath], 0);
  ASSERT_TRUE(link.HoldKeyboard());
  EXPECT_EQ(hid.holds[kPath], 1);
  Read(link);
  Write(link);
  EXPECT_EQ(hid.holds[kPath], 1);
  EXPECT_TRUE(link.HoldKeyboard());
  EXPECT_EQ(hid.holds[kPath], 1);
  // Another choice of keyboard gives the hold up, as does the link's end.
  ASSERT_TRUE(link.ChooseUsbDevice(0, kPath));
  EXPECT_EQ(hid.holds[kPath], 0);
  ASSERT_TRUE(link.HoldKeyboard());
  {
    KeyboardLink other(LinkServices{clock, hid, driver, platform});
    ASSERT_TRUE(other.ChooseUsbDevice(0, kPath));
    ASSERT_TRUE(other.HoldKeyboard());
    EXPECT_EQ(hid.holds[kPath], 2);
  }
  EXPECT_EQ(hid.holds[kPath], 1);
}

}  // namespace
}  // namespace zarvo
