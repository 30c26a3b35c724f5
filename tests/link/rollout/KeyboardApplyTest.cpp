// One keyboard brought to a template (read, compare, keep, write, read back) against the simulated keyboard on
// both links, in virtual time: what is written, what is kept, and how long it takes.
#include "rollout/KeyboardApply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "KeyboardSimulator.h"
#include "SimulatedHidSystem.h"
#include "SimulatedPortDriver.h"
#include "doubles/FixedPlatform.h"
#include "doubles/VirtualClock.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {
namespace {

using Ms = std::chrono::milliseconds;

// Byte i is (i·step + 3) mod 256; with step 11, byte 1 is 14. Different steps give images that
// differ in many packages.
KeyboardImage Filled(int step) {
  KeyboardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>((i * step + 3) & 0xFF);
  return image;
}

const KeyboardImage kTemplate = Filled(11);

// Flips bit 0 of the final byte, so only the last package differs.
KeyboardImage LastByteChanged() {
  KeyboardImage image = kTemplate;
  image.back() ^= 0x01;
  return image;
}

// The template with one byte changed in each of the given packages.
KeyboardImage TemplateChangedIn(const std::vector<int>& packages) {
  // Byte 17 of package n is at offset 32n + 17, so packages 0, 40 and 63 change at offsets 17,
  // 1297 and 2033.
  KeyboardImage image = kTemplate;
  for (const int n : packages) image[static_cast<std::size_t>(n * 32 + 17)] ^= 0x40;
  return image;
}

// The times in kLinks are 64 packages at the keyboard's pauses: 64 × 200 = 12800 ms, 64 × 250 =
// 16000 ms and 64 × 100 = 6400 ms.
struct LinkTimes {
  PortType port;
  Ms read;   // one whole read at the keyboard's pauses, nothing repeated
  Ms write;  // one whole write
};

// The keyboard's own figures: 200 ms per read package on USB, 250 ms per written one; 100 ms either way on PS/2.
const LinkTimes kLinks[] = {{PortType::Usb, Ms(12800), Ms(16000)}, {PortType::Ps2, Ms(6400), Ms(6400)}};

// Owns one simulated keyboard and the link to it. The clock and platform are declared before the
// link that refers to them, and the link is declared last, so it is destroyed before the driver,
// HID system and simulator it uses.
struct Keyboard {
  explicit Keyboard(PortType port, SimulatorFaults faults = {}) {
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    simulator = std::make_unique<KeyboardSimulator>(clock, identity, faults);
    hid = std::make_unique<SimulatedHidSystem>(*simulator);
    driver = std::make_unique<SimulatedPortDriver>(*simulator);
    link = std::make_unique<KeyboardLink>(LinkServices{clock, *hid, *driver, platform});
    // PS/2 counts as chosen only when the driver open result is Opened.
    chosen = port == PortType::Usb ? link->ChooseUsb(0) : link->ChoosePs2() == KBDriverOpenResult::Opened;
  }
  // Sums write attempts over every package, so any attempt at all shows a write reached the
  // keyboard.
  int WriteAttempts() const {
    int attempts = 0;
    for (int n = 0; n < kPackageCount; ++n) attempts += simulator->WriteAttempts(n);
    return attempts;
  }

