#pragma once
#include "protocol/OsPlatform.h"

namespace zarvo {

// Linux and other POSIX systems: there is no Windows version record, and the port driver service takes
// requests the way the NT family's driver does, so the PS/2 link goes by the NT platform identifier.
class PosixPlatform final : public OsPlatform {
 public:
  std::optional<OsVersionRecord> WindowsVersionRecord() override { return std::nullopt; }
  std::optional<int> PlatformIdentifier() override { return kPlatformNtFamily; }
  EmulationAnswer IsWow64() override { return EmulationAnswer::NotEmulated; }
};

}  // namespace zarvo
