#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/PortDriver.h"
#include "sockets/UnixSocket.h"

namespace zarvo {

// The port driver reached as a local service on a Unix-domain socket (PortServiceWire.h).
class UnixSocketPortDriver final : public PortDriver {
 public:
  explicit UnixSocketPortDriver(std::string path, int timeoutMs = 5000);
  bool Open() override;
  void Close() override;
  PortReply Control(const PortBuffer& input) override;
  // The service's hold (PortServiceWire.h), given up when the hold goes or the driver is closed.
  HoldResult Hold() override;

 private:
  friend class ServiceHold;
  // False when the service answers that another client holds the keyboard; true also when it knows no holds.
  bool RequestHold();
  void Release();
  bool Reconnect();
  // One request and the reply that carries its number; nullopt with errno set.
  std::optional<PortReply> Exchange(const PortBuffer& input);

  std::string path_;
  int timeoutMs_;
  bool opened_ = false;
  UnixSocket socket_;
  std::uint32_t lastNumber_ = 0;
  // A hold is this connection's: one made again after the service restarted asks for it again first.
  bool holding_ = false;
};

}  // namespace zarvo
