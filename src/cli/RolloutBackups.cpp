/*
 * Everything a writing command does with backups and write markers goes through here.
 * PlanBackupNames fixes every keyboard's file name before any transfer. BackupInTheWay and
 * SaveCheckedBackup then guard and make each backup. Around the write itself, MarkWriteStarting
 * puts a three-line marker beside the planned backup (backup name, serial number in hex, the
 * template in hex), and MarkWriteFinished removes it. A later run finds a leftover marker through
 * UnfinishedWriteBackup (by serial number) or ClaimUnfinishedWriteByImage (by what the keyboard
 * holds), and ClaimMutex keeps worker threads from claiming one marker twice.
 */
#include "RolloutBackups.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>

#include "AtomicFileWriter.h"
#include "KeyCodec.h"
#include "KeyboardModels.h"
#include "TemplateChecks.h"

namespace zarvo::cli {
namespace {

// Used for every file Create makes here, backups and markers alike.
constexpr mode_t kBackupMode = 0600;
// Far below every file system's 255-byte limit, with room for a "-2" and ".tpl".
constexpr std::size_t kMaxStemLength = 200;
constexpr std::string_view kExtension = ".tpl";

// Byte-wise lower case, so that PlanBackupNames treats names differing only in case as the same
// file.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// For a FileNameSafe result this is false only when it is empty, because a kept result starts with
// a letter or digit; a serial such as "###" gives "" and so false.
bool HasLetterOrDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

}  // namespace

// Example: "/dev/hidraw3" becomes "_dev_hidraw3", then loses its leading '_' and gives
// "dev_hidraw3".
std::string FileNameSafe(std::string_view text) {
  std::string name;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_';
    name.push_back(plain ? static_cast<char>(c) : '_');
  }
  // Only leading '.', '_' and '-' go; the same bytes later in the name stay.
  const std::size_t start = name.find_first_not_of("._-");
  if (start == std::string::npos) return {};
  // The length cap counts from the first kept byte, so the result is at most kMaxStemLength bytes.
  return name.substr(start, kMaxStemLength);
}

std::vector<BackupName> PlanBackupNames(const std::vector<BackupSource>& keyboards) {
  std::vector<BackupName> names(keyboards.size());
  std::vector<std::string> stems(keyboards.size());
  // Serial numbers first: each one that makes a file name of its own names its keyboard.
  std::vector<std::string> serialStems(keyboards.size());
  // First pass: a keyboard with an empty or unusable serial number is marked to be named after its
  // path, with the reason kept for its row.
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    serialStems[i] = FileNameSafe(keyboards[i].serialNumber);
    if (keyboards[i].serialNumber.empty()) {
      names[i].namedAfterPathBecause = "no serial number";
    } else if (!HasLetterOrDigit(serialStems[i])) {
      names[i].namedAfterPathBecause = "serial number unfit for a file name";
    }
  }
  // Second pass: when two serial stems collide without case, both keyboards fall back to their
  // paths, not only the later one. For example, "K/1" and "k_1" both lower to "k_1". Serials
  // already found unusable have no letter or digit, so they never count as a collision.
  for (std::size_t i = 0; i < keyboards.size(); ++i) {
    if (!names[i].namedAfterPathBecause.empty()) continue;
    bool shared = false;
    for (std::size_t j = 0; j < keyboards.size() && !shared; ++j) {
      shared = j != i && HasLetterOrDigit(serialStems[j]) && Lowered(serialStems[j]) == Lowered(serialStems[i]);
    }
    if (shared) names[i].namedAfterPathBecause = "serial number gives the name of another keyboard's backup";
  }
  // Third pass: each stem is the serial's or the path's; a path that leaves nothing becomes
  // "keyboard".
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
  // Collisions left over get a number in list order, checked again each time. For example, two
  // "keyboard" stems give keyboard.tpl and keyboard-2.tpl, and a later stem "keyboard-2" then
  // gives keyboard-2-2.tpl.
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
    // When the first complaint is kWrongWordMessage, the second complaint is added to the row too.
    if (problems.size() > 1 && problems.front() == kWrongWordMessage) text += " " + firstLine(problems[1]);
    if (problems.size() > 2) text += " ...";
    return text + "); nothing saved";
  }
  const WriteResult saved = folder.Create(name, image, kBackupMode);
  if (saved.Ok()) return std::nullopt;
  // EEXIST at the publish step means a file took the name after BackupInTheWay was asked; it is
  // reported just as that check would report it.
  if (saved.failedStep == WriteStep::Publish && saved.error == EEXIST) {
    return "backup " + path + " exists already; not replaced";
  }
  return "cannot save backup " + path + ": " + std::string(DescribeWriteStep(saved.failedStep)) + ": " +
         std::strerror(saved.error);
}

std::string WriteMarkerName(const std::string& plannedName) { return plannedName + ".writing"; }

namespace {

// StrictMix compares images in steps of this many bytes.
constexpr std::size_t kPackageBytes = 32;
constexpr std::string_view kSerialField = "serial ";
constexpr std::string_view kWritingField = "writing ";
// The marker's three lines, the template's 4096 hex digits most of it.
constexpr long long kLargestMarker = 16384;

// Lower-case digits only, two per byte; for example "A1" becomes "4131".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(kDigits[c >> 4]);
    hex.push_back(kDigits[c & 0x0F]);
  }
  return hex;
}

