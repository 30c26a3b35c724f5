// Whole transfers through KeyboardLink against the simulated keyboard, in virtual time.
#include "protocol/KeyboardTransfer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KeyCodec.h"
#include "KeyboardSimulator.h"
#include "SimulatedHidSystem.h"
#include "SimulatedPortDriver.h"
#include "doubles/FixedPlatform.h"
#include "doubles/VirtualClock.h"
#include "protocol/KeyboardLink.h"
#include "protocol/LinkMessages.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {
namespace {

using Ms = Clock::Milliseconds;
constexpr std::int32_t kModel = 2017;  // its blank image differs from the simulator's start memory

enum class Direction { Read, Write };

KeyboardImage PatternImage() {
  KeyboardImage image{};
  // Adding i / 256 shifts each 256-byte run by one, so runs differ: i = 0 gives 0, while i = 256
  // gives (1792 + 1) & 0xFF = 1.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>((i * 7 + i / 256) & 0xFF);
  return image;
}

KeyboardImage BlankImage(std::int32_t model) {
  KeyboardImage image{};
  // The blank image depends on the model, so images for 2013 and for kModel are not
  // interchangeable.
  ResetImage(image, model);
  return image;
}

// Everything a transfer showed, in order: "open:<title>", "done:<n>", "close", "message:<text>".
struct Recorder {
  std::vector<std::string> events;
  std::vector<std::string> messages;
  // Asked to stop before package `stopAt` (counted over the recorder's transfers); -1: never asked.
  int stopAt = -1;
  // The stop callback increments this counter, and it is not reset between transfers that share
  // one recorder.
  int asked = 0;

  TransferCallbacks Callbacks() {
    return TransferCallbacks{
        [this](std::string_view title) { events.push_back("open:" + std::string(title)); },
        [this](int n) { events.push_back("done:" + std::to_string(n)); },
        [this] { events.push_back("close"); },
        [this](std::string_view text) {
          events.push_back("message:" + std::string(text));
          messages.emplace_back(text);
        },
        stopAt < 0 ? std::function<bool()>() : std::function<bool()>([this] { return ++asked > stopAt; }),
    };
  }
};

class TransferTest : public ::testing::Test {
 protected:
  void Start(PortType port, SimulatorFaults faults = {}) {
    // A test may start over with other faults; the link goes before the devices it refers to.
    link.reset();
    driver.reset();
    hid.reset();
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    // hid and driver are built over *simulator, so they are dropped above and rebuilt only after
    // the new simulator exists.
    simulator = std::make_unique<KeyboardSimulator>(clock, identity, faults);
    // A pattern distinct from every blank image lets a read's result and a write's change be told
    // apart from what was there before.
    simulator->Memory() = PatternImage();
    hid = std::make_unique<SimulatedHidSystem>(*simulator);
    driver = std::make_unique<SimulatedPortDriver>(*simulator);
    link = std::make_unique<KeyboardLink>(LinkServices{clock, *hid, *driver, platform});
    if (port == PortType::Usb) {
      // The choice's outcome is kept for the tests that check it; neither choice sends a package.
      usbFound = link->ChooseUsb(0);
    } else {
      ps2Opened = link->ChoosePs2();
    }
  }

  TransferResult Run(Direction direction, const KeyboardImage& image = PatternImage()) {
    const Ms before = clock.Now();
    TransferResult result;
    if (direction == Direction::Read) {
      // A read fills the fixture's document, and the tests compare it against images afterwards.
      result = link->Read(document, kModel, recorder.Callbacks());
    } else {
      result = link->Write(
          [&image](KeyboardImage& transfer) {
            // Returning true accepts the image; the invalid-key-text test returns false to stop
            // the write before anything is sent.
            transfer = image;
            return true;
          },
          recorder.Callbacks());
    }
    // The clock is virtual, so this difference is the exact time the transfer waited, comparable
    // with the floors in the cases below.
    took = clock.Now() - before;
    return result;
  }

