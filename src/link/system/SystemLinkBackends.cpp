/*
 * Picks the concrete clock, HID backend, port driver and platform once, at construction, and owns
 * them; Services hands out references that stay valid only while the object lives.
 */
#include "system/SystemLinkBackends.h"

#include <cstdlib>

#include "protocol/SteadyClock.h"
#ifdef _WIN32
#include "win32/Win32HidSystem.h"
#include "win32/Win32Platform.h"
#include "win32/Win32PortDriver.h"
#else
#include "hidapi/HidapiSystem.h"
#include "protocol/PosixPlatform.h"
#include "sockets/PortServiceWire.h"
#include "sockets/SocketHidSystem.h"
#include "sockets/UnixSocketPortDriver.h"
#endif

namespace zarvo {

std::string HidSimulatorSocket() {
#ifdef _WIN32
  return {};
#else
  // An empty ZARVO_HID_SIM counts as unset: both give an empty string and the system's devices.
  const char* simulator = std::getenv("ZARVO_HID_SIM");
  return simulator != nullptr ? simulator : "";
#endif
}

#ifndef _WIN32
HidrawRoots SystemHidrawRoots() {
  HidrawRoots roots;
  // secure_getenv gives null in a set-user-ID program, so the default roots stay; an empty value
  // also keeps the default.
  if (const char* sysfs = ::secure_getenv("ZARVO_SYSFS_ROOT"); sysfs != nullptr && *sysfs != '\0') roots.sysfs = sysfs;
  if (const char* dev = ::secure_getenv("ZARVO_DEV_ROOT"); dev != nullptr && *dev != '\0') roots.dev = dev;
  return roots;
}
#endif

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
    hid_ = std::make_unique<HidapiSystem>(SystemHidrawRoots());
  }
  // The port driver is always the socket service, even when USB goes to the simulator; it is
  // constructed here but not yet connected.
  portDriver_ = std::make_unique<UnixSocketPortDriver>(KbportSocketPath());
  platform_ = std::make_unique<PosixPlatform>();
#endif
}

SystemLinkBackends::~SystemLinkBackends() = default;

}  // namespace zarvo
