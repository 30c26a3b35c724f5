#include "ApplyBatch.h"


#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "Console.h"
#include "BatchProgress.h"
#include "rollout/DevicePathClaims.h"
#include "CliCommands.h"
#include "JsonOutput.h"
#include "rollout/KeyboardApply.h"
#include "protocol/LinkMessages.h"
#include "RolloutBackups.h"
#include "TemplateDiff.h"
#include "TemplateDiffJson.h"
#include "TemplateDiffText.h"

namespace zarvo::cli {
namespace {

constexpr int kBackupNameTries = 100;

std::string_view StageName(ApplyStage stage) {
  switch (stage) {
    case ApplyStage::Read:
      return "read";
    case ApplyStage::Write:
      return "write";
    case ApplyStage::Verify:
      return "verify";
  }
  return "";
}

struct ApplyReport {
  std::string status;  // "unchanged", "written", "differs" (--check) or "failed"
  std::string message;
  std::string backupPath;  // empty: none made for this keyboard
  double seconds = 0;
  // Packages were written: the keyboard changed, even when the write failed or was stopped part-way.
  bool changed = false;
};

// The n-th name for a keyboard's backup: its planned name, then NAME+2.tpl, NAME+3.tpl, ... ('+' is never part of
// a planned name, so these cannot be another keyboard's).
std::string BackupCandidate(const std::string& plannedName, int n) {
  if (n == 1) return plannedName;
  const std::size_t dot = plannedName.rfind('.');
  const std::string stem = dot == std::string::npos ? plannedName : plannedName.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : plannedName.substr(dot);
  return stem + "+" + std::to_string(n) + extension;
}

ApplyReport Describe(const ApplyResult& result, const std::string& keptAt, const TemplateDifferences& differences) {
  const std::string backup = keptAt.empty() ? "" : "backup in " + keptAt;
  const auto withBackup = [&backup](std::string message) {
    return backup.empty() ? message : message.empty() ? backup : message + "; " + backup;
  };
  if (result.interrupted) {
    const std::string held = InterruptedMessage(result.writeStarted, result.writeCompleted, result.packagesWritten);
    if (result.outcome == ApplyOutcome::ReadFailed) return {"failed", "not written: " + held, "", 0};
    return {"failed", withBackup(held), keptAt, 0};
  }
  switch (result.outcome) {
    case ApplyOutcome::Unchanged:
      return {"unchanged", "", "", 0};
    case ApplyOutcome::Differs:
      return {"differs", DifferenceCount(differences, Tense::Present), "", 0};
    case ApplyOutcome::Written:
      return {"written", withBackup(DifferenceCount(differences, Tense::Past)), keptAt, 0};
    case ApplyOutcome::ReadFailed:
      return {"failed", "not written: " + result.message, "", 0};
    case ApplyOutcome::NotKept:
      return {"failed", "not written, no backup: " + result.message, "", 0};
    case ApplyOutcome::WriteFailed:
      return {"failed", withBackup(result.message), keptAt, 0};
    case ApplyOutcome::VerifyFailed:
      return {"failed", withBackup("written, not verified: " + result.message), keptAt, 0};
  }
  return {"failed", result.message, "", 0};
}

// `differences`: what the keyboard held unlike the template, from its first read; left nullopt when that failed.
ApplyReport RunOne(const BatchKeyboard& keyboard, std::size_t row, const KeyboardImage& image,
                   const ApplyOptions& options, LinkServices services, BatchProgress& progress,
                   std::optional<TemplateDifferences>& differences) {
  const std::optional<DevicePathClaim> claim = DevicePathClaims::Process().Claim(keyboard.devicePath);
  const std::string busy = "not written: " + std::string(kKeyboardBusyMessage);
  if (!claim) return {"failed", busy, "", 0};
  KeyboardLink link(services);
  std::string message;
  if (!keyboard.choose(link, message)) return {"failed", message, "", 0};
  // Held from the first read to the read-back, against transfers of other programs too.
  if (!link.HoldKeyboard()) return {"failed", "not written: " + link.HoldRefusal(), "", 0};
  std::string keptAt;
  ApplyPlan plan;
  plan.checkOnly = options.check;
  const std::string& planned = keyboard.backup.fileName;
  // A write of this keyboard that never ended left it holding a mix: its backup is the one that write made.
  const bool knownBySerial = !keyboard.serialNumber.empty();
  UnfinishedWrite unfinished;
  std::optional<std::string>& earlier = unfinished.backup;
  bool marked = false;
  if (options.backups) unfinished = UnfinishedWriteBackup(*options.backups, planned, keyboard.serialNumber);
  if (options.backups) {
    plan.keepPrevious = [&](const KeyboardImage& previous) -> std::optional<std::string> {
      if (!earlier && !knownBySerial) {
        // Known by what it holds: it may have come back at another path since its write was cut short.
        UnfinishedWrite claimed = ClaimUnfinishedWriteByImage(*options.backups, planned, previous, image);
        if (!claimed.notTaken.empty()) {
          unfinished.notTaken += (unfinished.notTaken.empty() ? "" : "; ") + claimed.notTaken;
        }
        if (!claimed.refused.empty()) return claimed.refused;
        earlier = claimed.backup;
      }
      if (earlier) {
        keptAt = options.backups->PathOf(*earlier);
        return std::nullopt;
      }
      KeptImage kept = KeepPreviousImage(*options.backups, planned, previous);
      if (!kept.error.empty()) return kept.error;
      keptAt = kept.path;
      marked = true;
      return MarkWriteStarting(*options.backups, planned, kept.path.substr(options.backups->PathOf("").size()),
                               keyboard.serialNumber, image);
    };
  }
  ApplyStage current = ApplyStage::Read;
  ApplyProgress callbacks;
  callbacks.stageStarted = [&](ApplyStage stage) {
    current = stage;
    progress.Stage(row, StageName(stage));
  };
  callbacks.packageDone = [&](int packageNo) { progress.Package(row, StageName(current), packageNo); };
  callbacks.stopRequested = StopRequested;
  const ApplyResult result = ApplyTemplate(link, image, plan, callbacks);
  // The marker goes once the keyboard holds the whole template, or when this run marked it and wrote nothing.
  const bool holdsTemplate = result.outcome == ApplyOutcome::Written || result.outcome == ApplyOutcome::Unchanged;
  // A marker under the planned name of a keyboard without a serial number may be another keyboard's until this one
  // was known by its image.
  const bool markerOurs = knownBySerial || marked || earlier;
  if (options.backups && !options.check && markerOurs && (holdsTemplate || (marked && !result.writeStarted))) {
    MarkWriteFinished(*options.backups, planned);
  }
  // Said from the image the first read got: nothing more is transferred for it.
  if (result.held) differences = TemplateDiff(*result.held, image, *options.model);
  ApplyReport report = Describe(result, keptAt, differences.value_or(TemplateDifferences{}));
  if (!unfinished.notTaken.empty()) report.message += (report.message.empty() ? "" : "; ") + unfinished.notTaken;
  report.changed = result.writeStarted;
  return report;
}

// Milliseconds are what a person or a timing script can tell apart; more digits would only be noise.
double Seconds(Clock::Milliseconds taken) { return static_cast<double>(taken.count()) / 1000.0; }

Json TextOrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json RunObject(const ApplyOptions& options, bool changed, bool failed, const std::string& message) {
  Json run = Json::object();
  run["changed"] = changed;
  run["failed"] = failed;
  run["check"] = options.check;
  run["template"] = options.templatePath;
  run["message"] = message;
  run["keyboards"] = Json::array();
  return run;
}

void PrintJson(const Json& run) {
  std::cout << IndentedJson(run) << std::flush;
}

void PrintTable(const std::vector<BatchKeyboard>& keyboards, const std::vector<ApplyReport>& reports) {
  std::vector<BatchTableRow> rows;
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    rows.push_back({keyboards[i].name, reports[i].status, reports[i].message});
  }
  PrintBatchTable(rows, 11);
}

}  // namespace

