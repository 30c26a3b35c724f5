/*
 * Turns the version record into a version code. The emulation check is asked only for the NT
 * versions whose code depends on it, and a failed check yields no code at all.
 */
#include "protocol/WindowsVersion.h"

namespace zarvo {

int WindowsVersionCode(const std::optional<OsVersionRecord>& record, bool emulated) {
  // No record, as on POSIX systems, gives 0.
  if (!record) return 0;
  const int major = record->majorVersion;
  const int minor = record->minorVersion;
  if (record->platformId == kPlatformWin95Family) {
    // Version 4.0 and earlier give 1; any later 95-family version, such as 4.10, gives 2.
    if (major < 4 || (major == 4 && minor == 0)) return 1;
    return 2;
  }
  if (record->platformId == kPlatformNtFamily) {
    if (major <= 4) return 3;
    if (major == 5) {
      if (minor == 0) return 4;
      return emulated ? 6 : 5;
    }
    if (major == 6) return emulated ? 8 : 7;
    // NT major 7 or later is past the table and gives 0.
    return 0;
  }
  return 0;
}

std::optional<int> GetWindowsVersion(OsPlatform& platform) {
  const std::optional<OsVersionRecord> record = platform.WindowsVersionRecord();
  // Only the NT 5.1 and 6 codes depend on emulation, so the check is asked for them alone.
  const bool needsEmulation = record && record->platformId == kPlatformNtFamily &&
                              ((record->majorVersion == 5 && record->minorVersion >= 1) || record->majorVersion == 6);
  bool emulated = false;
  if (needsEmulation) {
    const EmulationAnswer answer = platform.IsWow64();
    if (answer == EmulationAnswer::CheckFailed) return std::nullopt;
    emulated = answer == EmulationAnswer::Emulated;
  }
  return WindowsVersionCode(record, emulated);
}

}  // namespace zarvo
