#pragma once
// zarvo-cli write with --all, --verify or --backup: one worker thread per keyboard, each with its own link and the
// protocol's own pauses, so a bench of keyboards takes about the time of one. On a terminal each keyboard has its
// own progress line; at the end a table says, per keyboard, what happened.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "RolloutBackups.h"
#include "protocol/KeyboardLink.h"
#include "rollout/UsbKeyboardList.h"

namespace zarvo::cli {

struct BatchKeyboard {
  std::string name;        // shown in the progress lines and the table: the keyboard's path, or "PS/2"
  std::string devicePath;  // no two workers ever run on one device: claimed for the worker's whole run
  BackupName backup;       // its backup in the backup folder (see PlanBackupNames)
  // Chooses the link's port for this keyboard; false when it is not there (the message goes into the table).
  std::function<bool(KeyboardLink& link, std::string& message)> choose;
  std::string serialNumber;  // as the keyboard gives it (8-bit); empty when it gives none
};

struct BatchOptions {
  bool verify = false;
  std::shared_ptr<const BackupFolder> backups;  // null: no backup
};

// The USB keyboards of a list as a batch: each path once, whatever the list held, and every backup name decided
// (PlanBackupNames) before the first transfer.
std::vector<BatchKeyboard> UsbBatchKeyboards(const std::vector<UsbKeyboardInfo>& found, int windowsVersion);

// The exit status: 0 only when every keyboard was written (and verified when asked).
int RunKeyboardBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                     const BatchOptions& options, LinkServices services);

}  // namespace zarvo::cli
