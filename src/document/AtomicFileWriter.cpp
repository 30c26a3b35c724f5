#include "AtomicFileWriter.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {
namespace {

class PosixFileOperations final : public FileOperations {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override { return ::open(path.c_str(), flags, mode); }
  ssize_t Write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
  int Sync(int fd) override { return ::fsync(fd); }
  int Close(int fd) override { return ::close(fd); }
  int Rename(const std::string& from, const std::string& to) override { return ::rename(from.c_str(), to.c_str()); }
  int Unlink(const std::string& path) override { return ::unlink(path.c_str()); }
  int SetMode(int fd, mode_t mode) override { return ::fchmod(fd, mode); }
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is followed, so the file it names is replaced and the link itself stays.
std::string ResolveTarget(const std::string& path) {
  struct stat linkStatus {};
  if (::lstat(path.c_str(), &linkStatus) != 0 || !S_ISLNK(linkStatus.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

WriteResult Failed(WriteStep step, int error) { return {step, error}; }

// Removes the temporary file while keeping the errno of the step that failed.
WriteResult Abandon(FileOperations& operations, int fd, const std::string& temporary, WriteStep step) {
  const int error = errno;
  if (fd >= 0) operations.Close(fd);
  operations.Unlink(temporary);
  return Failed(step, error);
}

void SyncFolder(const std::string& folder) {
  // Makes the rename itself durable. Some file systems refuse to sync a folder; the file is in place either way.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileOperations& SystemFileOperations() {
  static PosixFileOperations operations;
  return operations;
}

std::string_view DescribeWriteStep(WriteStep step) {
  switch (step) {
    case WriteStep::None: return "nothing";
    case WriteStep::CheckTarget: return "opening the existing file for writing";
    case WriteStep::CreateTemporary: return "creating a temporary file in its folder";
    case WriteStep::Write: return "writing the data";
    case WriteStep::Sync: return "flushing the data to the disk";
    case WriteStep::Close: return "closing the temporary file";
    case WriteStep::Rename: return "replacing the file";
  }
  return "writing the file";
}

WriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomically(path, bytes, SystemFileOperations());
}

WriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                FileOperations& operations) {
  if (path.empty()) return Failed(WriteStep::CheckTarget, ENOENT);
  const std::string target = ResolveTarget(path);

  // An existing file must be one we could write in place: a read-only file stays protected even though the
  // rename below would not need its permission, and a folder or a device is never replaced by a file.
  struct stat targetStatus {};
  const bool targetExists = ::stat(target.c_str(), &targetStatus) == 0;
  if (targetExists) {
    if (S_ISDIR(targetStatus.st_mode)) return Failed(WriteStep::CheckTarget, EISDIR);
    if (!S_ISREG(targetStatus.st_mode)) return Failed(WriteStep::CheckTarget, EINVAL);
    const int probe = operations.Open(target, O_WRONLY | O_CLOEXEC, 0);
    if (probe < 0) return Failed(WriteStep::CheckTarget, errno);
    operations.Close(probe);
  }

  // A name of our own next to the target, so the rename stays within one file system.
  std::string temporary;
  int fd = -1;
  const std::string stem = target + ".saving-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = stem + std::to_string(attempt);
    fd = operations.Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failed(WriteStep::CreateTemporary, errno);
  }
  if (fd < 0) return Failed(WriteStep::CreateTemporary, EEXIST);
  if (targetExists) operations.SetMode(fd, targetStatus.st_mode & 07777);

  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = operations.Write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return Abandon(operations, fd, temporary, WriteStep::Write);
    }
    written += static_cast<std::size_t>(n);
  }
  if (operations.Sync(fd) != 0) return Abandon(operations, fd, temporary, WriteStep::Sync);
  if (operations.Close(fd) != 0) return Abandon(operations, -1, temporary, WriteStep::Close);
  if (operations.Rename(temporary, target) != 0) return Abandon(operations, -1, temporary, WriteStep::Rename);
  SyncFolder(FolderOf(target));
  return {};
}

}  // namespace zarvo
