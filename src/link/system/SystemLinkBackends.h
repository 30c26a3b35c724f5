#pragma once
// The real platform services of this machine, picked once. On Linux: the keyboard simulator's HID socket when
// ZARVO_HID_SIM names it, hidapi otherwise; the port driver service on ZARVO_KBPORT (or its default path). On
// Windows: SetupAPI and hid.dll, and the port driver's device.
#include <memory>
#include <string>

#include "protocol/Clock.h"
#include "protocol/HidSystem.h"
#include "protocol/KeyboardLink.h"
#include "protocol/OsPlatform.h"
#include "protocol/PortDriver.h"
#ifndef _WIN32
#include "hidapi/HidrawDirectory.h"
#endif

namespace zarvo {

// The keyboard simulator's HID socket that ZARVO_HID_SIM names; empty when USB goes to the system's devices (always
// on Windows, where the simulator's Unix sockets are not used).
std::string HidSimulatorSocket();

#ifndef _WIN32
// Where the hidraw nodes are looked for: the system's sysfs and /dev, or the trees ZARVO_SYSFS_ROOT and
// ZARVO_DEV_ROOT name (a test's fake tree). Ignored in a program running with raised rights (set-user-ID), so
// nobody else's environment can point it at other files.
HidrawRoots SystemHidrawRoots();
#endif

class SystemLinkBackends {
 public:
  SystemLinkBackends();
  ~SystemLinkBackends();
  SystemLinkBackends(const SystemLinkBackends&) = delete;
  SystemLinkBackends& operator=(const SystemLinkBackends&) = delete;

  LinkServices Services() { return LinkServices{*clock_, *hid_, *portDriver_, *platform_}; }
  Clock& GetClock() { return *clock_; }
  OsPlatform& Platform() { return *platform_; }

 private:
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<HidSystem> hid_;
  std::unique_ptr<PortDriver> portDriver_;
  std::unique_ptr<OsPlatform> platform_;
};

}  // namespace zarvo
