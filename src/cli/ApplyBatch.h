#pragma once
// zarvo-cli apply: every chosen keyboard brought to the template at once (one worker per keyboard, as write --all),
// writing only those that differ, and a report that says per keyboard what was done: a table, or one JSON object
// for configuration management (Ansible and the like), which derives "changed" and "failed" from it.
#include <string>
#include <vector>

#include "KeyboardBatch.h"
#include "KeyboardImage.h"
#include "KeyboardLink.h"

namespace zarvo::cli {

// --check: some keyboard differs from the template (and none failed): a run would write it.
inline constexpr int kExitChangesDue = 4;

struct ApplyOptions {
  bool check = false;
  bool json = false;
  std::string backupFolder;  // empty: no backup
  std::string templatePath;  // as given, for the JSON
};

// 0 when every keyboard ends holding the template (written or not), kExitFailure when any failed, and with
// --check kExitChangesDue when any would be written.
int RunApplyBatch(const std::vector<BatchKeyboard>& keyboards, const KeyboardImage& image,
                  const ApplyOptions& options, LinkServices services);

// The JSON object of a run that touched no keyboard (no keyboard found, a template refused), so a script that
// reads standard output gets an answer it can parse.
void PrintApplyRefusal(const ApplyOptions& options, const std::string& message);

}  // namespace zarvo::cli
