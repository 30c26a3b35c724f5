#include "RolloutBackups.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>

#include "AtomicFileWriter.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "TemplateChecks.h"

namespace zarvo::cli {
namespace {

constexpr mode_t kBackupMode = 0600;
// Far below every file system's 255-byte limit, with room for a "-2" and ".tpl".
constexpr std::size_t kMaxStemLength = 200;
constexpr std::string_view kExtension = ".tpl";

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool HasLetterOrDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

std::string FileNameSafe(std::string_view text) {
  std::string name;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_';
    name.push_back(plain ? static_cast<char>(c) : '_');
  }
  const std::size_t start = name.find_first_not_of("._-");
  if (start == std::string::npos) return {};
  return name.substr(start, kMaxStemLength);
}

std::vector<BackupName> PlanBackupNames(const std::vector<BackupSource>& keyboards) {
  std::vector<BackupName> names(keyboards.size());
  std::vector<std::string> stems(keyboards.size());
  // Serial numbers first: each one that makes a file name of its own names its keyboard.
  std::vector<std::string> serialStems(keyboards.size());
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    serialStems[i] = FileNameSafe(keyboards[i].serialNumber);
    if (keyboards[i].serialNumber.empty()) {
      names[i].namedAfterPathBecause = "no serial number";
    } else if (!HasLetterOrDigit(serialStems[i])) {
      names[i].namedAfterPathBecause = "serial number unfit for a file name";
    }
  }
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    if (!names[i].namedAfterPathBecause.empty()) continue;
    bool shared = false;
    for (std::size_t j = 0; j < keyboards.size() && !shared; ++j) {
      shared = j != i && HasLetterOrDigit(serialStems[j]) && Lowered(serialStems[j]) == Lowered(serialStems[i]);
    }
    if (shared) names[i].namedAfterPathBecause = "serial number gives the name of another keyboard's backup";
  }
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    if (names[i].namedAfterPathBecause.empty()) {
      stems[i] = serialStems[i];
    } else {
      stems[i] = FileNameSafe(keyboards[i].path);
      if (stems[i].empty()) stems[i] = "keyboard";
    }
  }
  // Paths made file-name safe can meet each other or a serial number's name ("/dev/hidraw3", "dev_hidraw3"): a
  // number after the later ones keeps every name apart.
  std::set<std::string> taken;
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    std::string name = stems[i] + std::string(kExtension);
    for (int n = 2; taken.count(Lowered(name)) != 0; ++n) {
      name = stems[i] + "-" + std::to_string(n) + std::string(kExtension);
    }
    taken.insert(Lowered(name));
    names[i].fileName = std::move(name);
  }
  return names;
}

std::optional<std::string> BackupFolderUsageError(bool given, const std::string& folder) {
  if (given && folder.empty()) return "--backup needs a folder; an empty one would mean no backup";
  return std::nullopt;
}

std::optional<std::string> BackupInTheWay(const BackupFolder& folder, const std::string& name) {
  if (folder.Has(name)) return "backup " + folder.PathOf(name) + " exists already; not replaced";
  return std::nullopt;
}

std::optional<std::string> SaveCheckedBackup(const BackupFolder& folder, const std::string& name,
                                             const KeyboardImage& image) {
  const std::string path = folder.PathOf(name);
  // A keyboard answering zeros or garbage passes every check byte; a backup that `check` rejects could never give
  // the keyboard its old image back.
  const std::vector<std::string> problems = TemplateCheckMessages(image, kBlankImageModel);
  if (!problems.empty()) {
    // One row of the table: the first line of the first complaint, and the first invalid key where there is one.
    const auto firstLine = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    std::string text = "what the keyboard sent fails the template checks (" + firstLine(problems.front());
    if (problems.size() > 1 && problems.front() == kWrongWordMessage) text += " " + firstLine(problems[1]);
    if (problems.size() > 2) text += " ...";
    return text + "); nothing saved";
  }
  const WriteResult saved = folder.Create(name, image, kBackupMode);
  if (saved.Ok()) return std::nullopt;
  if (saved.failedStep == WriteStep::Publish && saved.error == EEXIST) {
    return "backup " + path + " exists already; not replaced";
  }
  return "cannot save backup " + path + ": " + std::string(DescribeWriteStep(saved.failedStep)) + ": " +
         std::strerror(saved.error);
}

std::string WriteMarkerName(const std::string& plannedName) { return plannedName + ".writing"; }

std::optional<std::string> UnfinishedWriteBackup(const BackupFolder& folder, const std::string& plannedName) {
  std::optional<std::string> named = folder.ReadSmall(WriteMarkerName(plannedName));
  if (!named) return std::nullopt;
  while (!named->empty() && (named->back() == '\n' || named->back() == '\r')) named->pop_back();
  // Only a plain name in the folder: the marker's text never leads anywhere else.
  if (named->empty() || named->find('/') != std::string::npos || named->find('\\') != std::string::npos ||
      *named == "." || *named == ".." || !folder.Has(*named)) {
    return std::nullopt;
  }
  return named;
}

std::optional<std::string> MarkWriteStarting(const BackupFolder& folder, const std::string& plannedName,
                                             const std::string& backupName) {
  const std::string marker = WriteMarkerName(plannedName);
  const std::string text = backupName + "\n";
  if (folder.ReadSmall(marker) == text) return std::nullopt;
  folder.Remove(marker);
  const WriteResult made = folder.Create(
      marker, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
      kBackupMode);
  if (made.Ok()) return std::nullopt;
  return "cannot mark the write in " + folder.PathOf(marker) + ": " + std::strerror(made.error);
}

void MarkWriteFinished(const BackupFolder& folder, const std::string& plannedName) {
  folder.Remove(WriteMarkerName(plannedName));
}

std::string InterruptedMessage(bool writeStarted, bool writeCompleted, int packagesWritten) {
  if (writeCompleted) return "interrupted after the write, before its read-back: the keyboard holds the new template";
  if (!writeStarted) return "interrupted before anything was written: the keyboard holds what it held";
  return "interrupted after package " + std::to_string(packagesWritten) +
         " of 64: the keyboard holds part of the new template; write it again";
}

}  // namespace zarvo::cli
