#include "KeyboardBatch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <thread>

#include "AtomicFileWriter.h"
#include "CliCommands.h"
#include "KeyboardRollout.h"
#include "LinkMessages.h"

namespace zarvo::cli {
namespace {

constexpr int kBarWidth = 20;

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

// One line per keyboard on standard error, rewritten in place; only on a terminal, where a person watches.
class ProgressLines {
 public:
  ProgressLines(const std::vector<BatchKeyboard>& keyboards, bool enabled) : enabled_(enabled) {
    for (const BatchKeyboard& keyboard : keyboards) nameWidth_ = std::max(nameWidth_, keyboard.name.size());
    for (const BatchKeyboard& keyboard : keyboards) {
      lines_.push_back(Pad(keyboard.name) + "  waiting");
    }
    if (!enabled_) return;
    for (const std::string& line : lines_) std::cerr << line << '\n';
    std::cerr << std::flush;
  }

  void Stage(std::size_t row, const std::string& name, RolloutStage stage) {
    Set(row, Pad(name) + "  " + Bar(StageName(stage), -1));
  }
  void Package(std::size_t row, const std::string& name, RolloutStage stage, int packageNo) {
    Set(row, Pad(name) + "  " + Bar(StageName(stage), packageNo));
  }
  void Done(std::size_t row, const std::string& name, std::string_view result) {
    Set(row, Pad(name) + "  " + std::string(result));
  }

 private:
  std::string Pad(const std::string& name) const {
    return name + std::string(nameWidth_ - std::min(nameWidth_, name.size()), ' ');
  }

  static std::string Bar(std::string_view stage, int packageNo) {
    const int filled = (packageNo + 1) * kBarWidth / 64;
    std::string text(stage);
    text.resize(7, ' ');
    text += "[" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
            std::to_string(packageNo < 0 ? 0 : ProgressPercent(packageNo)) + "%";
    return text;
  }

  void Set(std::size_t row, std::string line) {
    if (!enabled_) return;
    const std::lock_guard lock(mutex_);
    lines_[row] = std::move(line);
    // Up to the keyboard's line, rewrite it, and back below the last line.
    const std::size_t up = lines_.size() - row;
    std::cerr << "\x1b[" << up << "A\r\x1b[2K" << lines_[row] << "\x1b[" << up << "B\r" << std::flush;
  }