  int Attempts(Direction direction, int packageNo) const {
    // These counts are taken on the keyboard side, so attempts sent after an unplug are missing
    // from them.
    return direction == Direction::Read ? simulator->ReadAttempts(packageNo) : simulator->WriteAttempts(packageNo);
  }
  // Attempts as the host made them, also those that no keyboard took any more.
  int SentAttempts(PortType port, int packageNo) const {
    return port == PortType::Usb ? hid->PackageRequests(packageNo) : driver->PackageRequests(packageNo);
  }

  VirtualClock clock;
  FixedPlatform platform;
  std::unique_ptr<KeyboardSimulator> simulator;
  std::unique_ptr<SimulatedHidSystem> hid;
  std::unique_ptr<SimulatedPortDriver> driver;
  std::unique_ptr<KeyboardLink> link;
  bool usbFound = false;
  KBDriverOpenResult ps2Opened = KBDriverOpenResult::DriverUnavailable;
  Recorder recorder;
  // The document starts as kModel's blank image, which tells a failed or cut-short read, which
  // must leave it blank, apart from a good one.
  KeyboardImage document = BlankImage(kModel);
  Ms took{0};
};

struct LinkCase {
  PortType port;
  Direction direction;
  Ms floor;                // 64 packages with nothing repeated
  Ms perFailedAttempt;     // what one failed attempt and its repeat pause add
  std::string_view title;
  // For a PS/2 write this gives 1 + 64 = 65; a PS/2 read asks for status only once, and USB never
  // does.
  int statusRequests;      // PS/2: once before the first package, and after each written one
  // Only a PS/2 write sends end of write, and it sends it once per transfer.
  int endOfWrites;
};

std::string LinkCaseName(const LinkCase& c) {
  return std::string(c.port == PortType::Usb ? "Usb" : "Ps2") + (c.direction == Direction::Read ? "Read" : "Write");
}
std::string CaseName(const ::testing::TestParamInfo<LinkCase>& info) { return LinkCaseName(info.param); }
void PrintTo(const LinkCase& c, std::ostream* out) { *out << LinkCaseName(c); }

class EveryLinkTest : public TransferTest, public ::testing::WithParamInterface<LinkCase> {};

// Each floor divided by 64 packages gives the cost of one package: USB read 12800 / 64 = 200 ms,
// USB write 250 ms, PS/2 100 ms each way.
INSTANTIATE_TEST_SUITE_P(Links, EveryLinkTest,
                         ::testing::Values(
                             LinkCase{PortType::Usb, Direction::Read, Ms(12800), Ms(400), kReadingTitle, 0, 0},
                             LinkCase{PortType::Usb, Direction::Write, Ms(16000), Ms(250), kWritingTitle, 0, 0},
                             LinkCase{PortType::Ps2, Direction::Read, Ms(6400), Ms(100), kReadingTitle, 1, 0},
                             LinkCase{PortType::Ps2, Direction::Write, Ms(6400), Ms(0), kWritingTitle, 65, 1}),
                         CaseName);

TEST_P(EveryLinkTest, CompleteTransferMovesEveryPackageInOrderAtTheFloor) {
  const LinkCase& c = GetParam();
  Start(c.port);
  // A blank memory before the write makes the written pattern visible when the memory is compared
  // afterwards.
  if (c.direction == Direction::Write) simulator->Memory() = BlankImage(2013);

  const TransferResult result = Run(c.direction);

  ASSERT_TRUE(result.Completed());
  EXPECT_EQ(took, c.floor);
  if (c.direction == Direction::Read) {
    EXPECT_EQ(document, PatternImage());
  } else {
    EXPECT_EQ(simulator->Memory(), PatternImage());
    EXPECT_EQ(simulator->CompletedWrites(), 1);
    EXPECT_EQ(document, BlankImage(kModel));  // a write leaves the document alone
  }
  EXPECT_EQ(link->TransferImage(), PatternImage());
  // 66 events are one "open", 64 "done" events and one "close".
  ASSERT_EQ(recorder.events.size(), 66u);
  EXPECT_EQ(recorder.events.front(), "open:" + std::string(c.title));
  for (int n = 0; n < kPackageCount; ++n) EXPECT_EQ(recorder.events[1 + n], "done:" + std::to_string(n));
  EXPECT_EQ(recorder.events.back(), "close");
  // A clean transfer must not repeat any package.
  for (int n = 0; n < kPackageCount; ++n) EXPECT_EQ(Attempts(c.direction, n), 1) << n;
  EXPECT_EQ(simulator->StatusRequests(), c.statusRequests);
  EXPECT_EQ(simulator->EndOfWrites(), c.endOfWrites);
}

TEST_P(EveryLinkTest, PackageThatFailsFourTimesGetsThroughOnItsFifthAttempt) {
  const LinkCase& c = GetParam();
  SimulatorFaults faults;
  faults.failPackage = 10;
  faults.failTimes = 4;
  Start(c.port, faults);

  ASSERT_TRUE(Run(c.direction).Completed());
  EXPECT_EQ(Attempts(c.direction, 10), 5);
  // For example, a USB read takes 12800 + 4 × 400 = 14400 ms, while a PS/2 write's failed attempts
  // add nothing to its 6400 ms.
  EXPECT_EQ(took, c.floor + 4 * c.perFailedAttempt);
  // Repeats that end in success report nothing to the user.
  EXPECT_TRUE(recorder.messages.empty());
}

TEST_P(EveryLinkTest, FiveFailedAttemptsStopTheTransferAtThatPackage) {
  const LinkCase& c = GetParam();
  SimulatorFaults faults;
  // With failTimes left at its default, the package fails on every attempt.
  faults.failPackage = 10;
  Start(c.port, faults);
  const KeyboardImage memoryBefore = simulator->Memory();
  document = PatternImage();

  // Writing 2013's blank image over the pattern makes the ten packages that got through
  // distinguishable from the untouched rest.
  const TransferResult result = Run(c.direction, BlankImage(2013));

  EXPECT_EQ(result.status, TransferStatus::PackageFailed);
  EXPECT_EQ(result.failedPackage, 10);
  EXPECT_EQ(Attempts(c.direction, 10), 5);
  EXPECT_EQ(Attempts(c.direction, 11), 0);  // the next package is never requested
  const std::string message = c.direction == Direction::Read ? "Data Read Error, Count=10" : "Data Written Error, Count=10";
  EXPECT_EQ(recorder.messages, std::vector<std::string>{message});
  // The message comes while the progress display is still up.
  ASSERT_GE(recorder.events.size(), 2u);
  EXPECT_EQ(recorder.events[recorder.events.size() - 2], "message:" + message);
  EXPECT_EQ(recorder.events.back(), "close");
  // events[0] is "open" and events[1..10] are done:0 through done:9, so package 10 never reported
  // done.
  EXPECT_EQ(recorder.events[10], "done:9");
  if (c.direction == Direction::Read) {
    EXPECT_EQ(document, BlankImage(kModel));  // the blank image of the document's model, not a half-read one
  } else {
    KeyboardImage expected = memoryBefore;  // packages 0..9 of the new image, the rest untouched
    // Only packages 0 to 9 of the blank image reached the keyboard; from package 10 on, the memory
    // still holds the pattern.
    for (int n = 0; n < 10; ++n) PutPackage(expected, n, PackageOf(BlankImage(2013), n));
    EXPECT_EQ(simulator->Memory(), expected);
    EXPECT_EQ(document, PatternImage());
  }
}

TEST_P(EveryLinkTest, KeyboardPulledOutMidwayStopsAtTheNextPackage) {
  const LinkCase& c = GetParam();
  SimulatorFaults faults;
  // Package 20 still goes through once; the first package after the unplug is 21.
  faults.unplugAfter = 20;
  Start(c.port, faults);

  const TransferResult result = Run(c.direction);

  EXPECT_EQ(result.status, TransferStatus::PackageFailed);
  EXPECT_EQ(result.failedPackage, 21);
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0], c.direction == Direction::Read ? DataReadErrorMessage(21) : DataWrittenErrorMessage(21));
  // Bounded: five attempts at the package after the unplug, then the end.
  EXPECT_EQ(SentAttempts(c.port, 20), 1);
  EXPECT_EQ(SentAttempts(c.port, 21), 5);
  EXPECT_EQ(SentAttempts(c.port, 22), 0);
  // The packages after 21 are never sent, so the transfer ends sooner than a complete one.
  EXPECT_LT(took, c.floor);
}

