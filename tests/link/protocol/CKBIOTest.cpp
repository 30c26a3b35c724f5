/*
 * Checks CKBIO against a ScriptedPortDriver, which answers each request with the next queued
 * PortReply and records every request buffer, and a FixedPlatform that supplies the platform
 * identifier. Opening succeeds only on the NT family with a driver that opens. Each later call
 * maps a reply's success flag and byte count to a result: status becomes one of three KBStatus
 * values, while package reads and writes need success plus at least one byte. The end of a write
 * sends a buffer that ignores the package contents.
 */
#include "protocol/CKBIO.h"

#include <gtest/gtest.h>

#include "doubles/FixedPlatform.h"
#include "doubles/ScriptedPortDriver.h"

namespace zarvo {
namespace {

// Filling the whole output with one byte lets a test tell which reply's bytes reached the link's
// buffers.
PortReply Reply(bool succeeded, std::uint32_t bytesReturned, std::uint8_t fill = 0) {
  PortReply reply{succeeded, bytesReturned, {}};
  reply.output.fill(fill);
  return reply;
}

// driver and platform are declared before kbio, so they exist when kbio is built on them.
class CKBIOTest : public ::testing::Test {
 protected:
  void Open() { ASSERT_EQ(kbio.OpenKBDriver(), KBDriverOpenResult::Opened); }

  ScriptedPortDriver driver;
  FixedPlatform platform;
  CKBIO kbio{driver, platform};
};

TEST_F(CKBIOTest, OpeningDependsOnThePlatformAndTheDriver) {
  struct Case {
    const char* name;
    std::optional<int> platformId;
    bool driverOpens;
    KBDriverOpenResult expected;
    bool driverOpen;
  };
  // The 95 family opens nothing even with a working driver; a missing platform identifier stops
  // the open before the driver is tried.
  const Case cases[] = {
      {"NT family with driver", kPlatformNtFamily, true, KBDriverOpenResult::Opened, true},
      {"NT family without driver", kPlatformNtFamily, false, KBDriverOpenResult::DriverUnavailable, false},
      {"95 family opens nothing", kPlatformWin95Family, true, KBDriverOpenResult::NoDeviceOpened, false},
      {"version record unreadable", std::nullopt, true, KBDriverOpenResult::VersionUnreadable, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedPortDriver portDriver;
    portDriver.openSucceeds = c.driverOpens;
    FixedPlatform system;
    system.platformIdentifier = c.platformId;
    CKBIO link(portDriver, system);
    EXPECT_EQ(link.OpenKBDriver(), c.expected);
    EXPECT_EQ(portDriver.isOpen, c.driverOpen);
    // PlatformId is only compared when the case has one.
    if (c.platformId) {
      EXPECT_EQ(link.PlatformId(), *c.platformId);
    }
  }
}

TEST_F(CKBIOTest, StatusTellsPresentFromSilentFromUnreachable) {
  Open();
  struct Case {
    const char* name;
    PortReply reply;
    KBStatus expected;
  };
  // A failed request is unreachable whatever byte count it claims; success with zero bytes means
  // no keyboard. LastResult holds the numeric KBStatus.
  const Case cases[] = {
      {"request failed", Reply(false, 48), KBStatus::DriverUnreachable},
      {"succeeded with zero bytes", Reply(true, 0), KBStatus::NoKeyboard},
      {"succeeded with one byte", Reply(true, 1, 0xAB), KBStatus::KeyboardPresent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.replies.push_back(c.reply);
    EXPECT_EQ(kbio.GetKBStatus(), c.expected);
    EXPECT_EQ(kbio.LastResult(), static_cast<std::uint8_t>(c.expected));
    EXPECT_EQ(driver.requests.back(), BuildPortRequest(PortCommand::Status));
  }
  // These are the reply bytes of the last case, filled with 0xAB.
  EXPECT_EQ(kbio.StatusBytes(), (std::array<std::uint8_t, 6>{0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB}));
}

TEST_F(CKBIOTest, PackageRequestsNeedSuccessAndAtLeastOneByte) {
  Open();
  struct Case {
    const char* name;
    PortReply reply;
    bool ok;
  };
  const Case cases[] = {
      {"request failed", Reply(false, 32, 0x11), false},
      {"no byte returned", Reply(true, 0, 0x22), false},
      {"one byte returned", Reply(true, 1, 0x33), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Prefilling with 0xEE shows whether a reply was copied in.
    kbio.PackageBuffer().fill(0xEE);
    driver.replies.push_back(c.reply);
    EXPECT_EQ(kbio.ReadKBBlock(9), c.ok);
    EXPECT_EQ(kbio.LastResult(), c.ok ? 1 : 0);
    EXPECT_EQ(kbio.PackageBuffer()[0], c.ok ? c.reply.output[0] : 0xEE);  // only a good reply fills the buffer
    EXPECT_EQ(driver.requests.back(), BuildPortRequest(PortCommand::ReadPackage, 9));

    // The same reply is queued again for the write, whose request is built from the buffer as it
    // stands.
    driver.replies.push_back(c.reply);
    EXPECT_EQ(kbio.WriteKBBlock(10), c.ok);
    EXPECT_EQ(driver.requests.back(), BuildPortWriteRequest(10, kbio.PackageBuffer()));
  }
}

TEST_F(CKBIOTest, EndOfWriteSendsCommandFourWithZeroData) {
  Open();
  kbio.PackageBuffer().fill(0x5A);
  kbio.EndKBWrite();  // no reply queued: the failure is ignored
  ASSERT_EQ(driver.requests.size(), 1u);
  // Every byte is zero except byte 33, which holds 4, even though the package buffer was 0x5A.
  PortBuffer expected{};
  expected[33] = 4;
  EXPECT_EQ(driver.requests[0], expected);
}

TEST_F(CKBIOTest, RequestsFailWhenTheDriverIsNotOpen) {
  // Without OpenKBDriver no request reaches the driver and every call fails.
  EXPECT_EQ(kbio.GetKBStatus(), KBStatus::DriverUnreachable);
  EXPECT_FALSE(kbio.ReadKBBlock(0));
}

}  // namespace
}  // namespace zarvo