KeptImage KeepPreviousImage(const BackupFolder& folder, const std::string& plannedName, const KeyboardImage& image) {
  for (int n = 1; n <= kBackupNameTries; ++n) {
    const std::string name = BackupCandidate(plannedName, n);
    const std::string path = folder.PathOf(name);
    if (folder.Holds(name, image)) return {path, {}};
    if (folder.Has(name)) continue;
    // The rules of every backup: the template checks first, then a file made new, never over another one.
    std::optional<std::string> error = SaveCheckedBackup(folder, name, image);
    if (!error) return {path, {}};
    // A file that appeared meanwhile: that name is taken, the next one is tried. Otherwise the save itself failed.
    if (folder.Holds(name, image)) return {path, {}};
    if (!folder.Has(name)) return {{}, *error};
  }
  return {{}, "cannot save backup: " + folder.PathOf(plannedName) + " and " + std::to_string(kBackupNameTries - 1) +
                 " further names are taken"};
}


int RunApplyBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                  const ApplyOptions& options, LinkServices services) {
  std::vector<std::string> names;
  for (const BatchKeyboard& keyboard : keyboards) names.push_back(keyboard.name);
  BatchProgress progress(names, StandardErrorIsTerminal());
  std::vector<ApplyReport> reports(keyboards.size());
  std::vector<std::optional<TemplateDifferences>> differences(keyboards.size());
  std::vector<std::thread> workers;
  workers.reserve(keyboards.size());
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    workers.emplace_back([&, i] {
      const Clock::Milliseconds started = services.clock.Now();
      reports[i] = RunOne(keyboards[i], i, image, options, services, progress, differences[i]);
      reports[i].seconds = Seconds(services.clock.Now() - started);
      progress.Done(i, reports[i].status);
    });
  }
  for (std::thread& worker : workers) worker.join();

  const auto any = [&reports](std::string_view status) {
    return std::any_of(reports.begin(), reports.end(), [status](const ApplyReport& r) { return r.status == status; });
  };
  const bool failed = any("failed");
  // For --check, "changed" says what a run would change, as configuration management expects of a dry run.
  const bool changed = any("differs") || std::any_of(reports.begin(), reports.end(),
                                                     [](const ApplyReport& r) { return r.changed; });
  if (options.json) {
    Json run = RunObject(options, changed, failed, "");
    for (std::size_t i = 0; i < keyboards.size(); ++i) {
      Json keyboard = Json::object();
      keyboard["path"] = keyboards[i].name;
      keyboard["serial_number"] = keyboards[i].serialNumber.empty() ? Json(nullptr)
                                                                      : KeyboardText(keyboards[i].serialNumber);
      keyboard["status"] = reports[i].status;
      keyboard["message"] = reports[i].message;
      keyboard["backup"] = TextOrNull(reports[i].backupPath);
      keyboard["seconds"] = reports[i].seconds;
      keyboard["diff"] = differences[i] ? TemplateDiffJson(*differences[i]) : Json(nullptr);
      run["keyboards"].push_back(std::move(keyboard));
    }
    PrintJson(run);
  } else {
    PrintTable(keyboards, reports);
  }
  if (StopRequested()) return kExitStopped;
  if (failed) return kExitFailure;
  return options.check && changed ? kExitChangesDue : kExitOk;
}

void PrintApplyRefusal(const ApplyOptions& options, const std::string& message) {
  if (options.json) PrintJson(RunObject(options, false, true, message));
}

}  // namespace zarvo::cli
