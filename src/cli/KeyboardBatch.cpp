#include "KeyboardBatch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "BatchProgress.h"
#include "CliCommands.h"
#include "Console.h"
#include "protocol/LinkMessages.h"
#include "rollout/DevicePathClaims.h"
#include "rollout/KeyboardRollout.h"
#include "rollout/UsbKeyboardList.h"

namespace zarvo::cli {
namespace {

std::string_view StageName(RolloutStage stage) {
  switch (stage) {
    case RolloutStage::Backup:
      return "backup";
    case RolloutStage::Write:
      return "write";
    case RolloutStage::Verify:
      return "verify";
  }
  return "";
}

struct KeyboardReport {
  std::string result;
  std::string message;
  bool ok = false;
};

// Where the backup went is said on every row that has one, and most of all on a failed write or verify: that is
// when the keyboard needs it. `backupName`: the file in the backup folder, empty without one.
KeyboardReport Describe(const RolloutResult& result, const BatchOptions& options, const BatchKeyboard& keyboard,
                        const std::string& backupName) {
  std::string kept;
  if (options.backups && !backupName.empty()) {
    kept = "backup in " + options.backups->PathOf(backupName);
    if (!keyboard.backup.namedAfterPathBecause.empty()) {
      kept += " (named after its path: " + keyboard.backup.namedAfterPathBecause + ")";
    }
  }
  const auto withBackup = [&kept](std::string message) { return kept.empty() ? message : message + "; " + kept; };
  if (result.interrupted && result.outcome != RolloutOutcome::BackupFailed) {
    return {"failed", withBackup(InterruptedMessage(result.writeStarted, result.writeCompleted, result.packagesWritten)),
            false};
  }
  switch (result.outcome) {
    case RolloutOutcome::Verified:
      return {"verified", kept, true};
    case RolloutOutcome::Written:
      return {"written", kept, true};
    case RolloutOutcome::BackupFailed:
      if (result.interrupted) return {"failed", "not written: " + InterruptedMessage(false, false, 0), false};
      return {"failed", "not written, no backup: " + result.message, false};
    case RolloutOutcome::WriteFailed:
      return {"failed", withBackup(result.message), false};
    case RolloutOutcome::VerifyFailed:
      return {"failed", withBackup("written, not verified: " + result.message), false};
  }
  return {"failed", result.message, false};
}

KeyboardReport RunOne(const BatchKeyboard& keyboard, std::size_t row, const KeyboardImage& image,
                      const BatchOptions& options, LinkServices services, BatchProgress& progress) {
  const std::optional<DevicePathClaim> claim = DevicePathClaims::Process().Claim(keyboard.devicePath);
  const std::string busy = "not written: " + std::string(kKeyboardBusyMessage);
  if (!claim) return {"failed", busy, false};
  const std::string& planned = keyboard.backup.fileName;
  const bool knownBySerial = !keyboard.serialNumber.empty();
  // A write of this keyboard that never ended left it holding a mix: its backup is the one that write made.
  UnfinishedWrite unfinished;
  if (options.backups) {
    unfinished = UnfinishedWriteBackup(*options.backups, planned, keyboard.serialNumber);
    // A keyboard without a serial number is known by what it holds, so only once it has been read: a marker under
    // its planned name may be another keyboard's.
    const bool markedHere = !knownBySerial && options.backups->Has(WriteMarkerName(planned));
    if (!unfinished.backup && !markedHere) {
      if (std::optional<std::string> inTheWay = BackupInTheWay(*options.backups, planned)) {
        return Describe({RolloutOutcome::BackupFailed, *inTheWay}, options, keyboard, {});
      }
    }
  }
  std::optional<std::string>& earlier = unfinished.backup;
  const auto withNotes = [&unfinished](KeyboardReport report) {
    if (!unfinished.notTaken.empty()) {
      report.message += (report.message.empty() ? "" : "; ") + unfinished.notTaken;
    }
    return report;
  };
  KeyboardLink link(services);
  std::string message;
  if (!keyboard.choose(link, message)) return {"failed", message, false};
  // Held from the backup to the read-back, against transfers of other programs too.
  if (!link.HoldKeyboard()) return {"failed", "not written: " + link.HoldRefusal(), false};
  RolloutPlan plan;
  plan.verify = options.verify;
  plan.backup = options.backups != nullptr && !earlier;
  bool marked = false;
  plan.saveBackup = [&](const KeyboardImage& previous) -> std::optional<std::string> {
    if (!knownBySerial) {
      UnfinishedWrite claimed = ClaimUnfinishedWriteByImage(*options.backups, planned, previous, image);
      if (!claimed.notTaken.empty()) {
        unfinished.notTaken += (unfinished.notTaken.empty() ? "" : "; ") + claimed.notTaken;
      }
      if (!claimed.refused.empty()) return claimed.refused;
      if (claimed.backup) {
        earlier = claimed.backup;
        return std::nullopt;
      }
    }
    if (std::optional<std::string> error = SaveCheckedBackup(*options.backups, planned, previous)) return error;
    marked = true;
    return MarkWriteStarting(*options.backups, planned, planned, keyboard.serialNumber, image);
  };
  RolloutStage current = RolloutStage::Write;
  RolloutProgress callbacks;
  callbacks.stageStarted = [&](RolloutStage stage) {
    current = stage;
    progress.Stage(row, StageName(stage));
  };
  callbacks.packageDone = [&](int packageNo) { progress.Package(row, StageName(current), packageNo); };
  callbacks.stopRequested = StopRequested;
  const RolloutResult result = RollOutKeyboard(link, image, plan, callbacks);
  // The marker goes once the keyboard holds the whole template, or when this run marked it and wrote nothing.
  if (options.backups && (result.Succeeded() || (marked && !earlier && !result.writeStarted))) {
    MarkWriteFinished(*options.backups, planned);
  }
  return withNotes(Describe(result, options, keyboard, earlier ? *earlier : planned));
}

void PrintTable(const std::vector<BatchKeyboard>& keyboards, const std::vector<KeyboardReport>& reports) {
  std::vector<BatchTableRow> rows;
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    rows.push_back({keyboards[i].name, reports[i].result, reports[i].message});
  }
  PrintBatchTable(rows, 10);
}

}  // namespace

