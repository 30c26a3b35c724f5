/*
 * Runs the stages in order: an optional backup read handed to saveBackup, the write of the
 * template through an assembler, and an optional read-back compared package by package. Every
 * stage's transfer reports into one shared message string, so a failure's result carries the last
 * text the link gave. A keyboard is written only after its backup, when asked for, has been kept.
 */
#include "rollout/KeyboardRollout.h"

#include <algorithm>
#include <cstdio>

#include "KeyboardModels.h"
#include "protocol/TransferProtocol.h"

namespace zarvo {
namespace {


// The link's messages of one transfer, the last one kept: that is the one that says why it stopped.
TransferCallbacks Callbacks(const RolloutProgress& progress, std::string& lastMessage) {
  TransferCallbacks callbacks;
  callbacks.packageDone = progress.packageDone;
  callbacks.message = [&lastMessage](std::string_view text) { lastMessage = std::string(text); };
  callbacks.stopRequested = progress.stopRequested;
  return callbacks;
}

void Announce(const RolloutProgress& progress, RolloutStage stage) {
  if (progress.stageStarted) progress.stageStarted(stage);
}

}  // namespace

std::string VerifyErrorMessage(int packageNo) {
  char text[48];
  // Package 12 gives "Verify Error, Count=12"; 48 characters hold the text with any int.
  std::snprintf(text, sizeof text, "Verify Error, Count=%d", packageNo);
  return text;
}

RolloutResult RollOutKeyboard(KeyboardLink& link, const KeyboardImage& image, const RolloutPlan& plan,
                              const RolloutProgress& progress) {
  std::string message;
  if (plan.backup) {
    Announce(progress, RolloutStage::Backup);
    KeyboardImage previous{};
    const TransferResult read = link.Read(previous, kBlankImageModel, Callbacks(progress, message));
    if (!read.Completed()) {
      RolloutResult result{RolloutOutcome::BackupFailed, message};
      result.interrupted = read.status == TransferStatus::Interrupted;
      return result;
    }
    // A backup asked for with nowhere to keep it stops before writing, even though the read
    // succeeded.
    if (!plan.saveBackup) return {RolloutOutcome::BackupFailed, "nowhere to keep the backup"};
    if (std::optional<std::string> error = plan.saveBackup(previous)) {
      return {RolloutOutcome::BackupFailed, std::move(*error)};
    }
  }

  Announce(progress, RolloutStage::Write);
  // Replaces the whole transfer image with the template and always reports it ready.
  const ImageAssembler assemble = [&image](KeyboardImage& transferImage) {
    transferImage = image;
    return true;
  };
  const TransferResult write = link.Write(assemble, Callbacks(progress, message));
  RolloutResult result;
  result.writeStarted = write.Started();
  result.writeCompleted = write.Completed();
  if (!write.Completed()) {
    result.outcome = RolloutOutcome::WriteFailed;
    result.message = message;
    result.interrupted = write.status == TransferStatus::Interrupted;
    // A failing package n means packages 0 to n-1 went in, n of them; a negative failedPackage
    // counts as none.
    result.packagesWritten = write.status == TransferStatus::Completed ? kPackageCount : std::max(write.failedPackage, 0);
    return result;
  }
  result.packagesWritten = kPackageCount;
  if (!plan.verify) {
    result.outcome = RolloutOutcome::Written;
    return result;
  }

  Announce(progress, RolloutStage::Verify);
  KeyboardImage readBack{};
  // Reads into a fresh blank image, never into the template itself.
  const TransferResult verify = link.Read(readBack, kBlankImageModel, Callbacks(progress, message));
  if (!verify.Completed()) {
    result.outcome = RolloutOutcome::VerifyFailed;
    result.message = message;
    result.interrupted = verify.status == TransferStatus::Interrupted;
    return result;
  }
  // Stops at the first differing package: if packages 7 and 20 differ, the message is "Verify
  // Error, Count=7".
  for (int n = 0; n < kPackageCount; ++n) {
    if (PackageOf(readBack, n) != PackageOf(image, n)) {
      result.outcome = RolloutOutcome::VerifyFailed;
      result.message = VerifyErrorMessage(n);
      return result;
    }
  }
  result.outcome = RolloutOutcome::Verified;
  return result;
}

}  // namespace zarvo
