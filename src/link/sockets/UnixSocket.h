#pragma once
// A connected Unix-domain stream socket that owns its descriptor. The simulator's services and their clients
// exchange small fixed-layout messages over it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zarvo {

class UnixSocket {
 public:
  // A peer that stops answering (a stopped or hung service) must not freeze the editor's GUI thread or a
  // roll-out script: every wait on the socket ends after this long unless SetTimeout says otherwise.
  static constexpr int kDefaultTimeoutMs = 5000;

  UnixSocket() = default;
  explicit UnixSocket(int fd) : fd_(fd) {}
  UnixSocket(UnixSocket&& other) noexcept : fd_(other.Release()), timeoutMs_(other.timeoutMs_) {}
  UnixSocket& operator=(UnixSocket&& other) noexcept;
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;
  ~UnixSocket() { Close(); }

  // Fails after `timeoutMs` when the service does not take the connection, for instance when it has stopped and
  // its listen queue is full; the socket it returns keeps `timeoutMs` for SendAll and ReceiveAll.
  static std::optional<UnixSocket> Connect(const std::string& path, int timeoutMs);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  // The longest one SendAll or ReceiveAll may take as a whole, however the peer doles out its bytes.
  void SetTimeout(int timeoutMs);
  bool SendAll(std::span<const std::uint8_t> bytes);
  bool ReceiveAll(std::span<std::uint8_t> bytes);
  void Close();
  int Release();

 private:
  int fd_ = -1;
  int timeoutMs_ = kDefaultTimeoutMs;
};

}  // namespace zarvo
