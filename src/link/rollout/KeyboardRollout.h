#pragma once
// One keyboard of a roll-out: keep what it held, write the template, prove it holds the template. The command line
// runs one of these per keyboard, each on its own thread with its own link; the template bytes are shared and
// only read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "KeyboardImage.h"
#include "protocol/KeyboardLink.h"

namespace zarvo {

enum class RolloutStage { Backup, Write, Verify };

struct RolloutPlan {
  // Reads the keyboard first and hands its image to `saveBackup`, which answers an error text or nullopt when the
  // image is safely stored. A keyboard whose image was not kept is not written.
  bool backup = false;
  std::function<std::optional<std::string>(const KeyboardImage& previous)> saveBackup;
  // Reads the keyboard back after the write and compares it with the template.
  bool verify = false;
};

struct RolloutProgress {
  std::function<void(RolloutStage stage)> stageStarted;
  std::function<void(int packageNo)> packageDone;
  // Asked before each package of every transfer (TransferCallbacks::stopRequested).
  std::function<bool()> stopRequested;
};

enum class RolloutOutcome {
  Written,       // written; not read back
  Verified,      // written and read back equal
  BackupFailed,  // not written
  WriteFailed,
  VerifyFailed,  // written, but the read-back failed or differed
};

struct RolloutResult {
  RolloutOutcome outcome = RolloutOutcome::WriteFailed;
  // The system's message of the failure ("Data Written Error, Count=5"), or why the backup or the comparison
  // failed; empty on success.
  std::string message;
  // Packages of the template were sent, so the keyboard no longer holds what it held.
  bool writeStarted = false;
  // The whole template went into the keyboard (it may still fail its read-back).
  bool writeCompleted = false;
  // Stopped when asked; with `writeStarted` and not `writeCompleted`, after `packagesWritten` packages.
  bool interrupted = false;
  int packagesWritten = 0;
  bool Succeeded() const { return outcome == RolloutOutcome::Written || outcome == RolloutOutcome::Verified; }
};

// `link` has its port chosen already. The image is written as it is; checking it is the caller's business.
RolloutResult RollOutKeyboard(KeyboardLink& link, const KeyboardImage& image, const RolloutPlan& plan,
                              const RolloutProgress& progress);

// "Verify Error, Count=%d": the first package whose read-back differs from what was written.
std::string VerifyErrorMessage(int packageNo);

}  // namespace zarvo
