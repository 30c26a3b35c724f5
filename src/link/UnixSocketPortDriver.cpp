#include "UnixSocketPortDriver.h"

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

PortReply UnixSocketPortDriver::Control(const PortBuffer& input) {
  if (!opened_) return {};
  // The editor keeps the driver open for its whole run; a service that was restarted meanwhile is reached
  // again by one new connection, and if that fails the request fails (status 2 for the user).
  if (!socket_.IsOpen()) {
    auto socket = UnixSocket::Connect(path_, timeoutMs_);
    if (!socket) return {};
    socket_ = std::move(*socket);
  }
  PortReplyWire wire{};
  if (!socket_.SendAll(input) || !socket_.ReceiveAll(wire)) {
    // The stream may hold half a reply now; never read a stale reply into the next request.
    socket_.Close();
    return {};
  }
  return DecodePortReply(wire);
}

}  // namespace zarvo
