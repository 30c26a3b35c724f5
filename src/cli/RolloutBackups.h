#pragma once
// The rules every command that writes keyboards keeps for their backups. A backup exists to give a keyboard its
// old image back, so:
// - names are decided for the whole run before any keyboard is touched, and are unique by the final file name
//   (serial numbers "K/1" and "K_1" both make K_1.tpl), case-insensitively, so a FAT stick cannot merge two;
// - a backup is made only when what the keyboard sent passes the template checks of `zarvo-cli check`;
// - a backup never replaces a file and never follows a symbolic link (an existing name stops that keyboard);
// - backups go into the folder opened once at the start (BackupFolder.h), whatever its path leads to later;
// - backups are readable by their owner only: templates may hold operator macros.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BackupFolder.h"
#include "KeyboardImage.h"

namespace zarvo::cli {

struct BackupSource {
  std::string serialNumber;  // empty: the keyboard gives none
  std::string path;          // its device path
};

struct BackupName {
  std::string fileName;  // in the backup folder
  // Empty when named after the serial number; otherwise why the path was taken ("no serial number", ...).
  std::string namedAfterPathBecause;
};

// One name per keyboard, in the order given, no two alike even when compared without case.
std::vector<BackupName> PlanBackupNames(const std::vector<BackupSource>& keyboards);

// Letters, digits, '-', '.' and '_' kept, every other byte '_', leading '.', '_' and '-' dropped (no hidden file, no
// "..", nothing that reads as an option), cut to a length every file system takes; empty when nothing is left.
std::string FileNameSafe(std::string_view text);

// For the option parser: `--backup ""` (an unset shell variable) must not quietly mean "no backup".
std::optional<std::string> BackupFolderUsageError(bool given, const std::string& folder);

// Asked before the keyboard is read, so an old backup in the way stops that keyboard at once.
std::optional<std::string> BackupInTheWay(const BackupFolder& folder, const std::string& name);
// The template checks on what the keyboard sent, then the exclusive create in the open folder. nullopt when the
// backup is safely on the disk; otherwise why not, and nothing was saved.
std::optional<std::string> SaveCheckedBackup(const BackupFolder& folder, const std::string& name,
                                             const KeyboardImage& image);

// While a keyboard is written, a marker beside its backup (PLANNED.writing, e.g. SIM0001.tpl.writing) names the
// backup that holds what the keyboard held before. It goes only when the keyboard holds the whole template (or
// when nothing was written after all): a write that was killed, interrupted or failed part-way leaves a keyboard
// holding a mix of two images, and the next run must keep and report the backup the marker names, never save
// that mix as the keyboard's backup.
std::string WriteMarkerName(const std::string& plannedName);
// The name of the backup an unfinished write of this keyboard left; nullopt when there is none (or it is gone).
std::optional<std::string> UnfinishedWriteBackup(const BackupFolder& folder, const std::string& plannedName);
// Before the first package is written; the error text when the marker cannot be made (then nothing is written).
std::optional<std::string> MarkWriteStarting(const BackupFolder& folder, const std::string& plannedName,
                                             const std::string& backupName);
void MarkWriteFinished(const BackupFolder& folder, const std::string& plannedName);

// What a keyboard holds after a run that was stopped when asked, for its row: "interrupted after package 24 of
// 64: the keyboard holds part of the new template; write it again" and the like.
std::string InterruptedMessage(bool writeStarted, bool writeCompleted, int packagesWritten);

}  // namespace zarvo::cli
