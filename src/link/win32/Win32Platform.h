#pragma once
#ifdef _WIN32
#include "protocol/OsPlatform.h"

namespace zarvo {

// The version record from GetVersionExA and the emulation check through IsWow64Process, looked up at run time
// because older systems do not have it.
class Win32Platform final : public OsPlatform {
 public:
  std::optional<OsVersionRecord> WindowsVersionRecord() override;
  std::optional<int> PlatformIdentifier() override;
  EmulationAnswer IsWow64() override;
};

}  // namespace zarvo
#endif
