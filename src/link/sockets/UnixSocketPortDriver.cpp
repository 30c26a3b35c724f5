#include "sockets/UnixSocketPortDriver.h"

#include <cerrno>
#include <utility>

#include "sockets/PortServiceWire.h"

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
  holding_ = false;
}

class ServiceHold final : public KeyboardHold {
 public:
  explicit ServiceHold(UnixSocketPortDriver& driver) : driver_(driver) {}
  ~ServiceHold() override { driver_.Release(); }
  ServiceHold(const ServiceHold&) = delete;
  ServiceHold& operator=(const ServiceHold&) = delete;

 private:
  UnixSocketPortDriver& driver_;
};

HoldResult UnixSocketPortDriver::Hold() {
  if (!opened_ || holding_) return {};
  if (!RequestHold()) return {HoldStatus::Busy, nullptr, {}};
  if (!holding_) return {};
  return {HoldStatus::Held, std::make_unique<ServiceHold>(*this), {}};
}

void UnixSocketPortDriver::Release() {
  if (!holding_) return;
  holding_ = false;
  if (!socket_.IsOpen()) return;
  PortBuffer request{};
  request[kPortCommandOffset] = kServiceReleaseCommand;
  if (!Exchange(request)) socket_.Close();
}

namespace {

constexpr int kMaxStaleServiceReplies = 8;

// The service went away under an open connection (it was restarted): nothing of this request reached it, or it
// closed before answering. Every port request may be sent again: reading or writing package N twice does the same.
bool ConnectionBroken(int error) {
  return error == EPIPE || error == ECONNRESET || error == ENOTCONN || error == ECONNREFUSED;
}

}  // namespace

bool UnixSocketPortDriver::RequestHold() {
  if (!socket_.IsOpen()) return true;
  PortBuffer request{};
  request[kPortCommandOffset] = kServiceHoldCommand;
  const std::optional<PortReply> reply = Exchange(request);
  if (!reply) {
    socket_.Close();
    return true;  // the transfer's own requests find the service gone
  }
  if (!reply->succeeded || reply->bytesReturned == 0) return true;
  if (reply->output[0] == 0) return false;
  holding_ = true;
  return true;
}

bool UnixSocketPortDriver::Reconnect() {
  auto socket = UnixSocket::Connect(path_, timeoutMs_);
  if (!socket) return false;
  socket_ = std::move(*socket);
  if (!holding_) return true;
  // The restarted service knows nothing of our hold: without it, another client may have the keyboard now.
  holding_ = false;
  if (RequestHold() && holding_) return true;
  socket_.Close();
  holding_ = true;  // still ours to give up: every request fails until the hold goes
  return false;
}

std::optional<PortReply> UnixSocketPortDriver::Exchange(const PortBuffer& input) {
  const std::uint32_t number = ++lastNumber_;
  if (!socket_.SendAll(EncodePortRequestFrame(number, input))) return std::nullopt;
  for (int stale = 0; stale < kMaxStaleServiceReplies; ++stale) {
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
