#include "locks/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace zarvo {
namespace {

class LockedFiles final : public KeyboardHold {
 public:
  ~LockedFiles() override {
    for (const int fd : fds_) ::close(fd);
  }
  void Add(int fd) { fds_.push_back(fd); }
  bool Empty() const { return fds_.empty(); }

 private:
  std::vector<int> fds_;
};

}  // namespace

HoldResult LockFiles(const std::vector<std::string>& paths, UnopenableLock unopenable) {
  auto locked = std::make_unique<LockedFiles>();
  for (const std::string& path : paths) {
    // Read-only is enough for the lock; a device node is opened without waiting and never becomes our terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Gone: nothing can transfer through it. Any other failure (no permission, say) leaves the keyboard unguarded,
    // and a transfer without its lock could meet another one mid-image: refused as a held lock is.
    if (fd < 0 && errno == ENOENT) continue;
    if (fd < 0 && (errno == EACCES || errno == EPERM) && unopenable == UnopenableLock::PassOver) continue;
    if (fd < 0) return {HoldStatus::Busy, nullptr, {}};
    int taken = 0;
    while ((taken = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (taken != 0) {
      const bool busy = errno == EWOULDBLOCK;
      ::close(fd);
      if (busy) return {HoldStatus::Busy, nullptr, {}};
      continue;
    }
    locked->Add(fd);
  }
  if (locked->Empty()) return {};
  return {HoldStatus::Held, std::move(locked), {}};
}

}  // namespace zarvo
