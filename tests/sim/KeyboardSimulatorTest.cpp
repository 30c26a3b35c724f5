/*
 * Drives KeyboardSimulator through both of its host sides, the USB feature-report exchange and the
 * port requests. A VirtualClock is used, so busy times pass only when a test advances it. The
 * fixture fills each package n with Numbered(n), so any package read back can be compared against
 * that pattern. Faults given to the constructor are checked for what they make each request
 * return: no keyboard, a failing driver, an unplug after a given package, or a package that fails
 * a set number of times.
 */
#include "KeyboardSimulator.h"

#include <gtest/gtest.h>

#include "doubles/VirtualClock.h"

namespace zarvo {
namespace {

using Ms = Clock::Milliseconds;

// Byte i is first + i, wrapping past 255 through the uint8 cast.
Package Numbered(std::uint8_t first) {
  Package package{};
  for (std::size_t i = 0; i < kPackageSize; ++i) package[i] = static_cast<std::uint8_t>(first + i);
  return package;
}

class KeyboardSimulatorTest : public ::testing::Test {
 protected:
  // Every package is filled before any test request, so untouched packages keep their Numbered(n)
  // contents.
  explicit KeyboardSimulatorTest(SimulatorFaults faults = {}) : keyboard(clock, SimulatorIdentity{}, faults) {
    for (int n = 0; n < kPackageCount; ++n) PutPackage(keyboard.Memory(), n, Numbered(static_cast<std::uint8_t>(n)));
  }

  // A write is one command report naming the package, then the data reports from
  // EncodeWriteReports; because && short-circuits, sending stops at the first refused report.
  bool SendWrite(std::uint8_t packageNo, const Package& package) {
    bool ok = keyboard.UsbSetFeature(BuildCommandReport(kUsbWriteCommand, packageNo));
    for (const HidReport& report : EncodeWriteReports(package)) ok = ok && keyboard.UsbSetFeature(report);
    return ok;
  }

  PortReply Port(PortCommand command, std::uint8_t packageNo = 0) {
    return keyboard.PortRequest(BuildPortRequest(command, packageNo));
  }

