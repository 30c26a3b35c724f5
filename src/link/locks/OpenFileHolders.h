#pragma once
// Which other process has a file open, found through /proc/PID/fd. A program that takes no lock (a browser tab
// with the keyboard, another configurator) still interleaves its reports with a transfer's; only its open file
// shows it. Only the processes this user may look into are seen: another user's are invisible without root.
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

struct FileHolder {
  int pid = 0;
  std::string name;  // the process's command name (/proc/PID/comm)
  // "NAME (pid N)"
  std::string Describe() const;
};

// The first process other than this one (by pid) that has any of `paths` open; nullopt when none is seen.
// `procRoot` is where proc is mounted ("/proc"); tests give a tree of their own.
std::optional<FileHolder> FindOtherHolder(const std::vector<std::string>& paths, const std::string& procRoot = "/proc");

}  // namespace zarvo
