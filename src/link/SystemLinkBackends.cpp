/*
 * Builds the backends the link runs on, a steady clock, a HID stack, a port driver and a platform
 * object, and keeps them for the object's lifetime.
 */
#include "SystemLinkBackends.h"

#include <cstdlib>

#include "HidapiSystem.h"
#include "SocketHidSystem.h"
#include "SteadyClock.h"
#ifdef _WIN32
#include "Win32Platform.h"
#include "Win32PortDriver.h"
#else
#include "PortServiceWire.h"
#include "PosixPlatform.h"
#include "UnixSocketPortDriver.h"
#endif

namespace zarvo {

SystemLinkBackends::SystemLinkBackends() : clock_(std::make_unique<SteadyClock>()) {
  const char* simulator = std::getenv("ZARVO_HID_SIM");
  // A non-empty ZARVO_HID_SIM sends HID traffic to the socket simulator named by its value; unset
  // or empty uses hidapi.
  if (simulator && *simulator) {
    hid_ = std::make_unique<SocketHidSystem>(simulator);
  } else {
    hid_ = std::make_unique<HidapiSystem>();
  }
#ifdef _WIN32
  portDriver_ = std::make_unique<Win32PortDriver>();
  platform_ = std::make_unique<Win32Platform>();
#else
  portDriver_ = std::make_unique<UnixSocketPortDriver>(KbportSocketPath());
  platform_ = std::make_unique<PosixPlatform>();
#endif
}

SystemLinkBackends::~SystemLinkBackends() = default;

}  // namespace zarvo
