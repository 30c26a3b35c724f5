#pragma once
// The keyboard port driver as the PS/2 link sees it: open once, then one control request per command,
// 48 bytes in and 48 bytes out.
#include <cstdint>

#include "protocol/KeyboardHold.h"
#include "protocol/TransferProtocol.h"

namespace zarvo {

struct PortReply {
  bool succeeded = false;
  std::uint32_t bytesReturned = 0;
  PortBuffer output{};
};

class PortDriver {
 public:
  virtual ~PortDriver() = default;
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // A request on a driver that is not open fails.
  virtual PortReply Control(const PortBuffer& input) = 0;
  // Holds the keyboard on the port against other programs' transfers, on the open driver; a driver that serves
  // one program at a time takes nothing.
  virtual HoldResult Hold() { return {}; }
};

}  // namespace zarvo
