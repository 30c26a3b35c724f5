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
  UnixSocket() = default;
  explicit UnixSocket(int fd) : fd_(fd) {}
  UnixSocket(UnixSocket&& other) noexcept : fd_(other.Release()) {}
  UnixSocket& operator=(UnixSocket&& other) noexcept;
  UnixSocket(const UnixSocket&) = delete;
  UnixSocket& operator=(const UnixSocket&) = delete;
  ~UnixSocket() { Close(); }

  // A peer that does not answer within `timeoutMs` makes the exchange fail instead of hanging the caller.
  static std::optional<UnixSocket> Connect(const std::string& path, int timeoutMs);

  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }
  void SetTimeout(int timeoutMs);
  bool SendAll(std::span<const std::uint8_t> bytes);
  bool ReceiveAll(std::span<std::uint8_t> bytes);
  void Close();
  int Release();

 private:
  int fd_ = -1;
};

}  // namespace zarvo
