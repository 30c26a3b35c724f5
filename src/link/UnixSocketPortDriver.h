#pragma once
#include <string>

#include "PortDriver.h"
#include "UnixSocket.h"

namespace zarvo {

// The port driver reached as a local service on a Unix-domain socket (PortServiceWire.h).
class UnixSocketPortDriver final : public PortDriver {
 public:
  explicit UnixSocketPortDriver(std::string path, int timeoutMs = 5000);
  bool Open() override;
  void Close() override;
  PortReply Control(const PortBuffer& input) override;

 private:
  std::string path_;
  int timeoutMs_;
  bool opened_ = false;
  UnixSocket socket_;
};

}  // namespace zarvo