  VirtualClock clock;
  KeyboardSimulator keyboard;
};

// After a read command, UsbGetFeature keeps failing until 150 ms of clock time have passed; at 149
// ms it still fails.
TEST_F(KeyboardSimulatorTest, ReadDataIsReadyOnlyAWhileAfterTheCommand) {
  ASSERT_TRUE(keyboard.UsbSetFeature(BuildCommandReport(kUsbReadCommand, 7)));
  HidReport report{};
  EXPECT_FALSE(keyboard.UsbGetFeature(report));
  clock.Advance(Ms(149));
  EXPECT_FALSE(keyboard.UsbGetFeature(report));
  clock.Advance(Ms(1));
  DataReports reports{};
  // Each successful get hands out the next data report of the package.
  for (HidReport& r : reports) ASSERT_TRUE(keyboard.UsbGetFeature(r));
  EXPECT_FALSE(keyboard.UsbGetFeature(report));  // nine reports per command, no more
  EXPECT_EQ(reports[0][1] & 0xF0, 0x30);          // the firmware's fill in the ignored half
  // The decoded check must pass, and the bytes must equal package 7 as the fixture filled it.
  const DecodedPackage decoded = DecodeReadReports(reports);
  EXPECT_TRUE(decoded.checkOk);
  for (std::size_t i = 0; i < kPackageSize; ++i) EXPECT_EQ(decoded.bytes[i], Numbered(7)[i]);
}

TEST_F(KeyboardSimulatorTest, WrittenPackageIsStoredAndAcknowledgedAfterItsBusyTime) {
  ASSERT_TRUE(SendWrite(63, Numbered(0xA0)));
  // The package is stored as soon as its last data report is in, before the acknowledgement is
  // ready.
  EXPECT_EQ(PackageOf(keyboard.Memory(), 63), Numbered(0xA0));
  HidReport ack{};
  EXPECT_FALSE(keyboard.UsbGetFeature(ack));  // still busy
  // 200 ms of busy time is enough for the acknowledgement to be ready.
  clock.Advance(Ms(200));
  EXPECT_TRUE(keyboard.UsbGetFeature(ack));
  EXPECT_EQ(keyboard.CompletedWrites(), 1);
  EXPECT_FALSE(keyboard.UsbGetFeature(ack));  // one acknowledgement per package
}

TEST_F(KeyboardSimulatorTest, DamagedWriteIsNeitherStoredNorAcknowledged) {
  ASSERT_TRUE(keyboard.UsbSetFeature(BuildCommandReport(kUsbWriteCommand, 2)));
  DataReports reports = EncodeWriteReports(Numbered(0x10));
  reports[8][8] ^= 0x01;  // check byte off by one bit
  for (const HidReport& report : reports) ASSERT_TRUE(keyboard.UsbSetFeature(report));
  // Even after a long wait no acknowledgement comes, and package 2 keeps the contents the fixture
  // gave it.
  clock.Advance(Ms(1000));
  HidReport ack{};
  EXPECT_FALSE(keyboard.UsbGetFeature(ack));
  EXPECT_EQ(PackageOf(keyboard.Memory(), 2), Numbered(2));
}

TEST_F(KeyboardSimulatorTest, ReportsOutOfPlaceAreRefused) {
  struct Case {
    const char* name;
    std::vector<HidReport> reports;  // the last one must be refused
  };
  const HidReport data = EncodeWriteReports(Numbered(0))[0];
  const Case cases[] = {
      {"data without a write command", {data}},
      {"data after a read command", {BuildCommandReport(kUsbReadCommand, 0), data}},
      {"address inside a package", {HidReport{0, kUsbReadCommand, 0x10, 0x00, 0, 0, 0, 0, 0}}},
      {"address past the image", {HidReport{0, kUsbWriteCommand, 0x00, 0x08, 0, 0, 0, 0, 0}}},
      {"unknown command", {HidReport{0, 0xE5, 0, 0, 0, 0, 0, 0, 0}}},
      {"write data that is not nibble-coded", {BuildCommandReport(kUsbWriteCommand, 0), HidReport{0, 1, 2, 3, 4, 5, 6, 7, 8}}},
  };
  // All cases run in turn on one simulator, so a refused report must leave it ready to accept the
  // next case's first reports.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::size_t i = 0; i + 1 < c.reports.size(); ++i) ASSERT_TRUE(keyboard.UsbSetFeature(c.reports[i]));
    EXPECT_FALSE(keyboard.UsbSetFeature(c.reports.back()));
  }
}

TEST_F(KeyboardSimulatorTest, PortCommandsAnswerAsTheDriverDoes) {
  // A status request must return exactly kPortStatusBytes.
  const PortReply status = Port(PortCommand::Status);
  EXPECT_TRUE(status.succeeded);
  EXPECT_EQ(status.bytesReturned, kPortStatusBytes);

  const PortReply read = Port(PortCommand::ReadPackage, 9);
  EXPECT_TRUE(read.succeeded);
  EXPECT_EQ(read.bytesReturned, kPackageSize);
  EXPECT_EQ(PackageFromPortReply(read.output), Numbered(9));

  // A port write stores the package at once, with no busy time to wait for.
  const PortReply write = keyboard.PortRequest(BuildPortWriteRequest(9, Numbered(0x55)));
  EXPECT_TRUE(write.succeeded);
  EXPECT_GT(write.bytesReturned, 0u);
  EXPECT_EQ(PackageOf(keyboard.Memory(), 9), Numbered(0x55));

  EXPECT_EQ(Port(PortCommand::ReadPackage, 64).bytesReturned, 0u);  // no such package
  PortBuffer unknown{};
  // A command value that is no PortCommand makes the request itself fail, not just return zero
  // bytes.
  unknown[kPortCommandOffset] = 9;
  EXPECT_FALSE(keyboard.PortRequest(unknown).succeeded);
}

// The callback fires when package 63, the last one, is written, and it receives the memory with
// that package already stored.
TEST_F(KeyboardSimulatorTest, CompletedWriteIsReportedOncePackage63IsIn) {
  int completions = 0;
  keyboard.OnWriteCompleted([&](const KeyboardImage& memory) {
    ++completions;
    EXPECT_EQ(PackageOf(memory, 63), Numbered(0x77));
  });
  keyboard.PortRequest(BuildPortWriteRequest(62, Numbered(0x66)));
  EXPECT_EQ(completions, 0);
  keyboard.PortRequest(BuildPortWriteRequest(63, Numbered(0x77)));
  EXPECT_EQ(completions, 1);
}

class SimulatorFaultTest : public ::testing::Test {
 protected:
  VirtualClock clock;
};

// With no keyboard, the port request still succeeds but returns no bytes, and there are no USB
// attributes; a failing driver makes the request itself fail.
TEST_F(SimulatorFaultTest, KeyboardAbsentOrDriverFailingShowOnThePort) {
  SimulatorFaults absent;
  absent.noKeyboard = true;
  KeyboardSimulator noKeyboard(clock, SimulatorIdentity{}, absent);
  const PortReply silent = noKeyboard.PortRequest(BuildPortRequest(PortCommand::Status));
  EXPECT_TRUE(silent.succeeded);
  EXPECT_EQ(silent.bytesReturned, 0u);
  EXPECT_FALSE(noKeyboard.Attached());
  EXPECT_FALSE(noKeyboard.UsbAttributes().has_value());

  SimulatorFaults failing;
  failing.driverFails = true;
  KeyboardSimulator brokenDriver(clock, SimulatorIdentity{}, failing);
  EXPECT_FALSE(brokenDriver.PortRequest(BuildPortRequest(PortCommand::Status)).succeeded);
}

// unplugAfter = 3 still serves package 3 and detaches the keyboard right after it; later port
// reads return nothing, and USB commands are refused.
TEST_F(SimulatorFaultTest, KeyboardDisappearsAfterTheGivenPackage) {
  SimulatorFaults faults;
  faults.unplugAfter = 3;
  KeyboardSimulator keyboard(clock, SimulatorIdentity{}, faults);
  EXPECT_EQ(keyboard.PortRequest(BuildPortRequest(PortCommand::ReadPackage, 2)).bytesReturned, kPackageSize);
  EXPECT_TRUE(keyboard.Attached());
  EXPECT_EQ(keyboard.PortRequest(BuildPortRequest(PortCommand::ReadPackage, 3)).bytesReturned, kPackageSize);
  EXPECT_FALSE(keyboard.Attached());
  EXPECT_EQ(keyboard.PortRequest(BuildPortRequest(PortCommand::ReadPackage, 4)).bytesReturned, 0u);
  EXPECT_FALSE(keyboard.UsbSetFeature(BuildCommandReport(kUsbReadCommand, 4)));
}

// With failPackage 1 and failTimes 2, the first two reads and the first two writes of package 1
// fail and the third of each succeeds, because reads and writes are counted apart. The attempt
// counters include the failed tries.
TEST_F(SimulatorFaultTest, FailingPackageCountsItsAttemptsPerDirection) {
  SimulatorFaults faults;
  faults.failPackage = 1;
  faults.failTimes = 2;
  KeyboardSimulator keyboard(clock, SimulatorIdentity{}, faults);
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    const bool shouldPass = attempt > 2;
    EXPECT_EQ(keyboard.PortRequest(BuildPortRequest(PortCommand::ReadPackage, 1)).bytesReturned > 0, shouldPass);
    EXPECT_EQ(keyboard.PortRequest(BuildPortWriteRequest(1, Package{})).bytesReturned > 0, shouldPass);
  }
  EXPECT_EQ(keyboard.ReadAttempts(1), 3);
  EXPECT_EQ(keyboard.WriteAttempts(1), 3);
}

}  // namespace
}  // namespace zarvo