TEST_P(EveryLinkTest, NoKeyboardIsReportedBeforeAnyPackage) {
  const LinkCase& c = GetParam();
  SimulatorFaults faults;
  faults.noKeyboard = true;
  Start(c.port, faults);
  document = PatternImage();

  const TransferResult result = Run(c.direction);

  std::string_view expected = kNoUsbKeyboardMessage;
  // USB gives one message for both directions, while PS/2 gives a separate message for reading and
  // for writing.
  if (c.port == PortType::Ps2) expected = c.direction == Direction::Read ? kReadNoKeyboardMessage : kWriteNoKeyboardMessage;
  EXPECT_EQ(result.status, c.port == PortType::Usb ? TransferStatus::NoUsbKeyboard : TransferStatus::NoKeyboardAnswers);
  EXPECT_EQ(recorder.messages, std::vector<std::string>{std::string(expected)});
  // The single event is the message itself; no "open" or "close" appears.
  EXPECT_EQ(recorder.events.size(), 1u);  // no progress display
  EXPECT_EQ(document, PatternImage());
  EXPECT_EQ(Attempts(c.direction, 0), 0);
  // No time passes because no package is attempted.
  EXPECT_EQ(took, Ms(0));
}

TEST_F(TransferTest, InvalidKeyTextStopsAWriteBeforeAnythingIsSent) {
  for (PortType port : {PortType::Usb, PortType::Ps2}) {
    SCOPED_TRACE(static_cast<int>(port));
    recorder = Recorder{};
    Start(port);
    // The image callback rejecting the key text stops the write before any status request or
    // package.
    const TransferResult result = link->Write([](KeyboardImage&) { return false; }, recorder.Callbacks());
    EXPECT_EQ(result.status, TransferStatus::WrongKeyText);
    EXPECT_EQ(recorder.messages, std::vector<std::string>{std::string(kWrongWordMessage)});
    EXPECT_EQ(simulator->StatusRequests(), 0);
    EXPECT_EQ(simulator->WriteAttempts(0), 0);
    EXPECT_EQ(simulator->Memory(), PatternImage());
    if (port == PortType::Usb) {
      // On USB the device is not even opened for a write that was refused this way.
      EXPECT_FALSE(link->Usb()->IsOpen());
    }
  }
}