  VirtualClock clock;
  FixedPlatform platform;
  std::unique_ptr<KeyboardSimulator> simulator;
  std::unique_ptr<SimulatedHidSystem> hid;
  std::unique_ptr<SimulatedPortDriver> driver;
  std::unique_ptr<KeyboardLink> link;
  bool chosen = false;
};

// Each fault helper sets one field and leaves the other faults at their defaults.
SimulatorFaults FailPackage(int n) {
  SimulatorFaults faults;
  faults.failPackage = n;
  return faults;
}

SimulatorFaults NoAcknowledgement(int n) {
  SimulatorFaults faults;
  faults.noAckPackage = n;
  return faults;
}

SimulatorFaults UnplugAfter(int n) {
  SimulatorFaults faults;
  faults.unplugAfter = n;
  return faults;
}

// Fields after the plan inputs are expectations; usbOnly comes last with a default so most cases
// can omit it.
struct ApplyCase {
  const char* what;
  KeyboardImage held;
  SimulatorFaults faults;
  bool checkOnly;
  std::optional<std::string> keepAnswer;  // what keeping the previous image answers
  int damagedAfterWrite;                  // a byte of the keyboard's memory that changes once the write is done
  ApplyOutcome outcome;
  std::string message;
  int differingPackages;
  std::vector<ApplyStage> stages;
  bool kept;                   // keepPrevious was asked, with what the keyboard held
  bool written;                // any package write reached the keyboard
  bool keyboardHoldsTemplate;  // at the end
  bool usbOnly = false;        // a fault only the USB link has
};

TEST(KeyboardApplyTest, OnlyADifferingKeyboardIsKeptWrittenAndReadBack) {
  using enum ApplyStage;
  const KeyboardImage differs = TemplateChangedIn({0, 40, 63});
  // Unplugging after 20 packages fails at Count=21. A missing acknowledgement is a USB-only fault,
  // so that case is skipped on PS/2.
  const ApplyCase cases[] = {
      {"holds the template", kTemplate, {}, false, std::nullopt, -1, ApplyOutcome::Unchanged, "", 0, {Read}, false,
       false, true},
      {"holds the template, check only", kTemplate, {}, true, std::nullopt, -1, ApplyOutcome::Unchanged, "", 0,
       {Read}, false, false, true},
      {"differs in three packages", differs, {}, false, std::nullopt, -1, ApplyOutcome::Written, "", 3,
       {Read, Write, Verify}, true, true, true},
      {"differs only in the image's last byte", LastByteChanged(), {}, false, std::nullopt, -1,
       ApplyOutcome::Written, "", 1, {Read, Write, Verify}, true, true, true},
      {"differs, check only", differs, {}, true, std::nullopt, -1, ApplyOutcome::Differs, "", 3, {Read}, false, false,
       false},
      {"what it held cannot be kept", differs, {}, false, std::string("disk full"), -1, ApplyOutcome::NotKept,
       "disk full", 3, {Read}, true, false, false},
      {"the first read fails", differs, FailPackage(3), false, std::nullopt, -1, ApplyOutcome::ReadFailed,
       "Data Read Error, Count=3", 0, {Read}, false, false, false},
      {"unplugged during the first read", differs, UnplugAfter(20), false, std::nullopt, -1,
       ApplyOutcome::ReadFailed, "Data Read Error, Count=21", 0, {Read}, false, false, false},
      {"the write is not acknowledged at package 30", differs, NoAcknowledgement(30), false, std::nullopt, -1,
       ApplyOutcome::WriteFailed, "Data Written Error, Count=30", 3, {Read, Write}, true, true, false, true},
      {"the read-back differs in package 9", differs, {}, false, std::nullopt, 9 * 32 + 5,
       ApplyOutcome::VerifyFailed, "Verify Error, Count=9", 3, {Read, Write, Verify}, true, true, false},
  };
  for (const LinkTimes& times : kLinks) {
    for (const ApplyCase& c : cases) {
      if (c.usbOnly && times.port != PortType::Usb) continue;
      SCOPED_TRACE(std::string(times.port == PortType::Usb ? "USB: " : "PS/2: ") + c.what);
      Keyboard keyboard(times.port, c.faults);
      ASSERT_TRUE(keyboard.chosen);
      // The keyboard starts with the case's image, so what the first read returns is known.
      keyboard.simulator->Memory() = c.held;
      if (c.damagedAfterWrite >= 0) {
        // Flips bit 0 of one byte after the write completes, so the read-back sees it: 9·32 + 5
        // lies in package 9, reported as "Verify Error, Count=9".
        keyboard.simulator->OnWriteCompleted([&keyboard, at = c.damagedAfterWrite](const KeyboardImage&) {
          keyboard.simulator->Memory()[static_cast<std::size_t>(at)] ^= 0x01;
        });
      }
      std::vector<KeyboardImage> keptImages;
      ApplyPlan plan;
      plan.checkOnly = c.checkOnly;
      // Records each image handed over. Returning nullopt lets the apply go on; a string stops it
      // with NotKept and that string as the message.
      plan.keepPrevious = [&](const KeyboardImage& previous) {
        keptImages.push_back(previous);
        return c.keepAnswer;
      };
      std::vector<ApplyStage> stages;
      int packages = 0;
      // Stages are collected in order, and each per-package report counts one package.
      const ApplyProgress progress{[&stages](ApplyStage stage) { stages.push_back(stage); },
                                   [&packages](int) { ++packages; }, nullptr};

      const Ms before = keyboard.clock.Now();
      const ApplyResult result = ApplyTemplate(*keyboard.link, kTemplate, plan, progress);
      const Ms took = keyboard.clock.Now() - before;

      EXPECT_EQ(result.outcome, c.outcome);
      EXPECT_EQ(result.message, c.message);
      EXPECT_EQ(result.differingPackages, c.differingPackages);
      // What the first read got, for saying what differs without another read; nothing after a failed read.
      if (c.outcome == ApplyOutcome::ReadFailed) {
        EXPECT_EQ(result.held, std::nullopt);
      } else {
        EXPECT_EQ(result.held, std::optional<KeyboardImage>(c.held));
      }
      EXPECT_EQ(result.Succeeded(), c.outcome == ApplyOutcome::Unchanged || c.outcome == ApplyOutcome::Written);
      EXPECT_EQ(stages, c.stages);
      ASSERT_EQ(keptImages.size(), c.kept ? 1u : 0u);
      if (c.kept) {
        EXPECT_EQ(keptImages[0], c.held);
      }
      EXPECT_EQ(keyboard.WriteAttempts() > 0, c.written);
      EXPECT_EQ(keyboard.simulator->Memory() == kTemplate, c.keyboardHoldsTemplate);
      // Unchanged, Differs and NotKept cost exactly one read: 12800 ms on USB, 6400 ms on PS/2.
      if (!c.written && c.outcome != ApplyOutcome::ReadFailed) {
        // Nothing but one read: the cost of a keyboard that is up to date.
        EXPECT_EQ(took, times.read);
        EXPECT_EQ(packages, kPackageCount);
      }
      // A written keyboard costs read, write and read-back in full, 41600 ms on USB, and 3 ×
      // kPackageCount package reports. The write sends every package, not just the three that
      // differ.
      if (c.outcome == ApplyOutcome::Written) {
        EXPECT_EQ(took, times.read + times.write + times.read);
        EXPECT_EQ(packages, 3 * kPackageCount);
      }
    }
  }
}

TEST(KeyboardApplyTest, AKeyboardLeftHalfWrittenIsFinishedByTheNextRunAndTheRunAfterThatWritesNothing) {
  const KeyboardImage previous = Filled(5);
  KeyboardImage halfWritten = previous;
  // The first 30 packages already hold the template and the rest still hold the previous image.
  std::copy(kTemplate.begin(), kTemplate.begin() + 30 * 32, halfWritten.begin());
  for (const LinkTimes& times : kLinks) {
    SCOPED_TRACE(times.port == PortType::Usb ? "USB" : "PS/2");
    Keyboard keyboard(times.port);
    ASSERT_TRUE(keyboard.chosen);
    keyboard.simulator->Memory() = halfWritten;

    const ApplyResult second = ApplyTemplate(*keyboard.link, kTemplate, {}, {});
    EXPECT_EQ(second.outcome, ApplyOutcome::Written);
    // Only the 34 packages from 30 on still differ.
    EXPECT_EQ(second.differingPackages, 34);
    EXPECT_EQ(keyboard.simulator->Memory(), kTemplate);

    const Ms before = keyboard.clock.Now();
    const ApplyResult third = ApplyTemplate(*keyboard.link, kTemplate, {}, {});
    EXPECT_EQ(third.outcome, ApplyOutcome::Unchanged);
    EXPECT_EQ(keyboard.clock.Now() - before, times.read);
    // The third run only reads, so the keyboard still counts the one write from the second run.
    EXPECT_EQ(keyboard.simulator->CompletedWrites(), 1);
  }
}

}  // namespace
}  // namespace zarvo
