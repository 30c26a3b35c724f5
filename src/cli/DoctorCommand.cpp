// zarvo-cli doctor: everything between this user and a keyboard that the command line can check, one line per check,
// so a technician on an SSH session sees why "There is no TQ series keyboard connected!" instead of guessing.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "BackupFolder.h"
#include "CliCommands.h"
#include "JsonOutput.h"
#include "system/ConnectionDiagnosis.h"
#include "system/SystemLinkBackends.h"

namespace zarvo::cli {
namespace {

// Paths and device strings reach a terminal: control bytes are shown as \xNN.
std::string Shown(const std::string& text) {
  // Only bytes below 0x20 and DEL (0x7F) are escaped, so a tab becomes \x09, while bytes from 0x80
  // up pass through and UTF-8 text stays readable.
  std::string shown;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      // Four characters and the terminating NUL fit in eight.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

const char* StatusWord(CheckStatus status) {
  switch (status) {
    case CheckStatus::Ok:
      return "ok";
    case CheckStatus::Problem:
      return "problem";
    case CheckStatus::NotApplicable:
      return "not checked";
  }
  // Reached only for a value outside the three enumerators, which is then reported as a problem.
  return "problem";
}

struct DoctorOptions {
  bool json = false;
  std::string backupFolder;
};

int RunDoctor(const DoctorOptions& options) {
  SystemLinkBackends backends;
  // The checks and the two reachability flags come from the HID service of the system backends;
  // the backup folder check below only appends to this list.
  ConnectionReport report = CheckConnection(backends.Services().hid);
  if (!options.backupFolder.empty()) {
    // Check gives the reason the folder is refused, or nothing when it can be used.
    const std::optional<std::string> refusal = BackupFolder::Check(options.backupFolder);
    ConnectionCheck check;
    check.name = "backup folder";
    check.status = refusal ? CheckStatus::Problem : CheckStatus::Ok;
    check.detail = refusal ? *refusal : options.backupFolder + " can take the roll-out's backups.";
    if (refusal) check.fix = "Give a folder of this user's own, or let the roll-out make it.";
    report.checks.push_back(std::move(check));
  }
  // Only the keyboard checks decide this: a refused backup folder prints a problem but still exits
  // 0 when a keyboard can be reached.
  const bool reachable = report.usbReachable || report.ps2Reachable;
  if (options.json) {
    Json checks = Json::array();
    for (const ConnectionCheck& check : report.checks) {
      // An empty fix becomes JSON null, as the --json help text promises.
      checks.push_back({{"check", check.name}, {"status", StatusWord(check.status)}, {"detail", check.detail},
                        {"fix", check.fix.empty() ? Json(nullptr) : Json(check.fix)}});
    }
    Json result = Json::object();
    result["reachable"] = reachable;
    result["usb_reachable"] = report.usbReachable;
    result["ps2_reachable"] = report.ps2Reachable;
    result["checks"] = checks;
    // Escaped keeps the JSON plain ASCII; the text output goes through Shown instead.
    std::cout << IndentedJson(result, NonAscii::Escaped);
  } else {
    for (const ConnectionCheck& check : report.checks) {
      // For example "problem: backup folder: <refusal> Give a folder of this user's own, ..."; the
      // whole line, fix included, is escaped.
      std::string line = std::string(StatusWord(check.status)) + ": " + check.name + ": " + check.detail;
      if (!check.fix.empty()) line += " " + check.fix;
      std::cout << Shown(line) << '\n';
    }
  }
  return reachable ? kExitOk : kExitFailure;
}

void AddDoctorCommand(CLI::App& app, CommandResult& result) {
  // Shared so the options outlive this function through the callback's copy of the pointer; result
  // is captured by reference and must outlive the parse.
  auto options = std::make_shared<DoctorOptions>();
  CLI::App* doctor = app.add_subcommand(
      "doctor", "Check what stands between this user and a keyboard: one line per check, ok or the problem and its fix");
  doctor->add_flag("--json", options->json,
                   "As JSON: reachable, usb_reachable, ps2_reachable and a list of checks (check, status: ok, "
                   "problem or not checked, detail, fix or null)");
  doctor->add_option("--backup", options->backupFolder, "Also check this roll-out backup folder");
  doctor->footer(
      "Checks the simulator variable, the udev rule, every USB keyboard of this kind (whether this user may open its "
      "node, and why not: the rule's tag, the login session's seat, the node's ACL; whether another transfer or "
      "another program holds it) and the PS/2 port service's socket; on Windows only the keyboards, and it says "
      "which checks do not apply. Exit status: 0 a keyboard can be reached; 1 none can; 2 bad usage.");
  doctor->callback([&result, options] { result.exitCode = RunDoctor(*options); });
}

// Evaluated during static initialization, so the doctor command is handed to RegisterCommandGroup
// before main runs.
const bool doctorCommandRegistered = RegisterCommandGroup(36, AddDoctorCommand);

}  // namespace
}  // namespace zarvo::cli
