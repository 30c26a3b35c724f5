// zarvo-cli read, zarvo-cli write: copy a template from or into a keyboard on USB or on the PS/2 port, for
// roll-out scripts: one keyboard (the first found, or the one --device names), or with --all every keyboard at
// once. The exit status is 0 only when all 64 packages went through, on every keyboard.
#include <CLI/CLI.hpp>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ApplyBatch.h"
#include "BackupFolder.h"
#include "AtomicFileWriter.h"
#include "CZarvoDoc.h"
#include "CliCommands.h"
#include "Console.h"
#include "ImageAssembly.h"
#include "KeyboardBatch.h"
#include "KeyboardImage.h"
#include "protocol/KeyboardLink.h"
#include "KeyboardModels.h"
#include "RolloutBackups.h"
#include "protocol/LinkMessages.h"
#include "rollout/LockedHidSystem.h"
#include "sockets/PortServiceWire.h"
#include "SystemFiles.h"
#include "system/ConnectionDiagnosis.h"
#include "system/SystemLinkBackends.h"
#include "TemplateChecks.h"
#include "TemplateInput.h"
#include "rollout/UsbKeyboardList.h"
#include "UsbLookupHint.h"
#include "protocol/WindowsVersion.h"

namespace zarvo::cli {
namespace {

constexpr int kBarWidth = 32;

struct TransferOptions {
  std::string port;
  std::string device;  // USB: the keyboard at this path (from zarvo-cli list) instead of the first one found
  std::string templatePath;
  bool force = false;
  bool all = false;
  bool verify = false;
  std::string backupFolder;
  bool backupGiven = false;  // --backup was on the command line, even with an empty folder
};

void PrintMessage(std::string_view text) { std::cerr << text << '\n'; }

// The progress bar is for people watching; a script reading standard error gets only the messages.
TransferCallbacks MakeCallbacks() {
  TransferCallbacks callbacks;
  callbacks.message = PrintMessage;
  if (!StandardErrorIsTerminal()) return callbacks;
  callbacks.progressOpened = [](std::string_view title) { std::cerr << title << '\n'; };
  callbacks.packageDone = [](int packageNo) {
    const int filled = (packageNo + 1) * kBarWidth / 64;
    std::cerr << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(kBarWidth - filled), '.') << "] " << ProgressPercent(packageNo)
              << '%' << std::flush;
  };
  callbacks.progressClosed = [] { std::cerr << '\n'; };
  return callbacks;
}

// Opens the chosen link the way the editor does at start-up; false (after printing why, and keeping it in `why`
// when given) when it cannot be used.
bool ChoosePort(KeyboardLink& link, SystemLinkBackends& backends, const TransferOptions& options,
                std::string* why = nullptr) {
  const auto refuse = [why](std::string_view message) {
    PrintMessage(message);
    if (why != nullptr) *why = std::string(message);
    return false;
  };
  if (options.port == "ps2") {
    const Ps2OpenMessage opened = MessageForPs2Open(link.ChoosePs2());
    if (opened.text.empty()) return true;
    refuse(opened.text);
#ifndef _WIN32
    // The system's message says nothing of where it looked; a command line user can act on the path. On
    // Windows the driver is the installed one (setup.exe), with no path to name.
    if (opened.driverMissing) {
      std::cerr << "No port driver service answers at " << KbportSocketPath()
                << " (set ZARVO_KBPORT to its socket, e.g. zarvo-kbsim --kbport)\n";
      PrintMessage(ExplainNoPortService());
    }
#endif
    return false;
  }
  const std::optional<int> version = GetWindowsVersion(backends.Platform());
  if (!version) return refuse(kWrongOsVersionMessage);
  const bool found = options.device.empty() ? link.ChooseUsb(*version) : link.ChooseUsbDevice(*version, options.device);
  if (!found) {
    refuse(kNoUsbKeyboardMessage);
    if (const std::optional<std::string> hint = UsbLookupHint(backends.Services().hid)) PrintMessage(*hint);
    for (const std::string& line : ExplainNoUsbKeyboard(backends.Services().hid, options.device)) PrintMessage(line);
    return false;
  }
  return true;
}

// Usage that the option parser cannot see; printed as it prints its own complaints.
std::optional<std::string> UsageError(const TransferOptions& options) {
  if (options.all && options.port == "ps2") {
    return "--all is for keyboards on USB only: the PS/2 port has one keyboard";
  }
  if (!options.device.empty() && options.port == "ps2") return "--device names a USB keyboard; it needs --port usb";
  if (options.port.empty() && !options.all && options.device.empty()) return "--port is required";
  return BackupFolderUsageError(options.backupGiven, options.backupFolder);
}

bool UsageOk(const char* command, const TransferOptions& options) {
  const std::optional<std::string> error = UsageError(options);
  if (!error) return true;
  std::cerr << "zarvo-cli " << command << ": " << *error << "\nRun with --help for more information.\n";
  return false;
}

// Backups go into an existing folder, or one made for them, opened once and checked before any keyboard is touched
// (BackupFolder.h); `backups` stays null without --backup. False, after printing why (kept in `why`), when the
// folder cannot be used.
// With `checkOnly` (apply --check) nothing is made: the folder is checked as the run would find it, and `backups`
// stays null.
bool BackupFolderReady(const char* command, const std::string& folder, std::shared_ptr<const BackupFolder>& backups,
                       std::string* why = nullptr, bool checkOnly = false) {
  if (folder.empty()) return true;
  std::string error;
  if (checkOnly) {
    const std::optional<std::string> refusal = BackupFolder::Check(folder);
    if (!refusal) return true;
    error = *refusal;
  } else {
    backups = BackupFolder::Open(folder, error);
    if (backups) return true;
  }
  std::cerr << "zarvo-cli " << command << ": " << error << '\n';
  if (why != nullptr) *why = error;
  return false;
}

// The system's link services with one HID system that the keyboards' workers share in turns.
struct BatchServices {
  SystemLinkBackends backends;
  LockedHidSystem sharedHid{backends.Services().hid};
  LinkServices Services() {
    LinkServices system = backends.Services();
    return LinkServices{system.clock, sharedHid, system.portDriver, system.platform};
  }
};

// Every keyboard --all means, or the one keyboard of --port/--device as a batch of one; nullopt (after printing
// why, kept in `why`) when there is none.
std::optional<std::vector<BatchKeyboard>> BatchKeyboards(const char* command, const TransferOptions& options,
                                                         BatchServices& system, std::string& why) {
  const LinkServices services = system.Services();
  if (options.port == "ps2") {
    KeyboardLink probe(services);
    if (!ChoosePort(probe, system.backends, options, &why)) return std::nullopt;
    std::vector<BatchKeyboard> keyboards;
    keyboards.push_back({"PS/2", "PS/2", {"ps2.tpl", {}},
                         [&backends = system.backends, &options](KeyboardLink& link, std::string&) {
                           return ChoosePort(link, backends, options);
                         },
                         ""});
    return keyboards;
  }
  const std::optional<int> version = GetWindowsVersion(system.backends.Platform());
  if (!version) {
    PrintMessage(kWrongOsVersionMessage);
    why = kWrongOsVersionMessage;
    return std::nullopt;
  }
  UsbKeyboardScan scan = ScanUsbKeyboards(system.sharedHid);
  if (scan.listFailed) {
    why = std::string("cannot get the list of USB devices: ") + std::strerror(scan.errorCode);
    std::cerr << "zarvo-cli " << command << ": " << why << '\n';
    if (const std::optional<std::string> hint = UsbLookupHint(false)) PrintMessage(*hint);
    for (const std::string& line : ExplainNoUsbKeyboard(system.sharedHid)) PrintMessage(line);
    return std::nullopt;
  }
  std::vector<UsbKeyboardInfo> found = std::move(scan.keyboards);
  if (!options.all) {
    KeyboardLink probe(services);
    if (!ChoosePort(probe, system.backends, options, &why)) return std::nullopt;
    const std::string path = probe.Usb()->DevicePath();
    std::erase_if(found, [&path](const UsbKeyboardInfo& keyboard) { return keyboard.path != path; });
    // The one keyboard asked for: its serial number names the backup, as with --all.
    if (found.empty()) found.push_back({path, {}, {}, 0, 0});
    found.resize(1);
  }
  if (found.empty()) {
    PrintMessage(kNoUsbKeyboardMessage);
    if (const std::optional<std::string> hint = UsbLookupHint(true)) PrintMessage(*hint);
    for (const std::string& line : ExplainNoUsbKeyboard(system.sharedHid)) PrintMessage(line);
    why = kNoUsbKeyboardMessage;
    return std::nullopt;
  }
  return UsbBatchKeyboards(found, *version);
}

int WriteBatch(const TransferOptions& options, const KeyboardImage& image) {
  std::shared_ptr<const BackupFolder> backups;
  if (!BackupFolderReady("write", options.backupFolder, backups)) return kExitFailure;
  BatchServices system;
  std::string why;
  const std::optional<std::vector<BatchKeyboard>> keyboards = BatchKeyboards("write", options, system, why);
  if (!keyboards) return kExitFailure;
  return RunKeyboardBatch(*keyboards, image, BatchOptions{options.verify, backups}, system.Services());
}

void ReportCannotSave(const std::string& outputPath, const WriteResult& result) {
  std::cerr << "zarvo-cli read: " << TemplateSaveFailureMessage(outputPath, result) << '\n';
}

int RunRead(const TransferOptions& options, const std::string& outputPath) {
  if (!UsageOk("read", options)) return kExitUsage;
  // A read takes seconds; an output that cannot be written is known before the keyboard is touched.
  if (const WriteResult writable = CheckFileWritable(outputPath); !writable.Ok()) {
    ReportCannotSave(outputPath, writable);
    return kExitFailure;
  }
  SystemLinkBackends backends;
  KeyboardLink link(backends.Services());
  if (!ChoosePort(link, backends, options)) return kExitFailure;
  KeyboardImage image{};
  ResetImage(image, kBlankImageModel);
  const TransferResult result = link.Read(image, kBlankImageModel, MakeCallbacks());
  // After a failed read the image is a blank template; it is not what the user asked for, so nothing is saved.
  if (!result.Completed()) return kExitFailure;
  const WriteResult saved = WriteFileAtomically(outputPath, image);
  if (!saved.Ok()) {
    ReportCannotSave(outputPath, saved);
    return kExitFailure;
  }
  // What the keyboard holds is kept either way, but an image that fails the checks must not pass for a backup.
  if (!RunTemplateChecks(image, kBlankImageModel, stderr)) {
    std::cerr << "zarvo-cli read: " << outputPath << " holds what the keyboard sent, but it fails the template "
              << "checks: do not use it as a backup\n";
    return kExitSuspectTemplate;
  }
  return kExitOk;
}

int RunWrite(const TransferOptions& options) {
  if (!UsageOk("write", options)) return kExitUsage;
  std::vector<std::string> problems;
  const std::optional<KeyboardImage> image = LoadTemplateImage("write", options.templatePath, problems);
  if (!image) return kExitFailure;
  // Every check of `zarvo-cli check`, before the first transfer: a key text the keyboard cannot hold would make the
  // keyboard's image one that `read` rejects afterwards.
  for (std::string& line : TemplateCheckMessages(*image, kBlankImageModel)) problems.push_back(std::move(line));
  for (const std::string& line : problems) PrintMessage(line);
  if (!problems.empty() && !options.force) {
    std::cerr << "zarvo-cli write: not written; give --force to write this template anyway\n";
    return kExitFailure;
  }
  // Ctrl-C or SIGTERM stop the write before its next package, and what the keyboard then holds is said.
  CatchStopRequests();
  if (options.all || options.verify || !options.backupFolder.empty()) return WriteBatch(options, *image);
  SystemLinkBackends backends;
  KeyboardLink link(backends.Services());
  if (!ChoosePort(link, backends, options)) return kExitFailure;
  const ImageAssembler assemble = [&image](KeyboardImage& transferImage) {
    transferImage = *image;
    return true;
  };
  TransferCallbacks callbacks = MakeCallbacks();
  callbacks.stopRequested = StopRequested;
  const TransferResult result = link.Write(assemble, callbacks);
  if (result.status == TransferStatus::Interrupted) {
    if (StandardErrorIsTerminal()) std::cerr << '\n';
    std::cerr << "zarvo-cli write: "
              << InterruptedMessage(result.Started(), false, std::max(result.failedPackage, 0)) << '\n';
    return kExitStopped;
  }
  if (StopRequested()) return kExitStopped;
  return result.Completed() ? kExitOk : kExitFailure;
}

int RunApply(const TransferOptions& options, ApplyOptions apply) {
  if (!UsageOk("apply", options)) return kExitUsage;
  apply.templatePath = options.templatePath;
  std::vector<std::string> problems;
  const std::optional<KeyboardImage> image = LoadTemplateImage("apply", options.templatePath, problems);
  if (!image) {
    PrintApplyRefusal(apply, "cannot use the template " + options.templatePath);
    return kExitFailure;
  }
  // Every check of `zarvo-cli check`, as for write.
  for (std::string& line : TemplateCheckMessages(*image, kBlankImageModel)) problems.push_back(std::move(line));
  for (const std::string& line : problems) PrintMessage(line);
  if (!problems.empty() && !options.force) {
    std::cerr << "zarvo-cli apply: nothing written; give --force to apply this template anyway\n";
    PrintApplyRefusal(apply, "the template fails the template checks; nothing written");
    return kExitFailure;
  }
  // Ctrl-C or SIGTERM stop each keyboard before its next package, and its row says what the keyboard then holds.
  CatchStopRequests();
  std::string why;
  // --check writes nothing, not even the folder, but a folder the run could not use is said now, not at the run.
  if (!BackupFolderReady("apply", options.backupFolder, apply.backups, &why, apply.check)) {
    PrintApplyRefusal(apply, why);
    return kExitFailure;
  }
  BatchServices system;
  const std::optional<std::vector<BatchKeyboard>> keyboards = BatchKeyboards("apply", options, system, why);
  if (!keyboards) {
    PrintApplyRefusal(apply, why);
    return kExitFailure;
  }
  return RunApplyBatch(*keyboards, *image, apply, system.Services());
}

CLI::Option* AddPortOption(CLI::App* command, TransferOptions& options, const char* unlessGiven) {
  command->add_option("--device", options.device, "USB: the keyboard at this path (see zarvo-cli list)");
  return command
      ->add_option("--port", options.port,
                   std::string("Where the keyboard is: usb, or ps2 (through the keyboard port driver); REQUIRED "
                               "unless ") +
                       unlessGiven + " is given")
      ->check(CLI::IsMember({"usb", "ps2"}));
}

void AddTransferCommands(CLI::App& app, CommandResult& result) {
  auto readOptions = std::make_shared<TransferOptions>();
  auto outputPath = std::make_shared<std::string>();
  CLI::App* read = app.add_subcommand("read", "Read the keyboard's image into a template file");
  read->footer("Exit status: 0 read and saved; 1 nothing saved (no keyboard, a failed transfer, an output that "
               "cannot be written); 2 bad usage; 3 read and saved, but the image fails the template checks (see "
               "zarvo-cli check): not a good backup.");
  AddPortOption(read, *readOptions, "--device (USB)");
  read->add_option("-o,--output", *outputPath, "Template file to write")->required();
  read->callback([&result, readOptions, outputPath] { result.exitCode = RunRead(*readOptions, *outputPath); });

  auto writeOptions = std::make_shared<TransferOptions>();
  CLI::App* write = app.add_subcommand("write", "Write a template file into the keyboard");
  write->add_option("TEMPLATE", writeOptions->templatePath, "Template file to write into the keyboard")->required();
  AddPortOption(write, *writeOptions, "--device (USB) or --all");
  write->add_flag("--force", writeOptions->force, "Write even a template that fails the template checks");
  write->add_flag("--all", writeOptions->all, "Every attached USB keyboard at once (one worker per keyboard)")
      ->excludes("--device");
  write->add_flag("--verify", writeOptions->verify, "Read each keyboard back and compare it with the template");
  write->add_option("--backup", writeOptions->backupFolder,
                    "Read each keyboard into a template file in this folder first; no backup, no write");
  write->footer("Exit status: 0 every keyboard written (and verified with --verify); 1 a keyboard failed, or "
                "nothing was tried (no keyboard, a template that fails the checks without --force, a backup folder "
                "that cannot be used); 2 bad usage; 130 stopped by Ctrl-C or SIGTERM (before the next package; it "
                "says what the keyboard holds).");
  write->callback([&result, writeOptions, write] {
    writeOptions->backupGiven = write->count("--backup") > 0;
    result.exitCode = RunWrite(*writeOptions);
  });

  auto applyOptions = std::make_shared<TransferOptions>();
  auto apply = std::make_shared<ApplyOptions>();
  CLI::App* applyCommand = app.add_subcommand(
      "apply", "Bring keyboards to a template: read each one, and write (then read back) only those that differ");
  applyCommand->footer(
      "Exit status: 0 every keyboard holds the template (written now or already); 1 a keyboard failed, or nothing "
      "was tried (no keyboard, a template that fails the checks, a backup folder that cannot be used); 2 bad usage; "
      "4 with --check: a keyboard differs from the template, so a run would write it; 130 stopped by Ctrl-C or "
      "SIGTERM (each keyboard before its next package; its row says what it holds).\n"
      "With --json, standard output is one JSON object: changed, failed, check, template, message and keyboards, "
      "a list with path, serial_number, status (unchanged, written, differs with --check, failed), message, backup, "
      "seconds and diff per keyboard. diff is what the keyboard held unlike the template when it was first read, "
      "the object of zarvo-cli diff --json (same, keys, settings, bytes), or null when it could not be read; the "
      "table's message counts the same (\"2 keys, 1 setting differ\").\n"
      "Examples:\n"
      "  zarvo-cli apply store.tpl --all --check --json\n"
      "  zarvo-cli apply store.tpl --all --backup /var/lib/zarvo/backups");
  applyCommand->add_option("TEMPLATE", applyOptions->templatePath, "Template file the keyboards are to hold")
      ->required();
  AddPortOption(applyCommand, *applyOptions, "--device (USB) or --all");
  applyCommand->add_flag("--force", applyOptions->force, "Apply even a template that fails the template checks");
  applyCommand->add_flag("--all", applyOptions->all, "Every attached USB keyboard at once (one worker per keyboard)")
      ->excludes("--device");
  applyCommand->add_option("--backup", applyOptions->backupFolder,
                           "Keep what each keyboard that is written held before, as a template file in this folder; "
                           "no backup, no write");
  applyCommand->add_flag("--check", apply->check, "Read and compare only: say what would be written, write nothing");
  applyCommand->add_flag("--json", apply->json, "Report as one JSON object on standard output instead of a table");
  auto applyModel = std::make_shared<std::string>("TQ480");
  applyCommand
      ->add_option("--model", *applyModel,
                   "keyboard model (name or code) whose keys and settings name what differs, as in zarvo-cli diff")
      ->capture_default_str()
      ->check(ModelValidator());
  applyCommand->callback([&result, applyOptions, apply, applyCommand, applyModel] {
    applyOptions->backupGiven = applyCommand->count("--backup") > 0;
    apply->model = FindModelByNameOrCode(*applyModel);
    result.exitCode = RunApply(*applyOptions, *apply);
  });
}

const bool transferCommandsRegistered = RegisterCommandGroup(30, AddTransferCommands);

}  // namespace

std::optional<KeyboardImage> ReadKeyboardImage(const std::string& port, const std::string& device) {
  TransferOptions options;
  options.port = port;
  options.device = device;
  SystemLinkBackends backends;
  KeyboardLink link(backends.Services());
  if (!ChoosePort(link, backends, options)) return std::nullopt;
  KeyboardImage image{};
  ResetImage(image, kBlankImageModel);
  if (!link.Read(image, kBlankImageModel, MakeCallbacks()).Completed()) return std::nullopt;
  return image;
}

}  // namespace zarvo::cli
