#pragma once
// The line after "There is no TQ series keyboard connected!" (or a keyboard list that cannot be had) that says
// where USB keyboards were looked for and which variable changes it, as the PS/2 port's message names its socket
// and ZARVO_KBPORT: a user who forgot to export ZARVO_HID_SIM, or whose simulator has stopped, sees why.
#include <optional>
#include <string>

#include "protocol/HidSystem.h"

namespace zarvo::cli {

// Nothing on Windows, and nothing when a simulator answers (it has no keyboard, or not the one asked for).
std::optional<std::string> UsbLookupHint(HidSystem& hid);
// For a caller that knows the keyboard list failed already.
std::optional<std::string> UsbLookupHint(bool listAnswered);

}  // namespace zarvo::cli
