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
// backup that holds what the keyboard held before, with the keyboard's serial number and the template being
// written. It goes only when the keyboard holds the whole template (or when nothing was written after all): a write
// that was killed, interrupted or failed part-way leaves a keyboard holding a mix of two images, and the next run
// must keep and report the backup the marker names, never save that mix as the keyboard's backup.
//
// The marker belongs to the keyboard, not to the path it was on: a keyboard with a serial number finds it under
// the name its serial number gives, and only a marker of that serial number counts; a keyboard without one can come
// back at any path, so it is known by what it holds (see ClaimUnfinishedWriteByImage).
//
// Nothing found in the folder is taken on trust: a marker or a backup that is a link or not ours, or a backup that
// fails the template checks, is passed over and said on the keyboard's row, and a fresh backup is read instead.
std::string WriteMarkerName(const std::string& plannedName);
struct UnfinishedWrite {
  std::optional<std::string> backup;  // the checked backup an unfinished write of this keyboard left
  std::string notTaken;               // a marker or backup that was found and passed over, and why (for the row)
  std::string refused;                // the keyboard must not be written: why
};
// For a keyboard with a serial number (one without gets nothing here: it is known only once it has been read).
UnfinishedWrite UnfinishedWriteBackup(const BackupFolder& folder, const std::string& plannedName,
                                      const std::string& serialNumber);
// For a keyboard without a serial number, from what it holds: a strict package-by-package mix of a marker's backup
// and the template that marker's write was writing is that write's keyboard, wherever it is now; its marker is
// moved to `plannedName` (marking the write of `writing`). What fits the markers of keyboards with different
// backups cannot be told apart and is refused. An image that equals a marker's backup or template is no proof
// (identical keyboards hold identical images): nothing is taken then, and a fresh backup is right.
UnfinishedWrite ClaimUnfinishedWriteByImage(const BackupFolder& folder, const std::string& plannedName,
                                            const KeyboardImage& held, const KeyboardImage& writing);
// Before the first package is written; the error text when the marker cannot be made (then nothing is written).
std::optional<std::string> MarkWriteStarting(const BackupFolder& folder, const std::string& plannedName,
                                             const std::string& backupName, const std::string& serialNumber,
                                             const KeyboardImage& writing);
void MarkWriteFinished(const BackupFolder& folder, const std::string& plannedName);

// What a keyboard holds after a run that was stopped when asked, for its row: "interrupted after package 24 of
// 64: the keyboard holds part of the new template; write it again" and the like.
std::string InterruptedMessage(bool writeStarted, bool writeCompleted, int packagesWritten);

}  // namespace zarvo::cli
