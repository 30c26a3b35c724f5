#pragma once
#include "KeyboardSimulator.h"
#include "PortDriver.h"

namespace zarvo {

// The port driver with the simulated keyboard behind it, in the same process. `installed` false is a machine
// without the driver: it cannot be opened.
class SimulatedPortDriver final : public PortDriver {
 public:
  explicit SimulatedPortDriver(KeyboardSimulator& simulator) : simulator_(simulator) {}

  bool installed = true;

  bool Open() override {
    open_ = installed;
    return open_;
  }
  void Close() override { open_ = false; }
  PortReply Control(const PortBuffer& input) override {
    if (!open_) return {};
    ++requests_;
    return simulator_.PortRequest(input);
  }

  int Requests() const { return requests_; }

 private:
  KeyboardSimulator& simulator_;
  bool open_ = false;
  int requests_ = 0;
};

}  // namespace zarvo