TEST_F(TransferTest, WrongCheckByteIsRepeatedAndFinallyStopsTheRead) {
  SimulatorFaults faults;
  faults.badCheckPackage = 3;
  faults.badCheckTimes = 2;
  Start(PortType::Usb, faults);
  ASSERT_TRUE(Run(Direction::Read).Completed());
  // Two bad check bytes followed by one good attempt make three read attempts.
  EXPECT_EQ(simulator->ReadAttempts(3), 3);
  EXPECT_EQ(document, PatternImage());

  faults.badCheckTimes = SimulatorFaults::kEveryAttempt;
  Start(PortType::Usb, faults);
  const TransferResult result = Run(Direction::Read);
  EXPECT_EQ(result.failedPackage, 3);
  EXPECT_EQ(recorder.messages.back(), "Data Read Error, Count=3");
  // Once the read fails, the document falls back to kModel's blank image.
  EXPECT_EQ(document, BlankImage(kModel));
}

TEST_F(TransferTest, MissingAcknowledgementRepeatsThePackageButNotForEver) {
  SimulatorFaults faults;
  faults.noAckPackage = 5;
  faults.noAckTimes = 1;
  Start(PortType::Usb, faults);
  ASSERT_TRUE(Run(Direction::Write).Completed());
  // One lost acknowledgement gives one repeat, so package 5 takes two attempts.
  EXPECT_EQ(simulator->WriteAttempts(5), 2);
  EXPECT_EQ(took, Ms(16000 + 250 + 250));  // the unanswered wait and the pause before the repeat
  EXPECT_EQ(simulator->Memory(), PatternImage());

  faults.noAckTimes = SimulatorFaults::kEveryAttempt;
  Start(PortType::Usb, faults);
  const TransferResult result = Run(Direction::Write);
  EXPECT_EQ(result.failedPackage, 5);
  // The repeats are bounded at five attempts, as for other package failures.
  EXPECT_EQ(simulator->WriteAttempts(5), 5);
  EXPECT_EQ(recorder.messages.back(), "Data Written Error, Count=5");
}

