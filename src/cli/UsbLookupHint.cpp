#include "UsbLookupHint.h"

#include "rollout/UsbKeyboardList.h"
#include "system/SystemLinkBackends.h"

namespace zarvo::cli {

std::optional<std::string> UsbLookupHint(bool listAnswered) {
#ifdef _WIN32
  (void)listAnswered;
  return std::nullopt;
#else
  const std::string simulator = HidSimulatorSocket();
  if (simulator.empty()) {
    return "USB keyboards are looked for through hidraw (for a simulated keyboard set ZARVO_HID_SIM to its socket, "
           "e.g. zarvo-kbsim --hid)";
  }
  if (listAnswered) return std::nullopt;
  return "No keyboard simulator answers at " + simulator + " (set ZARVO_HID_SIM to its socket, e.g. zarvo-kbsim --hid)";
#endif
}

std::optional<std::string> UsbLookupHint(HidSystem& hid) {
  // Asking the simulator costs one connection; hidraw is never asked again (its list holds no keyboard).
  if (HidSimulatorSocket().empty()) return UsbLookupHint(true);
  return UsbLookupHint(!ScanUsbKeyboards(hid).listFailed);
}

}  // namespace zarvo::cli
