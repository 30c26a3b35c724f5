#pragma once
// A USB keyboard of our ids, simulated on the calling thread with virtual time, reached through the link's services
// the way the editor reaches a real one: the Read and Write flow's tests run the whole procedure against it.
#include <vector>

#include "KeyboardSimulator.h"
#include "SimulatedHidSystem.h"
#include "SimulatedPortDriver.h"
#include "doubles/FixedPlatform.h"
#include "doubles/VirtualClock.h"
#include "protocol/UsbIdentity.h"
#include "transfer/KeyboardTransferFlow.h"

namespace zarvo::testing {

struct SimulatedKeyboardLink {
  explicit SimulatedKeyboardLink(PortPolicy policy = PortPolicy::Desktop, SimulatorFaults faults = {})
      : simulator(clock, OurIdentity(), faults),
        hid(simulator),
        driver(simulator),
        platform{LinkServices{clock, hid, driver, osPlatform}, [this](int code) { ended.push_back(code); }, policy} {}
  SimulatedKeyboardLink(const SimulatedKeyboardLink&) = delete;
  SimulatedKeyboardLink& operator=(const SimulatedKeyboardLink&) = delete;

  static SimulatorIdentity OurIdentity() {
    SimulatorIdentity identity;
    identity.vendorId = kUsbVendorId;
    identity.productId = kUsbProductId;
    return identity;
  }

  VirtualClock clock;
  FixedPlatform osPlatform;
  KeyboardSimulator simulator;
  SimulatedHidSystem hid;
  SimulatedPortDriver driver;
  // The exit codes the flow ended the program with.
  std::vector<int> ended;
  KeyboardLinkPlatform platform;
};

}  // namespace zarvo::testing
