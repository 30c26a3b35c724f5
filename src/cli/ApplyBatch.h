#pragma once
// zarvo-cli apply: every chosen keyboard brought to the template at once (one worker per keyboard, as write --all),
// writing only those that differ, and a report that says per keyboard what was done: a table, or one JSON object
// for configuration management (Ansible and the like), which derives "changed" and "failed" from it.
#include <memory>
#include <string>
#include <vector>

#include "BackupFolder.h"
#include "KeyboardBatch.h"
#include "KeyboardImage.h"
#include "KeyboardModels.h"
#include "protocol/KeyboardLink.h"

namespace zarvo::cli {

// --check: some keyboard differs from the template (and none failed): a run would write it.
inline constexpr int kExitChangesDue = 4;

struct ApplyOptions {
  bool check = false;
  bool json = false;
  // The model whose keys and settings name what differs.
  const KeyboardModel* model = FindModel(kDefaultModelCode);
  std::shared_ptr<const BackupFolder> backups;  // null: no backup
  std::string templatePath;  // as given, for the JSON
};

// 0 when every keyboard ends holding the template (written or not), kExitFailure when any failed, and with
// --check kExitChangesDue when any would be written.
int RunApplyBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                  const ApplyOptions& options, LinkServices services);

struct KeptImage {
  std::string path;   // where the image is kept; empty when it could not be
  std::string error;  // why not
};

// What a keyboard that is about to be written holds, kept in `folder` under its planned name. An earlier run may
// have kept it already (a rerun after the keyboard failed before its write took): a file there that holds the same
// bytes is that backup. A file of that name with other bytes may be the only copy of an older image, so it is never
// replaced: the image goes under the next free name, NAME+2.tpl, NAME+3.tpl, ... ('+' is never part of a planned
// name). Otherwise the rules of every backup hold: the template checks first, a new file of mode 0600, no link
// followed. So nothing a keyboard held is lost, and a rerun goes through.
KeptImage KeepPreviousImage(const BackupFolder& folder, const std::string& plannedName, const KeyboardImage& image);

// The JSON object of a run that touched no keyboard (no keyboard found, a template refused), so a script that
// reads standard output gets an answer it can parse.
void PrintApplyRefusal(const ApplyOptions& options, const std::string& message);

}  // namespace zarvo::cli
