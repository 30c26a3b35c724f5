#pragma once

namespace zarvo {

// The link a keyboard is reached through. The numbers are the ones the keyboard tools have always used for them.
enum class PortType : int { Ps2 = 0, Usb = 5 };

}  // namespace zarvo
