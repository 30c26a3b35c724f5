#pragma once
#include "protocol/PortDriver.h"

namespace zarvo {

// A browser has no way to the keyboard port: the driver never opens, and a request on it fails. A page offers USB
// only, so the PS/2 link is never chosen there.
class NoPortDriver final : public PortDriver {
 public:
  bool Open() override { return false; }
  void Close() override {}
  PortReply Control(const PortBuffer&) override { return {}; }
};

}  // namespace zarvo
