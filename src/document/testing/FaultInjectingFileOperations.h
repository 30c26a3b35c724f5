#pragma once
// Test double of FileOperations: the real system calls, except chosen calls that fail with a chosen errno.
// Tests run as root, where permission bits stop nothing, so a read-only folder or a full disk is made here.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <vector>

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
    Truncate,
    Link,  // giving the finished file its name without replacing anything
  };

  // The call fails with `error`. For Write, `bytesAccepted` bytes are written first (a disk that fills up).
  void FailOn(Call call, int error, std::size_t bytesAccepted = 0) {
    Reset();
    AlsoFailOn(call, error, bytesAccepted);
  }
  // A further failing call besides those already set (a folder that refuses new files and then a full disk).
  void AlsoFailOn(Call call, int error, std::size_t bytesAccepted = 0) {
    faults_.push_back(Fault{call, error, bytesAccepted});
    if (call == Call::Write) written_ = 0;  // the disk fills up from now on
  }
  // Back to the real calls only.
  void Reset() {
    faults_.clear();
    written_ = 0;
  }
  int Unlinks() const { return unlinks_; }
  int Renames() const { return renames_; }

  // What the next Write calls do, one entry per call, before calls go to the disk in full again.
  struct WriteOutcome {
    enum class Kind { Short, Interrupted, Nothing } kind;
    std::size_t bytes = 0;
    // At most `n` bytes go to the disk and the call reports them, as a pipe or a signal can make it.
    static WriteOutcome Short(std::size_t n) { return {Kind::Short, n}; }
    // Nothing written, -1 with EINTR: a signal came first.
    static WriteOutcome Interrupted() { return {Kind::Interrupted, 0}; }
    // Nothing written and 0 returned, which a disk that has no more room may do.
    static WriteOutcome Nothing() { return {Kind::Nothing, 0}; }
  };
  void ScriptWrites(std::vector<WriteOutcome> outcomes) { script_.assign(outcomes.begin(), outcomes.end()); }
  int Writes() const { return writes_; }

  // The next `count` files the writer creates (every one for kAlways) are found already there, left behind by a save
  // that never finished: each is made with kLeftoverBytes just before the call, so the writer's own call meets it.
  static constexpr int kAlways = -1;
  static constexpr std::string_view kLeftoverBytes = "left by an earlier save";
  void LeaveFilesBehind(int count) { leftovers_ = count; }
  const std::vector<std::string>& LeftFiles() const { return leftFiles_; }

  int Open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & O_CREAT) != 0 && leftovers_ != 0) {
      if (leftovers_ > 0) --leftovers_;
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) {
        const ssize_t ignored = ::write(fd, kLeftoverBytes.data(), kLeftoverBytes.size());
        static_cast<void>(ignored);
        ::close(fd);
        leftFiles_.push_back(path);
      }
    }
    if (Fails((flags & O_CREAT) != 0 ? Call::OpenNew : Call::OpenExisting)) return -1;
    return system_.Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    ++writes_;
    if (!script_.empty()) {
      const WriteOutcome next = script_.front();
      script_.pop_front();
      switch (next.kind) {
        case WriteOutcome::Kind::Interrupted:
          errno = EINTR;
          return -1;
        case WriteOutcome::Kind::Nothing:
          return 0;
        case WriteOutcome::Kind::Short:
          size = std::min(size, next.bytes);
          break;
      }
    }
    if (const Fault* fault = Find(Call::Write)) {
      const std::size_t room = fault->bytesAccepted - written_;
      if (room == 0) {
        errno = fault->error;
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
  int Truncate(int fd, off_t length) override { return Fails(Call::Truncate) ? -1 : system_.Truncate(fd, length); }
  int LinkNoReplace(const std::string& from, const std::string& to) override {
    return Fails(Call::Link) ? -1 : system_.LinkNoReplace(from, to);
  }

 private:
  struct Fault {
    Call call;
    int error;
    std::size_t bytesAccepted;
  };
  const Fault* Find(Call call) const {
    for (const Fault& fault : faults_)
      if (fault.call == call) return &fault;
    return nullptr;
  }
  bool Fails(Call call) {
    const Fault* fault = Find(call);
    if (fault == nullptr) return false;
    errno = fault->error;
    return true;
  }

  FileOperations& system_ = SystemFileOperations();
  std::vector<Fault> faults_;
  std::size_t written_ = 0;
  int unlinks_ = 0;
  int renames_ = 0;
  std::deque<WriteOutcome> script_;
  int writes_ = 0;
  int leftovers_ = 0;
  std::vector<std::string> leftFiles_;
};

}  // namespace zarvo::testing
