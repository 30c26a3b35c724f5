// One keyboard of a roll-out (backup, write, verify) against the simulated keyboard, in virtual time.
#include "rollout/KeyboardRollout.h"

#include <gtest/gtest.h>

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

// Byte i is (i·step + 3) mod 256, so steps 5 and 11 give a starting image that differs from the
// template.
KeyboardImage Filled(int step) {
  KeyboardImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>((i * step + 3) & 0xFF);
  return image;
}

const KeyboardImage kPrevious = Filled(5);
const KeyboardImage kTemplate = Filled(11);

// Fields after the plan inputs are the expected outcome, message, stage order and final memory.
struct RolloutCase {
  const char* what;
  SimulatorFaults faults;
  bool backup;
  bool verify;
  std::optional<std::string> saveError;  // what keeping the backup answers
  int damagedAfterWrite;                 // a byte of the keyboard's memory that changes once the write is done
  RolloutOutcome outcome;
  std::string message;
  std::vector<RolloutStage> stages;
  bool keyboardHoldsTemplate;
};

// Each fault helper sets a single fault and leaves the rest at their defaults.
SimulatorFaults FailPackage(int n) {
  SimulatorFaults faults;
  faults.failPackage = n;
  return faults;
}

SimulatorFaults BadCheck(int n) {
  SimulatorFaults faults;
  faults.badCheckPackage = n;
  return faults;
}

TEST(KeyboardRolloutTest, BackupWriteAndVerifyStopWhereTheKeyboardFails) {
  using enum RolloutStage;
  // A bad check byte on the read-back fails verify with a read error even though the keyboard does
  // hold the template. Byte 100, damaged after the write, goes unreported without verify.
  const RolloutCase cases[] = {
      {"write only", {}, false, false, std::nullopt, -1, RolloutOutcome::Written, "", {Write}, true},
      {"backup, write, verify", {}, true, true, std::nullopt, -1, RolloutOutcome::Verified, "",
       {Backup, Write, Verify}, true},
      {"backup read fails", FailPackage(3), true, true, std::nullopt, -1, RolloutOutcome::BackupFailed,
       "Data Read Error, Count=3", {Backup}, false},
      {"backup cannot be kept", {}, true, false, std::string("disk full"), -1, RolloutOutcome::BackupFailed,
       "disk full", {Backup}, false},
      {"write fails", FailPackage(5), false, true, std::nullopt, -1, RolloutOutcome::WriteFailed,
       "Data Written Error, Count=5", {Write}, false},
      {"read-back fails", BadCheck(7), false, true, std::nullopt, -1, RolloutOutcome::VerifyFailed,
       "Data Read Error, Count=7", {Write, Verify}, true},
      {"read-back differs in the last byte of package 9", {}, false, true, std::nullopt, 9 * 32 + 31,
       RolloutOutcome::VerifyFailed, "Verify Error, Count=9", {Write, Verify}, false},
      {"a difference goes unseen without verify", {}, false, false, std::nullopt, 100, RolloutOutcome::Written, "",
       {Write}, false},
  };
  for (const RolloutCase& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualClock clock;
    FixedPlatform platform;
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    KeyboardSimulator keyboard(clock, identity, c.faults);
    // Starting from kPrevious lets the backup be compared with a known image.
    keyboard.Memory() = kPrevious;
    if (c.damagedAfterWrite >= 0) {
      // Flips bit 0 of one byte after the write completes; 9·32 + 31 is the last byte of package
      // 9.
      keyboard.OnWriteCompleted([&keyboard, at = c.damagedAfterWrite](const KeyboardImage&) {
        keyboard.Memory()[static_cast<std::size_t>(at)] ^= 0x01;
      });
    }
    SimulatedHidSystem hid(keyboard);
    SimulatedPortDriver driver(keyboard);
    KeyboardLink link(LinkServices{clock, hid, driver, platform});
    // Every rollout case runs over USB only.
    ASSERT_TRUE(link.ChooseUsb(0));

    std::vector<KeyboardImage> backups;
    RolloutPlan plan;
    plan.backup = c.backup;
    plan.verify = c.verify;
    // Records the image it is given. The returned error, if any, stops the rollout as BackupFailed
    // with that text.
    plan.saveBackup = [&](const KeyboardImage& previous) {
      backups.push_back(previous);
      return c.saveError;
    };
    std::vector<RolloutStage> stages;
    int packages = 0;
    RolloutProgress progress{[&stages](RolloutStage stage) { stages.push_back(stage); },
                             [&packages](int) { ++packages; }, nullptr};

    const RolloutResult result = RollOutKeyboard(link, kTemplate, plan, progress);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.message, c.message);
    // Succeeded holds exactly when no message was produced.
    EXPECT_EQ(result.Succeeded(), c.message.empty());
    EXPECT_EQ(stages, c.stages);
    EXPECT_EQ(keyboard.Memory() == kTemplate, c.keyboardHoldsTemplate);
    // A backup that went ahead was handed over once, holding what the keyboard held before the
    // write.
    if (c.backup && c.outcome != RolloutOutcome::BackupFailed) {
      ASSERT_EQ(backups.size(), 1u);
      EXPECT_EQ(backups[0], kPrevious);
    }
    if (c.outcome == RolloutOutcome::BackupFailed) {
      // Nothing of the template reached the keyboard.
      EXPECT_EQ(keyboard.WriteAttempts(0), 0);
      EXPECT_EQ(keyboard.Memory(), kPrevious);
    }
    if (c.outcome == RolloutOutcome::Verified) {
      // Backup, write and verify each report every one of the 64 packages.
      EXPECT_EQ(packages, 3 * 64);
    }
  }
}

}  // namespace
}  // namespace zarvo
