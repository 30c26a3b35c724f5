/*
 * Rolls a keyboard image onto a keyboard over a KeyboardLink in up to three stages. An optional
 * backup read goes to plan.saveBackup, then the write, then an optional read-back compared package
 * by package. Each stage is announced before it starts. The first failing stage ends the rollout
 * with its outcome and the link's last message, kept in the `message` string that all stages share
 * through Callbacks.
 */
#include "KeyboardRollout.h"

#include <cstdio>

#include "TransferProtocol.h"

namespace zarvo {
namespace {

constexpr std::int32_t kBlankImageModel = 2013;

// The link's messages of one transfer, the last one kept: that is the one that says why it stopped.
TransferCallbacks Callbacks(const RolloutProgress& progress, std::string& lastMessage) {
  TransferCallbacks callbacks;
  callbacks.packageDone = progress.packageDone;
  // Captured by reference, so the callbacks must not outlive the caller's string. Each message
  // replaces the one before.
  callbacks.message = [&lastMessage](std::string_view text) { lastMessage = std::string(text); };
  return callbacks;
}

void Announce(const RolloutProgress& progress, RolloutStage stage) {
  if (progress.stageStarted) progress.stageStarted(stage);
}

}  // namespace

std::string VerifyErrorMessage(int packageNo) {
  char text[48];
  std::snprintf(text, sizeof text, "Verify Error, Count=%d", packageNo);
  return text;
}

RolloutResult RollOutKeyboard(KeyboardLink& link, const KeyboardImage& image, const RolloutPlan& plan,
                              const RolloutProgress& progress) {
  std::string message;
  if (plan.backup) {
    Announce(progress, RolloutStage::Backup);
    KeyboardImage previous{};
    if (!link.Read(previous, kBlankImageModel, Callbacks(progress, message)).Completed()) {
      return {RolloutOutcome::BackupFailed, message};
    }
    // Checked after the read but before any write, so a missing saver leaves the keyboard as it
    // was.
    if (!plan.saveBackup) return {RolloutOutcome::BackupFailed, "nowhere to keep the backup"};
    if (std::optional<std::string> error = plan.saveBackup(previous)) {
      return {RolloutOutcome::BackupFailed, std::move(*error)};
    }
  }

  Announce(progress, RolloutStage::Write);
  const ImageAssembler assemble = [&image](KeyboardImage& transferImage) {
    transferImage = image;
    return true;
  };
  if (!link.Write(assemble, Callbacks(progress, message)).Completed()) return {RolloutOutcome::WriteFailed, message};
  if (!plan.verify) return {RolloutOutcome::Written, {}};

  Announce(progress, RolloutStage::Verify);
  KeyboardImage readBack{};
  if (!link.Read(readBack, kBlankImageModel, Callbacks(progress, message)).Completed()) {
    return {RolloutOutcome::VerifyFailed, message};
  }
  for (int n = 0; n < kPackageCount; ++n) {
    // The first differing package decides the message: package 3 gives "Verify Error, Count=3".
    if (PackageOf(readBack, n) != PackageOf(image, n)) return {RolloutOutcome::VerifyFailed, VerifyErrorMessage(n)};
  }
  return {RolloutOutcome::Verified, {}};
}

}  // namespace zarvo