// Takes only lower-case digits, so only text that Hex wrote reads back. An empty input gives an
// engaged empty string, which is how a keyboard without a serial number round-trips as a present
// but empty serial.
std::optional<std::string> Unhex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = digit(hex[i]);
    const int low = digit(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<char>(high * 16 + low));
  }
  return bytes;
}

struct WriteMarker {
  std::string backup;
  std::optional<std::string> serialNumber;  // nullopt: a marker of an earlier version, which kept none
  std::optional<KeyboardImage> writing;
};

// Lines are split on '\n' with an optional trailing '\r' dropped, and a final '\n' adds no empty
// line. The first line is always the backup name. Unknown lines are ignored, a repeated field
// keeps its last value, and a bad hex field or a wrong-sized template rejects the whole marker.
// Empty text gives nullopt.
std::optional<WriteMarker> ParseMarker(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  if (lines.empty()) return std::nullopt;
  WriteMarker marker;
  marker.backup = lines[0];
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.starts_with(kSerialField)) {
      marker.serialNumber = Unhex(line.substr(kSerialField.size()));
      if (!marker.serialNumber) return std::nullopt;
    } else if (line.starts_with(kWritingField)) {
      const std::optional<std::string> bytes = Unhex(line.substr(kWritingField.size()));
      if (!bytes || bytes->size() != kImageSize) return std::nullopt;
      marker.writing.emplace();
      std::copy(bytes->begin(), bytes->end(), marker.writing->begin());
    }
  }
  return marker;
}

// Must stay in step with ParseMarker: the name line first, then the "serial " and "writing "
// fields, each ending in '\n'.
std::string MarkerText(const std::string& backupName, const std::string& serialNumber, const KeyboardImage& writing) {
  return backupName + "\n" + std::string(kSerialField) + Hex(serialNumber) + "\n" + std::string(kWritingField) +
         Hex(std::string_view(reinterpret_cast<const char*>(writing.data()), writing.size())) + "\n";
}

// The marker under `markerName`, whatever it says, or why it is passed over.
struct FoundMarker {
  std::optional<WriteMarker> marker;
  std::string notTaken;
};

// When there is no file, both members are empty: nothing was found and nothing is said on the row.
FoundMarker ReadMarker(const BackupFolder& folder, const std::string& markerName) {
  const BackupFolder::OwnFile file = folder.ReadOwn(markerName, kLargestMarker);
  const std::string passedOver = "write marker " + folder.PathOf(markerName) + " not taken: ";
  if (!file.refused.empty()) return {std::nullopt, passedOver + file.refused};
  if (!file.bytes) return {};
  std::optional<WriteMarker> marker = ParseMarker(*file.bytes);
  if (!marker) return {std::nullopt, passedOver + "it is not a write marker"};
  return {std::move(marker), {}};
}

// The backup a marker names, read back and checked: it must be able to give the keyboard its old image.
struct CheckedBackup {
  std::optional<KeyboardImage> image;
  std::string notTaken;
};

// `name` comes from the marker's first line, so it is checked before it is used as a file name.
CheckedBackup ReadMarkedBackup(const BackupFolder& folder, const std::string& markerName, const std::string& name) {
  const std::string passedOver = "backup named by " + folder.PathOf(markerName) + " not taken: ";
  // Only a plain name in the folder: the marker's text never leads anywhere else.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..") {
    return {std::nullopt, passedOver + "it is no plain file name"};
  }
  const BackupFolder::OwnFile file = folder.ReadOwn(name, static_cast<long long>(kImageSize));
  if (!file.refused.empty()) return {std::nullopt, passedOver + folder.PathOf(name) + ": " + file.refused};
  if (!file.bytes) return {std::nullopt, passedOver + folder.PathOf(name) + " is gone"};
  // The file must be exactly the size of an image; anything else is not a backup.
  if (file.bytes->size() != kImageSize) {
    return {std::nullopt, passedOver + folder.PathOf(name) + " is no template file"};
  }
  KeyboardImage image{};
  std::copy(file.bytes->begin(), file.bytes->end(), image.begin());
  if (!TemplateCheckMessages(image, kBlankImageModel).empty()) {
    return {std::nullopt, passedOver + folder.PathOf(name) + " fails the template checks"};
  }
  return {image, {}};
}

// Notes are joined with "; " into one table cell; no notes give "".
std::string JoinedNotes(const std::vector<std::string>& notes) {
  std::string joined;
  for (const std::string& note : notes) joined += (joined.empty() ? "" : "; ") + note;
  return joined;
}

// Every package of `held` is the backup's or the template's, and it is neither whole.
bool StrictMix(const KeyboardImage& held, const KeyboardImage& backup, const KeyboardImage& writing) {
  if (held == backup || held == writing) return false;
  for (std::size_t at = 0; at < kImageSize; at += kPackageBytes) {
    const auto same = [&](const KeyboardImage& other) {
      return std::equal(held.begin() + static_cast<long>(at), held.begin() + static_cast<long>(at + kPackageBytes),
                        other.begin() + static_cast<long>(at));
    };
    if (!same(backup) && !same(writing)) return false;
  }
  return true;
}

