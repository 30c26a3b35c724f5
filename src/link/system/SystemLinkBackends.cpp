#include "SystemLinkBackends.h"

#include <cstdlib>

#include "SteadyClock.h"
#ifdef _WIN32
#include "Win32HidSystem.h"
#include "Win32Platform.h"
#include "Win32PortDriver.h"
#else
#include "HidapiSystem.h"
#include "PortServiceWire.h"
#include "PosixPlatform.h"
#include "SocketHidSystem.h"
#include "UnixSocketPortDriver.h"
#endif

namespace zarvo {

std::string HidSimulatorSocket() {
#ifdef _WIN32
  return {};
#else
  const char* simulator = std::getenv("ZARVO_HID_SIM");
  return simulator != nullptr ? simulator : "";
#endif
}

SystemLinkBackends::SystemLinkBackends() : clock_(std::make_unique<SteadyClock>()) {
#ifdef _WIN32
  // The simulator's sockets are Unix sockets; on Windows the link always goes to the real devices.
  hid_ = std::make_unique<Win32HidSystem>();
  portDriver_ = std::make_unique<Win32PortDriver>();
  platform_ = std::make_unique<Win32Platform>();
#else
  if (const std::string simulator = HidSimulatorSocket(); !simulator.empty()) {
    hid_ = std::make_unique<SocketHidSystem>(simulator);
  } else {
    hid_ = std::make_unique<HidapiSystem>();
  }
  portDriver_ = std::make_unique<UnixSocketPortDriver>(KbportSocketPath());
  platform_ = std::make_unique<PosixPlatform>();
#endif
}

SystemLinkBackends::~SystemLinkBackends() = default;

}  // namespace zarvo