TEST_F(TransferTest, UsbKeyboardMissingAtStartIsReportedOnEveryCommandWithoutDeviceAccess) {
  SimulatorFaults faults;
  faults.noKeyboard = true;
  Start(PortType::Usb, faults);
  EXPECT_FALSE(usbFound);
  EXPECT_TRUE(link->NoUsbKeyboard());
  EXPECT_EQ(link->PortName(), "USB");
  EXPECT_EQ(Run(Direction::Read).status, TransferStatus::NoUsbKeyboard);
  EXPECT_EQ(Run(Direction::Write).status, TransferStatus::NoUsbKeyboard);
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{std::string(kNoUsbKeyboardMessage),
                                                         std::string(kNoUsbKeyboardMessage)}));
  // When no keyboard was found at the start, later commands report it without opening any HID
  // device.
  EXPECT_EQ(hid->Opens(), 0);
}

TEST_F(TransferTest, UsbKeyboardGoneSinceStartCannotBeOpened) {
  Start(PortType::Usb);
  ASSERT_TRUE(usbFound);
  // The keyboard disappears after ChooseUsb found it, so the failure comes when the transfer opens
  // the device.
  simulator->Unplug();
  document = PatternImage();
  EXPECT_EQ(Run(Direction::Read).status, TransferStatus::NoUsbKeyboard);
  EXPECT_EQ(recorder.messages, std::vector<std::string>{std::string(kNoUsbKeyboardMessage)});
  // The document stays as it was because no package was read.
  EXPECT_EQ(document, PatternImage());
}

TEST_F(TransferTest, Ps2DriverThatFailsRequestsGivesTheStatusTwoMessages) {
  SimulatorFaults faults;
  faults.driverFails = true;
  Start(PortType::Ps2, faults);
  ASSERT_EQ(ps2Opened, KBDriverOpenResult::Opened);
  // The driver opened, but its requests fail, so each direction reports its own unreachable-driver
  // message.
  EXPECT_EQ(Run(Direction::Read).status, TransferStatus::DriverUnreachable);
  EXPECT_EQ(Run(Direction::Write).status, TransferStatus::DriverUnreachable);
  EXPECT_EQ(recorder.messages, (std::vector<std::string>{std::string(kReadDriverUnreachableMessage),
                                                         std::string(kWriteDriverUnreachableMessage)}));
}

TEST_F(TransferTest, Ps2DriverNotInstalledCannotBeOpened) {
  // The fixture's Start cannot make a driver that is not installed, so this test builds its own
  // clock and devices and clears installed before the link exists.
  VirtualClock time;
  KeyboardSimulator keyboard(time, SimulatorIdentity{});
  SimulatedHidSystem system(keyboard);
  SimulatedPortDriver portDriver(keyboard);
  portDriver.installed = false;
  KeyboardLink ps2(LinkServices{time, system, portDriver, platform});
  EXPECT_EQ(ps2.ChoosePs2(), KBDriverOpenResult::DriverUnavailable);
  // The port name is still reported as PS2 even though the driver could not be opened.
  EXPECT_EQ(ps2.PortName(), "PS2");
}

TEST_F(TransferTest, Ps2WriteEndsWithEndOfWriteAlsoAfterAFailedPackage) {
  SimulatorFaults faults;
  // Failing the very first package tests the earliest point at which a write can stop.
  faults.failPackage = 0;
  Start(PortType::Ps2, faults);
  EXPECT_EQ(Run(Direction::Write).failedPackage, 0);
  // End of write is sent even though no package got through.
  EXPECT_EQ(simulator->EndOfWrites(), 1);
}

