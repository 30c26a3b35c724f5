#include "AtomicFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>

#include "SystemFiles.h"

namespace zarvo {
namespace {

class RealFileOperations final : public FileOperations {
 public:
  int Open(const std::string& path, int flags, mode_t mode) override { return files::Open(path, flags, mode); }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    return static_cast<ssize_t>(files::Write(fd, data, size));
  }
  int Sync(int fd) override { return files::Sync(fd); }
  int Close(int fd) override { return files::Close(fd); }
  int Rename(const std::string& from, const std::string& to) override { return files::Rename(from, to); }
  int Unlink(const std::string& path) override { return files::Unlink(path); }
  int SetMode(int fd, mode_t mode) override { return files::SetMode(fd, mode); }
  int Truncate(int fd, off_t length) override { return files::Truncate(fd, length); }
  int LinkNoReplace(const std::string& from, const std::string& to) override { return files::LinkNoReplace(from, to); }
};

WriteResult Failed(WriteStep step, int error, bool inPlace = false) { return {step, error, inPlace}; }

// Removes the temporary file while keeping the errno of the step that failed.
WriteResult Abandon(FileOperations& operations, int fd, const std::string& temporary, WriteStep step) {
  const int error = errno;
  if (fd >= 0) operations.Close(fd);
  operations.Unlink(temporary);
  return Failed(step, error);
}

// A folder the user may not write to, or one that lets nobody but a file's owner replace it (the sticky bit).
bool FolderRefuses(int error) { return error == EACCES || error == EPERM; }

// What is known of the target before anything is written.
struct TargetCheck {
  WriteResult result;  // a failed CheckTarget when the target can never be written
  std::string path;    // the file itself, behind a symbolic link
  bool exists = false;
  // What the new file takes over from the one it replaces; nullopt: the mode a new file gets.
  std::optional<mode_t> mode;
};

// Only the owner's own choice of permissions is kept, and never set-user-id, set-group-id or sticky bits: copied
// from another user's file they would hand our bytes their file's rights (a set-user-id file of ours, writable by
// them).
std::optional<mode_t> ModeToKeep(const files::Status& status) {
  if (!status.ours) return std::nullopt;
  return static_cast<mode_t>(status.mode & 0777);
}

// An existing file must be one we could write in place: a read-only file stays protected even though the rename
// would not need its permission, and a folder or a device is never replaced by a file.
TargetCheck CheckTarget(const std::string& path, FileOperations& operations) {
  TargetCheck check;
  if (path.empty()) {
    check.result = Failed(WriteStep::CheckTarget, ENOENT);
    return check;
  }
  const std::optional<std::string> resolved = files::ResolveLink(path);
  if (!resolved) {
    check.result = Failed(WriteStep::CheckTarget, errno);
    return check;
  }
  check.path = *resolved;
  const files::Status status = files::StatusOf(check.path);
  if (status.kind == files::Kind::Missing) {
    // A missing file is made; a name too long for the folder or a folder that cannot be searched is not.
    if (status.error != ENOENT) check.result = Failed(WriteStep::CheckTarget, status.error);
    return check;
  }
  check.exists = true;
  check.mode = ModeToKeep(status);
  if (status.kind == files::Kind::Directory) {
    check.result = Failed(WriteStep::CheckTarget, EISDIR);
  } else if (status.kind != files::Kind::Regular) {
    check.result = Failed(WriteStep::CheckTarget, EINVAL);
  } else {
    const int probe = operations.Open(check.path, O_WRONLY | files::kCloseOnExec, 0);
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
  const std::string stem = ".zarvo-" + std::to_string(files::ProcessId()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = files::InFolder(folder, stem + std::to_string(attempt) + ".tmp");
    const int fd =
        operations.Open(temporary, O_WRONLY | O_CREAT | O_EXCL | files::kNoFollow | files::kCloseOnExec, mode);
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
  const int fd = operations.Open(target, O_WRONLY | files::kCloseOnExec, 0);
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
  static RealFileOperations operations;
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
  const std::string folder = files::FolderOf(target.path);

  std::string temporary;
  const int fd = CreateTemporary(operations, folder, temporary);
  if (fd < 0) {
    if (target.exists && FolderRefuses(errno)) return RewriteInPlace(operations, target.path, bytes);
    return Failed(WriteStep::CreateTemporary, errno);
  }
  if (target.mode) operations.SetMode(fd, *target.mode);

  if (!WriteAll(operations, fd, bytes)) return Abandon(operations, fd, temporary, WriteStep::Write);
  if (operations.Sync(fd) != 0) return Abandon(operations, fd, temporary, WriteStep::Sync);
  if (operations.Close(fd) != 0) return Abandon(operations, -1, temporary, WriteStep::Close);
  if (operations.Rename(temporary, target.path) != 0) {
    const WriteResult failed = Abandon(operations, -1, temporary, WriteStep::Rename);
    if (target.exists && FolderRefuses(failed.error)) return RewriteInPlace(operations, target.path, bytes);
    return failed;
  }
  files::SyncFolder(folder);
  return {};
}

WriteResult CreateFileExclusively(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                  FileOperations& operations) {
  if (path.empty()) return Failed(WriteStep::CheckTarget, ENOENT);
  const std::string folder = files::FolderOf(path);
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
  files::SyncFolder(folder);
  return {};
}

WriteResult CheckFileWritable(const std::string& path, FileOperations& operations) {
  const TargetCheck target = CheckTarget(path, operations);
  if (!target.result.Ok()) return target.result;
  std::string temporary;
  const int fd = CreateTemporary(operations, files::FolderOf(target.path), temporary);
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