// Workers of one run claim markers one at a time, so two keyboards never take the same one.
std::mutex& ClaimMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

UnfinishedWrite UnfinishedWriteBackup(const BackupFolder& folder, const std::string& plannedName,
                                      const std::string& serialNumber) {
  // A keyboard without a serial number gets everything empty here and is looked up by image
  // instead.
  if (serialNumber.empty()) return {};
  const std::string markerName = WriteMarkerName(plannedName);
  const FoundMarker found = ReadMarker(folder, markerName);
  if (!found.marker) return {std::nullopt, found.notTaken, {}};
  // A marker written without a serial field is accepted on its name alone.
  if (found.marker->serialNumber && *found.marker->serialNumber != serialNumber) {
    return {std::nullopt,
            "write marker " + folder.PathOf(markerName) + " not taken: it was left by a keyboard with another serial "
            "number",
            {}};
  }
  const CheckedBackup backup = ReadMarkedBackup(folder, markerName, found.marker->backup);
  if (!backup.image) return {std::nullopt, backup.notTaken, {}};
  // The marker stays in place; only the checked backup's name is handed back.
  return {found.marker->backup, {}, {}};
}

UnfinishedWrite ClaimUnfinishedWriteByImage(const BackupFolder& folder, const std::string& plannedName,
                                            const KeyboardImage& held, const KeyboardImage& writing) {
  // Held for the whole scan and any move of a marker, so two workers never both claim one marker.
  const std::lock_guard<std::mutex> lock(ClaimMutex());
  std::vector<std::string> notes;
  struct Match {
    std::string markerName;
    std::string backup;
    KeyboardImage image;
  };
  std::vector<Match> matches;
  std::vector<std::string> names = folder.Names();
  // Sorted so that the match taken, the first one, does not depend on the order the folder lists
  // its files in.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (!name.ends_with(".writing")) continue;
    const FoundMarker found = ReadMarker(folder, name);
    if (!found.notTaken.empty()) notes.push_back(found.notTaken);
    // Markers of keyboards with a serial number, and those of an earlier version, name no image to match.
    if (!found.marker || !found.marker->writing || !found.marker->serialNumber || !found.marker->serialNumber->empty()) {
      continue;
    }
    const CheckedBackup backup = ReadMarkedBackup(folder, name, found.marker->backup);
    if (!backup.image) {
      notes.push_back(backup.notTaken);
      continue;
    }
    if (StrictMix(held, *backup.image, *found.marker->writing)) matches.push_back({name, found.marker->backup, *backup.image});
  }
  if (matches.empty()) return {std::nullopt, JoinedNotes(notes), {}};
  // Several matches whose backups hold identical images still give one answer; only differing
  // backups refuse the keyboard.
  for (const Match& match : matches) {
    if (match.image != matches.front().image) {
      std::string markers;
      for (const Match& m : matches) markers += (markers.empty() ? "" : ", ") + folder.PathOf(m.markerName);
      return {std::nullopt, JoinedNotes(notes),
              "it has no serial number and holds part of a template that unfinished writes of more than one keyboard "
              "were writing (" + markers + "): which backup is its own cannot be told; write it alone with "
              "--device and its backup"};
    }
  }
  const Match& taken = matches.front();
  const std::string plannedMarker = WriteMarkerName(plannedName);
  // The marker is moved by making the new one first and then removing the old one, so a failed
  // create leaves the old marker where it was.
  if (taken.markerName != plannedMarker) {
    if (std::optional<std::string> error = MarkWriteStarting(folder, plannedName, taken.backup, "", writing)) {
      return {std::nullopt, JoinedNotes(notes), *error};
    }
    folder.Remove(taken.markerName);
  }
  return {taken.backup, JoinedNotes(notes), {}};
}

std::optional<std::string> MarkWriteStarting(const BackupFolder& folder, const std::string& plannedName,
                                             const std::string& backupName, const std::string& serialNumber,
                                             const KeyboardImage& writing) {
  const std::string marker = WriteMarkerName(plannedName);
  const std::string text = MarkerText(backupName, serialNumber, writing);
  // A marker that already holds exactly this text is left alone, so running the same write again
  // does nothing here.
  if (folder.ReadOwn(marker, kLargestMarker).bytes == text) return std::nullopt;
  // Create is exclusive, so any older marker under this name is removed first.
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

// A completed write wins over every other case; without it, an unstarted write means the keyboard
// is untouched.
std::string InterruptedMessage(bool writeStarted, bool writeCompleted, int packagesWritten) {
  if (writeCompleted) return "interrupted after the write, before its read-back: the keyboard holds the new template";
  if (!writeStarted) return "interrupted before anything was written: the keyboard holds what it held";
  return "interrupted after package " + std::to_string(packagesWritten) +
         " of 64: the keyboard holds part of the new template; write it again";
}

}  // namespace zarvo::cli