// One row per keyboard, whatever the list held, and every backup name decided before the first transfer.
std::vector<BatchKeyboard> UsbBatchKeyboards(const std::vector<UsbKeyboardInfo>& found, int windowsVersion) {
  std::vector<UsbKeyboardInfo> unique;
  for (const UsbKeyboardInfo& keyboard : found) {
    if (std::none_of(unique.begin(), unique.end(),
                     [&keyboard](const UsbKeyboardInfo& kept) { return kept.path == keyboard.path; })) {
      unique.push_back(keyboard);
    }
  }
  std::vector<BackupSource> sources;
  for (const UsbKeyboardInfo& keyboard : unique) sources.push_back({keyboard.serialNumber, keyboard.path});
  const std::vector<BackupName> names = PlanBackupNames(sources);
  std::vector<BatchKeyboard> keyboards;
  for (std::size_t i = 0; i < unique.size(); ++i) {
    BatchKeyboard entry;
    entry.name = unique[i].path;
    entry.devicePath = unique[i].path;
    entry.backup = names[i];
    entry.serialNumber = unique[i].serialNumber;
    entry.choose = [keyboard = unique[i], windowsVersion](KeyboardLink& link, std::string& message) {
      // Listed so that it counts: a keyboard this user may not open is a keyboard not written.
      if (!keyboard.openable) {
        message = "not written: " + CannotOpenMessage(keyboard);
        return false;
      }
      if (link.ChooseUsbDevice(windowsVersion, keyboard.path)) return true;
      message = std::string(kNoUsbKeyboardMessage);
      return false;
    };
    keyboards.push_back(std::move(entry));
  }
  return keyboards;
}

int RunKeyboardBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                     const BatchOptions& options, LinkServices services) {
  std::vector<std::string> names;
  for (const BatchKeyboard& keyboard : keyboards) names.push_back(keyboard.name);
  BatchProgress progress(names, StandardErrorIsTerminal());
  std::vector<KeyboardReport> reports(keyboards.size());
  std::vector<std::thread> workers;
  workers.reserve(keyboards.size());
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    workers.emplace_back([&, i] {
      reports[i] = RunOne(keyboards[i], i, image, options, services, progress);
      progress.Done(i, reports[i].result);
    });
  }
  for (std::thread& worker : workers) worker.join();
  PrintTable(keyboards, reports);
  if (StopRequested()) return kExitStopped;
  const bool allOk = std::all_of(reports.begin(), reports.end(), [](const KeyboardReport& r) { return r.ok; });
  return allOk ? kExitOk : kExitFailure;
}

}  // namespace zarvo::cli
