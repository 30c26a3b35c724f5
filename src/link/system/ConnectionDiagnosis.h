#pragma once
// What stands between this user and the keyboard, found on this machine: the checks behind the cause that follows
// "There is no TQ series keyboard connected!" and behind zarvo-cli doctor. Each check reads the system (sysfs, the
// udev database, the login session, /proc) and changes nothing, except a keyboard's lock taken and given back.
#include <optional>
#include <string>
#include <vector>

#include "protocol/ConnectionCauses.h"
#include "protocol/HidSystem.h"

namespace zarvo {

enum class CheckStatus { Ok, Problem, NotApplicable };

struct ConnectionCheck {
  std::string name;  // "udev rule", "/dev/hidraw3", ...
  CheckStatus status = CheckStatus::Ok;
  std::string detail;  // what was seen, a full sentence
  std::optional<ConnectionCause> cause;
  std::string fix;  // the cause and fix (ExplainCause) of a problem
};

struct ConnectionReport {
  std::vector<ConnectionCheck> checks;
  bool usbReachable = false;  // a USB keyboard this user can open and nobody else holds
  bool ps2Reachable = false;  // a port service answers
};

// Every check the command line can make; `hid` is the system's HID backend (the simulator's where ZARVO_HID_SIM
// names it).
ConnectionReport CheckConnection(HidSystem& hid);

// The cause after "There is no TQ series keyboard connected!": the refusal line of a holder ("another program has
// this keyboard open: NAME (pid N)") where there is one, then the cause and its fix. `devicePath`: the one keyboard
// asked for, empty for the search.
std::vector<std::string> ExplainNoUsbKeyboard(HidSystem& hid, const std::string& devicePath = {});
// The cause after a PS/2 port that cannot be opened.
std::string ExplainNoPortService();

}  // namespace zarvo
