/*
 * Finds another process that has any of the given files open by walking the numeric entries of
 * procRoot and stat-ing every link under each one's fd folder. The wanted files are reduced to
 * device and inode first; a path that cannot be stat-ed drops out, and when none is left no
 * process is looked at. This process is skipped by its pid, and the first match in directory order
 * ends the walk, giving that pid and the first line of its comm file.
 */
#include "locks/OpenFileHolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// A file's identity as stat reports it; the defaulted equality compares both fields and serves the
// std::find in FindOtherHolder.
struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

// Only an all-digit, non-empty name is a process entry; other entries of proc are passed over.
bool IsPid(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "?" when comm cannot be read or its first line is empty, for instance when the process ended
// after its open file was seen.
std::string CommandName(const fs::path& process) {
  std::ifstream comm(process / "comm");
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "?" : name;
}

}  // namespace

std::string FileHolder::Describe() const { return name + " (pid " + std::to_string(pid) + ")"; }

std::optional<FileHolder> FindOtherHolder(const std::vector<std::string>& paths, const std::string& procRoot) {
  // Compared by device and inode: a node reached through another path (a udev symlink) is the same file.
  std::vector<FileId> wanted;
  for (const std::string& path : paths) {
    if (const std::optional<FileId> id = IdOf(path)) wanted.push_back(*id);
  }
  if (wanted.empty()) return std::nullopt;
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  for (fs::directory_iterator process(procRoot, error), end; !error && process != end; process.increment(error)) {
    const std::string pid = process->path().filename().string();
    // The pid is compared as text, so this process's own entry is the one skipped.
    if (!IsPid(pid) || pid == self) continue;
    std::error_code fdError;
    // A process of another user, or one that ended meanwhile, cannot be looked into: it is passed over.
    for (fs::directory_iterator fd(process->path() / "fd", fdError), fdEnd; !fdError && fd != fdEnd;
         fd.increment(fdError)) {
      // stat follows the fd link to the opened file, so its device and inode compare with those of
      // the wanted nodes.
      const std::optional<FileId> id = IdOf(fd->path().string());
      if (!id || std::find(wanted.begin(), wanted.end(), *id) == wanted.end()) continue;
      return FileHolder{std::stoi(pid), CommandName(process->path())};
    }
  }
  return std::nullopt;
}

}  // namespace zarvo