// Asked to stop (Ctrl-C), a transfer ends before its next package: the packages before went through whole, the one
// in flight was finished, and no later one is sent. A PS/2 write still ends its session with end of write.
TEST_F(TransferTest, AStopRequestEndsTheTransferBeforeItsNextPackage) {
  for (const PortType port : {PortType::Usb, PortType::Ps2}) {
    for (const Direction direction : {Direction::Read, Direction::Write}) {
      SCOPED_TRACE(std::string(port == PortType::Usb ? "USB " : "PS/2 ") +
                   (direction == Direction::Read ? "read" : "write"));
      Start(port);
      // A blank memory makes the packages written before the stop visible.
      simulator->Memory() = BlankImage(kModel);
      recorder = Recorder{};
      // The 25th question returns true, so packages 0 to 23 go through and package 24 is never
      // sent.
      recorder.stopAt = 24;
      const TransferResult result = Run(direction);
      EXPECT_EQ(result.status, TransferStatus::Interrupted);
      EXPECT_EQ(result.failedPackage, 24);
      EXPECT_EQ(result.Started(), true);
      // Host-side counts are used so the check holds on both ports.
      for (int n = 0; n < kPackageCount; ++n) EXPECT_EQ(SentAttempts(port, n), n < 24 ? 1 : 0) << n;
      if (direction == Direction::Write) {
        for (int n = 0; n < kPackageCount; ++n) {
          // Packages 0 to 23 hold the pattern that was written; from package 24 on, the memory
          // stays at the blank image set above.
          EXPECT_EQ(PackageOf(simulator->Memory(), n),
                    n < 24 ? PackageOf(PatternImage(), n) : PackageOf(BlankImage(kModel), n))
              << n;
        }
        if (port == PortType::Ps2) {
          EXPECT_EQ(simulator->EndOfWrites(), 1);
        }
      } else {
        // A read cut short is no image: the template starts over empty.
        EXPECT_EQ(document, BlankImage(kModel));
      }
    }
  }
  // Asked before the first package: nothing was sent, nothing changed.
  Start(PortType::Usb);
  recorder = Recorder{};
  // The first question already returns true, so the transfer stops before package 0 and counts as
  // not started.
  recorder.stopAt = 0;
  const TransferResult none = Run(Direction::Write);
  EXPECT_EQ(none.status, TransferStatus::Interrupted);
  EXPECT_FALSE(none.Started());
  EXPECT_EQ(SentAttempts(PortType::Usb, 0), 0);
}

TEST_F(TransferTest, Ps2WithoutTheNtFamilySendsNothingAndStopsAtPackageZero) {
  struct Case {
    int platformId;
    Ms took;  // five attempts of the 95 family wait 200 ms each; others fail at once
  };
  // took is measured again by each Run, so both directions are checked against the same expected
  // time.
  for (const Case c : {Case{kPlatformWin95Family, Ms(1000)}, Case{3, Ms(0)}}) {
    SCOPED_TRACE(c.platformId);
    // The platform is set before Start so that ChoosePs2 already sees it.
    platform.platformIdentifier = c.platformId;
    recorder = Recorder{};
    Start(PortType::Ps2);
    EXPECT_EQ(ps2Opened, KBDriverOpenResult::NoDeviceOpened);
    for (Direction direction : {Direction::Read, Direction::Write}) {
      const TransferResult result = Run(direction);
      EXPECT_EQ(result.status, TransferStatus::PackageFailed);
      EXPECT_EQ(result.failedPackage, 0);
      EXPECT_EQ(took, c.took);
    }
    // Neither platform sends any request to the driver, whichever direction is run.
    EXPECT_EQ(driver->Requests(), 0);
    // Each direction fails at package 0 and adds one message, read first, then write.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Data Read Error, Count=0", "Data Written Error, Count=0"}));
  }
}

// These values agree with (n + 1) × 100 / 64 in integer division: 31 gives 3200 / 64 = 50, and 62
// gives 6300 / 64 = 98.
TEST(ProgressPercentTest, OnePercentAfterTheFirstPackage) {
  EXPECT_EQ(ProgressPercent(0), 1);
  EXPECT_EQ(ProgressPercent(31), 50);
  EXPECT_EQ(ProgressPercent(62), 98);
  // Only the last of the 64 packages reaches 100.
  EXPECT_EQ(ProgressPercent(63), 100);
}

}  // namespace
}  // namespace zarvo
