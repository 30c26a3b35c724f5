#include "AtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <optional>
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
  int Truncate(int fd, off_t length) override { return ::ftruncate(fd, length); }
  int LinkNoReplace(const std::string& from, const std::string& to) override {
    if (::link(from.c_str(), to.c_str()) == 0) return 0;
    // File systems without hard links (FAT on a USB stick) still know a rename that refuses to replace.
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return -1;
#ifdef RENAME_NOREPLACE
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
    return -1;
#endif
  }
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A symbolic link is followed, so the file it names is replaced and the link itself stays: a user may keep a link
// to their own file. As the kernel's protected-symlinks rule does, a link in a world-writable folder with the
// sticky bit (/tmp) is followed only when it belongs to us or to the folder's owner; anyone can plant a link there,
// and following it would let them choose which of our files gets overwritten. Each link of a chain is checked
// where it lies; nullopt (errno EACCES) when one may not be followed.
std::optional<std::string> ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat linkStatus {};
    // A link that leads nowhere is not followed out of its folder: the saved file takes the link's place.
    if (::lstat(current.c_str(), &linkStatus) != 0) return path;
    if (!S_ISLNK(linkStatus.st_mode)) return current;
    const std::string folder = FolderOf(current);
    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) == 0 && (folderStatus.st_mode & S_ISVTX) != 0 &&
        (folderStatus.st_mode & S_IWOTH) != 0 && linkStatus.st_uid != ::geteuid() &&
        linkStatus.st_uid != folderStatus.st_uid) {
      errno = EACCES;
      return std::nullopt;
    }
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    current = target.front() == '/' ? target : (folder == "/" ? "" : folder) + "/" + target;
  }
  errno = ELOOP;
  return std::nullopt;
}

WriteResult Failed(WriteStep step, int error, bool inPlace = false) { return {step, error, inPlace}; }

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

// A folder the user may not write to, or one that lets nobody but a file's owner replace it (the sticky bit).
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

// What is known of the target before anything is written.
struct TargetCheck {
  WriteResult result;  // a failed CheckTarget when the target can never be written
  std::string path;    // the file itself, behind a symbolic link
  bool exists = false;
  mode_t mode = 0;
};

// An existing file must be one we could write in place: a read-only file stays protected even though the rename
// would not need its permission, and a folder or a device is never replaced by a file.
TargetCheck CheckTarget(const std::string& path, FileOperations& operations) {
  TargetCheck check;
  if (path.empty()) {
    check.result = Failed(WriteStep::CheckTarget, ENOENT);
    return check;
  }
  const std::optional<std::string> resolved = ResolveTarget(path);
  if (!resolved) {
    check.result = Failed(WriteStep::CheckTarget, errno);
    return check;
  }
  check.path = *resolved;
  struct stat status {};
  if (::stat(check.path.c_str(), &status) != 0) {
    // A missing file is made; a name too long for the folder or a folder that cannot be searched is not.
    if (errno != ENOENT) check.result = Failed(WriteStep::CheckTarget, errno);
    return check;
  }
  check.exists = true;
  check.mode = status.st_mode & 07777;
  if (S_ISDIR(status.st_mode)) {
    check.result = Failed(WriteStep::CheckTarget, EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    check.result = Failed(WriteStep::CheckTarget, EINVAL);
  } else {
    const int probe = operations.Open(check.path, O_WRONLY | O_CLOEXEC, 0);
    if (probe < 0) {
      check.result = Failed(WriteStep::CheckTarget, errno);
    } else {
      operations.Close(probe);
    }
  }
  return check;
}

// A name of our own next to the target, so the rename stays within one file system. It is short whatever the
// target's name, so a name near the file system's limit can be saved, and hidden, so it stays out of file lists.
int CreateTemporary(FileOperations& operations, const std::string& folder, std::string& temporary,
                    mode_t mode = 0666) {
  const std::string stem = (folder == "/" ? std::string() : folder) + "/.zarvo-" + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = stem + std::to_string(attempt) + ".tmp";
    const int fd = operations.Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes all bytes, through short writes and interrupted calls; false with errno set when the disk refuses.
bool WriteAll(FileOperations& operations, int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = operations.Write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

WriteResult RewriteInPlace(FileOperations& operations, const std::string& target, std::span<const std::uint8_t> bytes) {
  // Not truncated on opening: a write that fails at once then leaves the old bytes where they were.
  const int fd = operations.Open(target, O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) return Failed(WriteStep::CheckTarget, errno);
  WriteStep failed = WriteStep::None;
  if (!WriteAll(operations, fd, bytes)) {
    failed = WriteStep::Write;
  } else if (operations.Truncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    failed = WriteStep::Truncate;
  } else if (operations.Sync(fd) != 0) {
    failed = WriteStep::Sync;
  }
  if (failed != WriteStep::None) {
    const int error = errno;
    operations.Close(fd);
    return Failed(failed, error, true);
  }
  if (operations.Close(fd) != 0) return Failed(WriteStep::Close, errno, true);
  return {WriteStep::None, 0, true};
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
    case WriteStep::Truncate: return "cutting the file to its new length";
    case WriteStep::Publish: return "giving the file its name";
  }
  return "writing the file";
}

WriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  return WriteFileAtomically(path, bytes, SystemFileOperations());
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes) {
  return WriteFileAtomically(path, bytes, SystemFileOperations());
}

WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes, FileOperations& operations) {
  return WriteFileAtomically(
      path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
      operations);
}

WriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                FileOperations& operations) {
  const TargetCheck target = CheckTarget(path, operations);
  if (!target.result.Ok()) return target.result;
  const std::string folder = FolderOf(target.path);

  std::string temporary;
  const int fd = CreateTemporary(operations, folder, temporary);
  if (fd < 0) {
    if (target.exists && FolderRefuses(errno)) return RewriteInPlace(operations, target.path, bytes);
    return Failed(WriteStep::CreateTemporary, errno);
  }
  if (target.exists) operations.SetMode(fd, target.mode);

  if (!WriteAll(operations, fd, bytes)) return Abandon(operations, fd, temporary, WriteStep::Write);
  if (operations.Sync(fd) != 0) return Abandon(operations, fd, temporary, WriteStep::Sync);
  if (operations.Close(fd) != 0) return Abandon(operations, -1, temporary, WriteStep::Close);
  if (operations.Rename(temporary, target.path) != 0) {
    const WriteResult failed = Abandon(operations, -1, temporary, WriteStep::Rename);
    if (target.exists && FolderRefuses(failed.error)) return RewriteInPlace(operations, target.path, bytes);
    return failed;
  }
  SyncFolder(folder);
  return {};
}

WriteResult CreateFileExclusively(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                  FileOperations& operations) {
  if (path.empty()) return Failed(WriteStep::CheckTarget, ENOENT);
  const std::string folder = FolderOf(path);
  std::string temporary;
  const int fd = CreateTemporary(operations, folder, temporary, mode);
  if (fd < 0) return Failed(WriteStep::CreateTemporary, errno);
  // The process's umask may have taken bits away; a backup is readable by its owner whatever the umask.
  operations.SetMode(fd, mode);
  if (!WriteAll(operations, fd, bytes)) return Abandon(operations, fd, temporary, WriteStep::Write);
  if (operations.Sync(fd) != 0) return Abandon(operations, fd, temporary, WriteStep::Sync);
  if (operations.Close(fd) != 0) return Abandon(operations, -1, temporary, WriteStep::Close);
  if (operations.LinkNoReplace(temporary, path) != 0) return Abandon(operations, -1, temporary, WriteStep::Publish);
  // After a rename the temporary name is gone already; after a link it is the second name of the file.
  operations.Unlink(temporary);
  SyncFolder(folder);
  return {};
}

WriteResult CheckFileWritable(const std::string& path, FileOperations& operations) {
  const TargetCheck target = CheckTarget(path, operations);
  if (!target.result.Ok()) return target.result;
  std::string temporary;
  const int fd = CreateTemporary(operations, FolderOf(target.path), temporary);
  if (fd < 0) {
    // The file itself was opened for writing above, so it can be rewritten in place.
    if (target.exists && FolderRefuses(errno)) return {WriteStep::None, 0, true};
    return Failed(WriteStep::CreateTemporary, errno);
  }
  operations.Close(fd);
  operations.Unlink(temporary);
  return {};
}

}  // namespace zarvo
