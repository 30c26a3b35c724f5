#pragma once
// Crash-safe replacement of a whole file. A template file is the keyboard image byte for byte and a half-written
// one cannot be told apart from a damaged keyboard, so a file is not written in place where that can be avoided:
// the bytes go to a temporary file with a short name of its own in the same folder, are flushed to the disk, and
// the temporary file is renamed over the target. When any step fails the temporary file is removed and the old
// file stays exactly as it was.
//
// A writable file in a folder that refuses new files (or refuses replacing the file, as a shared folder with the
// sticky bit does) can only be rewritten in place. Then the bytes go straight into the file, which is cut to the
// new length and flushed; a failure on the way can leave the file holding part of the new bytes and part of the
// old ones, and the result says so (WriteResult::inPlace).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zarvo {

// The system calls the writer makes, behind an interface so tests can make any one of them fail (a read-only
// folder when the tests run as root, a full disk). Each returns what the system call returns and sets errno.
class FileOperations {
 public:
  virtual ~FileOperations() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
  virtual ssize_t Write(int fd, const void* data, std::size_t size) = 0;
  virtual int Sync(int fd) = 0;  // fsync
  virtual int Close(int fd) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Unlink(const std::string& path) = 0;
  virtual int SetMode(int fd, mode_t mode) = 0;  // fchmod
  virtual int Truncate(int fd, off_t length) = 0;  // ftruncate
  // Gives the file `from` the further name `to`, never replacing what is at `to` (a symbolic link there included):
  // fails with EEXIST instead. link(), or a rename that refuses to replace where the file system has no links.
  virtual int LinkNoReplace(const std::string& from, const std::string& to) = 0;
};

// The real system calls.
FileOperations& SystemFileOperations();

enum class WriteStep {
  None,             // everything succeeded
  CheckTarget,      // the existing file may not be written (read-only file, no permission, a folder)
  CreateTemporary,  // no temporary file could be made in the target's folder
  Write,            // writing the bytes failed (for example a full disk)
  Sync,             // flushing to the disk failed
  Close,            // closing the temporary file failed
  Rename,           // the temporary file could not replace the target
  Truncate,         // cutting a file rewritten in place to its new length failed
  Publish,          // the finished file could not take its name; EEXIST: a file of that name exists already
};

struct WriteResult {
  WriteStep failedStep = WriteStep::None;
  int error = 0;  // errno of the failed step
  // The folder allowed no temporary file, so the file itself was opened and rewritten. After a failure it may
  // hold part of the new bytes: the old contents are no longer intact.
  bool inPlace = false;
  bool Ok() const { return failedStep == WriteStep::None; }
};

// A short phrase for a failed step ("writing the file"), for messages.
std::string_view DescribeWriteStep(WriteStep step);

WriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes);
WriteResult WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                                FileOperations& operations);
WriteResult WriteFileAtomically(const std::string& path, std::string_view bytes, FileOperations& operations);

// A file that must never replace another one (a keyboard's backup: an older file of that name may be the only copy
// of what a keyboard held). The bytes go to a temporary file of our own (created exclusively, never through a
// symbolic link), are flushed, and the file then takes its name with a call that fails when anything, a symbolic
// link too, is there already (WriteStep::Publish, EEXIST). So the name appears only with the whole file behind it,
// nothing existing is touched, and no link planted in the folder is followed. `mode` is the new file's mode.
WriteResult CreateFileExclusively(const std::string& path, std::span<const std::uint8_t> bytes, mode_t mode,
                                  FileOperations& operations = SystemFileOperations());

// Whether WriteFileAtomically could write the file now, without changing anything: the checks of an existing
// target, and a temporary file made and removed again in its folder. For a long job whose result is saved at
// the end, so a destination that cannot be written is known before the job starts.
WriteResult CheckFileWritable(const std::string& path, FileOperations& operations = SystemFileOperations());

}  // namespace zarvo
