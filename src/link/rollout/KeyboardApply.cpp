/*
 * Reads the keyboard into a blank image and counts the packages that differ from the template,
 * stopping there when none differ or only a check was asked. A differing keyboard is offered to
 * keepPrevious, then written and read back through RollOutKeyboard with no backup stage. The
 * roll-out's stages and outcomes are renamed for this caller. Package progress and stop requests
 * pass straight through to every transfer.
 */
#include "rollout/KeyboardApply.h"

#include "KeyboardModels.h"
#include "protocol/TransferProtocol.h"
#include "rollout/KeyboardRollout.h"

namespace zarvo {
namespace {


int DifferingPackages(const KeyboardImage& held, const KeyboardImage& image) {
  int differing = 0;
  for (int n = 0; n < kPackageCount; ++n) {
    // Counts whole packages, so one differing byte and thirty-two count the same.
    if (PackageOf(held, n) != PackageOf(image, n)) ++differing;
  }
  return differing;
}

ApplyOutcome OutcomeOf(RolloutOutcome outcome) {
  switch (outcome) {
    case RolloutOutcome::Written:
    case RolloutOutcome::Verified:
      return ApplyOutcome::Written;
    // BackupFailed means the previous image was not kept, the same meaning as a keepPrevious
    // refusal.
    case RolloutOutcome::BackupFailed:
      return ApplyOutcome::NotKept;
    case RolloutOutcome::WriteFailed:
      return ApplyOutcome::WriteFailed;
    case RolloutOutcome::VerifyFailed:
      return ApplyOutcome::VerifyFailed;
  }
  // Reached only by a value outside the listed outcomes.
  return ApplyOutcome::WriteFailed;
}

}  // namespace

ApplyResult ApplyTemplate(KeyboardLink& link, const KeyboardImage& image, const ApplyPlan& plan,
                          const ApplyProgress& progress) {
  if (progress.stageStarted) progress.stageStarted(ApplyStage::Read);
  std::string message;
  TransferCallbacks readCallbacks;
  readCallbacks.packageDone = progress.packageDone;
  readCallbacks.message = [&message](std::string_view text) { message = std::string(text); };
  readCallbacks.stopRequested = progress.stopRequested;
  // A failed read leaves a blank image here, which must never pass for what the keyboard holds.
  KeyboardImage held{};
  const TransferResult read = link.Read(held, kBlankImageModel, readCallbacks);
  // The failed result has no held image, and it is marked interrupted only when the read was
  // stopped on request.
  if (!read.Completed()) {
    ApplyResult failed{ApplyOutcome::ReadFailed, message, 0, std::nullopt};
    failed.interrupted = read.status == TransferStatus::Interrupted;
    return failed;
  }

  ApplyResult result;
  result.held = held;
  result.differingPackages = DifferingPackages(held, image);
  if (result.differingPackages == 0) {
    result.outcome = ApplyOutcome::Unchanged;
    return result;
  }
  if (plan.checkOnly) {
    result.outcome = ApplyOutcome::Differs;
    return result;
  }
  if (plan.keepPrevious) {
    // Asked only for a differing keyboard in a real run, before any package is sent.
    if (std::optional<std::string> refused = plan.keepPrevious(held)) {
      result.outcome = ApplyOutcome::NotKept;
      result.message = std::move(*refused);
      return result;
    }
  }

  // The write and its read-back are those of a roll-out without a backup: the first read has kept what was there.
  RolloutPlan writeAndVerify;
  writeAndVerify.verify = true;
  RolloutProgress rolloutProgress;
  rolloutProgress.packageDone = progress.packageDone;
  rolloutProgress.stopRequested = progress.stopRequested;
  if (progress.stageStarted) {
    // The lambda holds progress by reference, which outlives the roll-out call; every stage but
    // Verify reports as Write.
    rolloutProgress.stageStarted = [&progress](RolloutStage stage) {
      progress.stageStarted(stage == RolloutStage::Verify ? ApplyStage::Verify : ApplyStage::Write);
    };
  }
  const RolloutResult written = RollOutKeyboard(link, image, writeAndVerify, rolloutProgress);
  result.outcome = OutcomeOf(written.outcome);
  result.message = written.message;
  result.writeStarted = written.writeStarted;
  result.writeCompleted = written.writeCompleted;
  result.interrupted = written.interrupted;
  // Copied so that a partial write tells how many template packages went in before it stopped.
  result.packagesWritten = written.packagesWritten;
  return result;
}

}  // namespace zarvo