  bool enabled_;
  std::size_t nameWidth_ = 0;
  std::vector<std::string> lines_;
  std::mutex mutex_;
};

struct KeyboardReport {
  std::string result;
  std::string message;
  bool ok = false;
};

std::string BackupPath(const BatchOptions& options, const BatchKeyboard& keyboard) {
  return options.backupFolder + "/" + keyboard.backupName;
}

// A backup already in the folder may be the only copy of what a keyboard held before an earlier run; it is never
// replaced. Asked before the keyboard is read, so the answer comes at once, and again before saving.
std::optional<std::string> BackupInTheWay(const std::string& path) {
  struct stat existing{};
  if (::lstat(path.c_str(), &existing) == 0) return "backup " + path + " exists already; not replaced";
  return std::nullopt;
}

std::optional<std::string> SaveBackup(const std::string& path, const KeyboardImage& image) {
  if (std::optional<std::string> inTheWay = BackupInTheWay(path)) return inTheWay;
  const WriteResult saved = WriteFileAtomically(path, image);
  if (saved.Ok()) return std::nullopt;
  return "cannot save backup " + path + ": " + std::string(DescribeWriteStep(saved.failedStep)) + ": " +
         std::strerror(saved.error);
}

KeyboardReport Describe(const RolloutResult& result, const BatchOptions& options, const BatchKeyboard& keyboard) {
  const std::string kept = options.backupFolder.empty() ? "" : "backup in " + BackupPath(options, keyboard);
  switch (result.outcome) {
    case RolloutOutcome::Verified:
      return {"verified", kept, true};
    case RolloutOutcome::Written:
      return {"written", kept, true};
    case RolloutOutcome::BackupFailed:
      return {"failed", "not written, no backup: " + result.message, false};
    case RolloutOutcome::WriteFailed:
      return {"failed", result.message, false};
    case RolloutOutcome::VerifyFailed:
      return {"failed", "written, not verified: " + result.message, false};
  }
  return {"failed", result.message, false};
}

KeyboardReport RunOne(const BatchKeyboard& keyboard, std::size_t row, const KeyboardImage& image,
                      const BatchOptions& options, LinkServices services, ProgressLines& progress) {
  if (!options.backupFolder.empty()) {
    if (std::optional<std::string> inTheWay = BackupInTheWay(BackupPath(options, keyboard))) {
      return Describe({RolloutOutcome::BackupFailed, *inTheWay}, options, keyboard);
    }
  }
  KeyboardLink link(services);
  std::string message;
  if (!keyboard.choose(link, message)) return {"failed", message, false};
  RolloutPlan plan;
  plan.verify = options.verify;
  plan.backup = !options.backupFolder.empty();
  plan.saveBackup = [&](const KeyboardImage& previous) { return SaveBackup(BackupPath(options, keyboard), previous); };
  RolloutStage current = RolloutStage::Write;
  RolloutProgress callbacks;
  callbacks.stageStarted = [&](RolloutStage stage) {
    current = stage;
    progress.Stage(row, keyboard.name, stage);
  };
  callbacks.packageDone = [&](int packageNo) { progress.Package(row, keyboard.name, current, packageNo); };
  return Describe(RollOutKeyboard(link, image, plan, callbacks), options, keyboard);
}

void PrintTable(const std::vector<BatchKeyboard>& keyboards, const std::vector<KeyboardReport>& reports) {
  std::size_t nameWidth = std::string_view("KEYBOARD").size();
  for (const BatchKeyboard& keyboard : keyboards) nameWidth = std::max(nameWidth, keyboard.name.size());
  auto row = [nameWidth](const std::string& name, const std::string& result, const std::string& message) {
    std::string line = name + std::string(nameWidth - name.size(), ' ') + "  " + result;
    if (!message.empty()) line += std::string(10 - std::min<std::size_t>(10, result.size()), ' ') + message;
    std::cout << line << '\n';
  };
  row("KEYBOARD", "RESULT", "MESSAGE");
  for (std::size_t i = 0; i < keyboards.size(); ++i) row(keyboards[i].name, reports[i].result, reports[i].message);
  std::cout << std::flush;
}

}  // namespace

std::string BackupFileName(const std::string& serialNumber, const std::string& path, bool serialIsUnique) {
  const std::string& source = serialIsUnique && !serialNumber.empty() ? serialNumber : path;
  std::string name;
  for (unsigned char c : source) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_';
    name.push_back(plain ? static_cast<char>(c) : '_');
  }
  // No hidden file, no "." or "..", nothing that starts like an option.
  const std::size_t start = name.find_first_not_of("._-");
  name = start == std::string::npos ? "keyboard" : name.substr(start);
  return name + ".tpl";
}

int RunKeyboardBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                     const BatchOptions& options, LinkServices services) {
  ProgressLines progress(keyboards, ::isatty(STDERR_FILENO) != 0);
  std::vector<KeyboardReport> reports(keyboards.size());
  std::vector<std::thread> workers;
  workers.reserve(keyboards.size());
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    workers.emplace_back([&, i] {
      reports[i] = RunOne(keyboards[i], i, image, options, services, progress);
      progress.Done(i, keyboards[i].name, reports[i].result);
    });
  }
  for (std::thread& worker : workers) worker.join();
  PrintTable(keyboards, reports);
  const bool allOk = std::all_of(reports.begin(), reports.end(), [](const KeyboardReport& r) { return r.ok; });
  return allOk ? kExitOk : kExitFailure;
}

}  // namespace zarvo::cli
