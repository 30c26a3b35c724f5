#include "UnixSocketPortDriver.h"

#include <cerrno>
#include <utility>

#include "PortServiceWire.h"

namespace zarvo {

UnixSocketPortDriver::UnixSocketPortDriver(std::string path, int timeoutMs)
    : path_(std::move(path)), timeoutMs_(timeoutMs) {}

bool UnixSocketPortDriver::Open() {
  auto socket = UnixSocket::Connect(path_, timeoutMs_);
  if (!socket) return false;
  socket_ = std::move(*socket);
  opened_ = true;
  return true;
}

void UnixSocketPortDriver::Close() {
  socket_.Close();
  opened_ = false;
}

namespace {

constexpr int kMaxStaleReplies = 8;

// The service went away under an open connection (it was restarted): nothing of this request reached it, or it
// closed before answering. Every port request may be sent again: reading or writing package N twice does the same.
bool ConnectionBroken(int error) {
  return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNREFUSED;
}

}  // namespace

bool UnixSocketPortDriver::Reconnect() {
  auto socket = UnixSocket::Connect(path_, timeoutMs_);
  if (!socket) return false;
  socket_ = std::move(*socket);
  return true;
}

std::optional<PortReply> UnixSocketPortDriver::Exchange(const PortBuffer& input) {
  const std::uint32_t number = ++lastNumber_;
  if (!socket_.SendAll(EncodePortRequestFrame(number, input))) return std::nullopt;
  for (int stale = 0; stale < kMaxStaleReplies; ++stale) {
    PortReplyFrame frame{};
    if (!socket_.ReceiveAll(frame)) return std::nullopt;
    PortReply reply;
    if (DecodePortReplyFrame(frame, reply) == number) return reply;
    // A copy of an earlier reply, or one that came after its request was given up: not this request's answer.
  }
  errno = EPROTO;
  return std::nullopt;
}

PortReply UnixSocketPortDriver::Control(const PortBuffer& input) {
  if (!opened_) return {};
  // The editor keeps the driver open for its whole run; a service that was restarted meanwhile is reached again by
  // a new connection, once, before the request counts as failed.
  if (!socket_.IsOpen() && !Reconnect()) return {};
  errno = 0;
  std::optional<PortReply> reply = Exchange(input);
  if (!reply && ConnectionBroken(errno)) {
    socket_.Close();
    if (Reconnect()) reply = Exchange(input);
  }
  if (!reply) {
    // The stream may hold half a reply now; never read a stale reply into the next request.
    socket_.Close();
    return {};
  }
  return *reply;
}

}  // namespace zarvo
