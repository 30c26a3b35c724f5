#pragma once
#ifdef _WIN32
#include "protocol/PortDriver.h"

namespace zarvo {

// The keyboard port driver installed by setup, reached as the device "\\.\KBport".
class Win32PortDriver final : public PortDriver {
 public:
  Win32PortDriver() = default;
  ~Win32PortDriver() override;
  bool Open() override;
  void Close() override;
  PortReply Control(const PortBuffer& input) override;

 private:
  void* handle_ = nullptr;  // HANDLE; INVALID_HANDLE_VALUE is kept as nullptr
};

}  // namespace zarvo
#endif
