/*
 * Wraps a Unix-domain stream socket descriptor with move-only ownership: Connect builds one,
 * SendAll and ReceiveAll loop until a whole buffer has moved, and Close or Release end ownership.
 * An fd_ of -1 means no descriptor, and the transfers check it on every pass, so a closed socket
 * makes them fail.
 */
#include "UnixSocket.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zarvo {

UnixSocket& UnixSocket::operator=(UnixSocket&& other) noexcept {
  // Without this check a self-move would close the descriptor and then take -1 from Release.
  if (this != &other) {
    Close();
    fd_ = other.Release();
  }
  return *this;
}

std::optional<UnixSocket> UnixSocket::Connect(const std::string& path, int timeoutMs) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path needs room for the terminating zero, which the memcpy copies too, so a path filling
  // it exactly is refused.
  if (path.empty() || path.size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  UnixSocket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.IsOpen()) return std::nullopt;
  // On a failed connect the local socket's destructor closes the descriptor.
  if (::connect(socket.fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return std::nullopt;
  socket.SetTimeout(timeoutMs);
  return socket;
}

void UnixSocket::SetTimeout(int timeoutMs) {
  if (fd_ < 0) return;
  timeval timeout{};
  // For example 2500 ms gives 2 s and 500000 µs; 0 sets no time limit at all.
  timeout.tv_sec = timeoutMs / 1000;
  timeout.tv_usec = (timeoutMs % 1000) * 1000;
  ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  ::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool UnixSocket::SendAll(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // A peer that went away must not kill the program with SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A zero return (peer closed) or any error but EINTR ends the transfer, leaving errno for the
    // caller.
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

bool UnixSocket::ReceiveAll(std::span<std::uint8_t> bytes) {
  std::size_t received = 0;
  while (fd_ >= 0 && received < bytes.size()) {
    const ssize_t n = ::recv(fd_, bytes.data() + received, bytes.size() - received, 0);
    if (n < 0 && errno == EINTR) continue;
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
