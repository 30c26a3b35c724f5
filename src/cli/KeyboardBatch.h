#pragma once
// zarvo-cli write with --all, --verify or --backup: one worker thread per keyboard, each with its own link and the
// protocol's own pauses, so a bench of keyboards takes about the time of one. On a terminal each keyboard has its
// own progress line; at the end a table says, per keyboard, what happened.
#include <functional>
#include <string>
#include <vector>

#include "KeyboardImage.h"
#include "KeyboardLink.h"

namespace zarvo::cli {

struct BatchKeyboard {
  std::string name;        // shown in the progress lines and the table: the keyboard's path, or "PS/2"
  std::string backupName;  // file name of its backup in the backup folder
  // Chooses the link's port for this keyboard; false when it is not there (the message goes into the table).
  std::function<bool(KeyboardLink& link, std::string& message)> choose;
};

struct BatchOptions {
  bool verify = false;
  std::string backupFolder;  // empty: no backup
};

// The exit status: 0 only when every keyboard was written (and verified when asked).
int RunKeyboardBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                     const BatchOptions& options, LinkServices services);

// A file name a person can tell the keyboard by: its serial number when the keyboard gives one that no other
// keyboard of the batch shares, its path otherwise, with every character that has a meaning in paths replaced.
std::string BackupFileName(const std::string& serialNumber, const std::string& path, bool serialIsUnique);

}  // namespace zarvo::cli
