#pragma once
// Test double of FileOperations: the real system calls, except one chosen call that fails with a chosen errno.
// Tests run as root, where permission bits stop nothing, so a read-only folder or a full disk is made here.
#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <optional>
#include <string>

#include "AtomicFileWriter.h"

namespace zarvo::testing {

class FaultInjectingFileOperations final : public FileOperations {
 public:
  enum class Call {
    OpenExisting,  // opening a file without creating it (the check of the existing target)
    OpenNew,       // creating a file (the temporary file)
    Write,
    Sync,
    Close,
    Rename,
  };

  // The call fails with `error`. For Write, `bytesAccepted` bytes are written first (a disk that fills up).
  void FailOn(Call call, int error, std::size_t bytesAccepted = 0) {
    fault_ = Fault{call, error, bytesAccepted};
    written_ = 0;
  }
  // Back to the real calls only.
  void Reset() {
    fault_.reset();
    written_ = 0;
  }
  int Unlinks() const { return unlinks_; }
  int Renames() const { return renames_; }

  int Open(const std::string& path, int flags, mode_t mode) override {
    if (Fails((flags & O_CREAT) != 0 ? Call::OpenNew : Call::OpenExisting)) return -1;
    return system_.Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (fault_ && fault_->call == Call::Write) {
      const std::size_t room = fault_->bytesAccepted - written_;
      if (room == 0) {
        errno = fault_->error;
        return -1;
      }
      if (size > room) size = room;
    }
    const ssize_t n = system_.Write(fd, data, size);
    if (n > 0) written_ += static_cast<std::size_t>(n);
    return n;
  }
  int Sync(int fd) override { return Fails(Call::Sync) ? -1 : system_.Sync(fd); }
  int Close(int fd) override {
    // A failed close still releases the descriptor, as the system's does.
    if (Fails(Call::Close)) {
      const int error = errno;
      system_.Close(fd);
      errno = error;
      return -1;
    }
    return system_.Close(fd);
  }
  int Rename(const std::string& from, const std::string& to) override {
    ++renames_;
    return Fails(Call::Rename) ? -1 : system_.Rename(from, to);
  }
  int Unlink(const std::string& path) override {
    ++unlinks_;
    return system_.Unlink(path);
  }
  int SetMode(int fd, mode_t mode) override { return system_.SetMode(fd, mode); }

 private:
  struct Fault {
    Call call;
    int error;
    std::size_t bytesAccepted;
  };
  bool Fails(Call call) {
    if (!fault_ || fault_->call != call) return false;
    errno = fault_->error;
    return true;
  }

  FileOperations& system_ = SystemFileOperations();
  std::optional<Fault> fault_;
  std::size_t written_ = 0;
  int unlinks_ = 0;
  int renames_ = 0;
};

}  // namespace zarvo::testing
