#include "sockets/UnixSocket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zarvo {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

Deadline DeadlineAfter(int timeoutMs) {
  return std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
}

// Milliseconds left until `deadline`, rounded up so that a wait never ends just before it; 0 once it passed.
int MillisecondsLeft(Deadline deadline) {
  const auto left = deadline - std::chrono::steady_clock::now();
  if (left <= std::chrono::steady_clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

// True when `fd` is ready for `events` before `deadline`; false with errno ETIMEDOUT when it is not.
bool WaitUntilReady(int fd, short events, Deadline deadline) {
  for (;;) {
    const int left = MillisecondsLeft(deadline);
    if (left == 0) {
      errno = ETIMEDOUT;
      return false;
    }
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, left);
    if (ready > 0) return true;
    if (ready < 0 && errno != EINTR) return false;
  }
}

void SetSendTimeout(int fd, int timeoutMs) {
  timeval timeout{};
  timeout.tv_sec = timeoutMs / 1000;
  timeout.tv_usec = (timeoutMs % 1000) * 1000;
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

}  // namespace

UnixSocket& UnixSocket::operator=(UnixSocket&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.Release();
    timeoutMs_ = other.timeoutMs_;
  }
  return *this;
}

std::optional<UnixSocket> UnixSocket::Connect(const std::string& path, int timeoutMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  UnixSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.IsOpen()) return std::nullopt;
  socket.SetTimeout(timeoutMs);
  const Deadline deadline = DeadlineAfter(timeoutMs);
  for (;;) {
    // When the service's listen queue is full, Linux lets a blocking connect wait for room, for at most the
    // send time-out; without one it would wait for as long as the service stays stuck.
    const int left = MillisecondsLeft(deadline);
    if (left == 0) return std::nullopt;
    SetSendTimeout(socket.fd_, left);
    if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EINPROGRESS) return std::nullopt;
    // A system that completes the connection in the background: wait for it, then ask how it ended.
    if (!WaitUntilReady(socket.fd_, POLLOUT, deadline)) return std::nullopt;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(socket.fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) return std::nullopt;
    break;
  }
  return socket;
}

void UnixSocket::SetTimeout(int timeoutMs) { timeoutMs_ = std::max(timeoutMs, 0); }

bool UnixSocket::SendAll(std::span<const std::uint8_t> bytes) {
  const Deadline deadline = DeadlineAfter(timeoutMs_);
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    if (!WaitUntilReady(fd_, POLLOUT, deadline)) return false;
    // A peer that went away must not kill the program with SIGPIPE; a full buffer sends what fits.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

bool UnixSocket::ReceiveAll(std::span<std::uint8_t> bytes) {
  const Deadline deadline = DeadlineAfter(timeoutMs_);
  std::size_t received = 0;
  while (fd_ >= 0 && received < bytes.size()) {
    if (!WaitUntilReady(fd_, POLLIN, deadline)) return false;
    const ssize_t n = ::recv(fd_, bytes.data() + received, bytes.size() - received, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n == 0) errno = ECONNRESET;  // the peer closed: its end of the connection is gone
    if (n <= 0) return false;
    received += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

void UnixSocket::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int UnixSocket::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

}  // namespace zarvo
