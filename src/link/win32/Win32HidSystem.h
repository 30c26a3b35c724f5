#pragma once
#include "protocol/HidSystem.h"

namespace zarvo {

// Real keyboards on Windows, through SetupAPI (the present device interfaces of a class) and hid.dll (strings,
// attributes and feature reports of an open device). Every lookup builds a fresh list of present interfaces, so a
// keyboard plugged in meanwhile is seen.
class Win32HidSystem final : public HidSystem {
 public:
  InterfaceLookup InterfaceAt(HidInterfaceClass interfaceClass, int index) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
};

}  // namespace zarvo
