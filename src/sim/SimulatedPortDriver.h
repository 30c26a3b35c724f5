#pragma once
#include <array>

#include "KeyboardSimulator.h"
#include "protocol/PortDriver.h"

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
    const auto command = static_cast<PortCommand>(input[kPortCommandOffset]);
    const int packageNo = input[kPortPackageNoOffset];
    if ((command == PortCommand::ReadPackage || command == PortCommand::WritePackage) && packageNo < kPackageCount) {
      ++packageRequests_[static_cast<std::size_t>(packageNo)];
    }
    return simulator_.PortRequest(input);
  }

  int Requests() const { return requests_; }
  // Read or write requests for this package, whether or not a keyboard was still there to answer them.
  int PackageRequests(int packageNo) const { return packageRequests_.at(static_cast<std::size_t>(packageNo)); }

 private:
  KeyboardSimulator& simulator_;
  bool open_ = false;
  int requests_ = 0;
  std::array<int, kPackageCount> packageRequests_{};
};

}  // namespace zarvo
