#pragma once
#include "protocol/OsPlatform.h"

namespace zarvo {

// Test double: answers whatever the test set, and counts the emulation checks.
class FixedPlatform final : public OsPlatform {
 public:
  std::optional<OsVersionRecord> versionRecord;
  std::optional<int> platformIdentifier = kPlatformNtFamily;
  EmulationAnswer emulation = EmulationAnswer::NotEmulated;
  int emulationChecks = 0;

  std::optional<OsVersionRecord> WindowsVersionRecord() override { return versionRecord; }
  std::optional<int> PlatformIdentifier() override { return platformIdentifier; }
  EmulationAnswer IsWow64() override {
    ++emulationChecks;
    return emulation;
  }
};

}  // namespace zarvo
