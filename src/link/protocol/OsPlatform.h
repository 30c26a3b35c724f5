#pragma once
// What the link asks of the operating system: its version record and whether a 32-bit program runs emulated
// on a 64-bit system. These pick the USB search variant and decide whether port driver requests are sent.
#include <optional>

namespace zarvo {

// Platform identifiers of the version record; port driver requests are sent on the NT family only.
inline constexpr int kPlatformWin95Family = 1;
inline constexpr int kPlatformNtFamily = 2;

struct OsVersionRecord {
  int platformId = 0;
  int majorVersion = 0;
  int minorVersion = 0;
};

enum class EmulationAnswer { NotEmulated, Emulated, CheckFailed };

class OsPlatform {
 public:
  virtual ~OsPlatform() = default;
  // The Windows version record; nullopt where it cannot be read (also on every system that is not Windows).
  virtual std::optional<OsVersionRecord> WindowsVersionRecord() = 0;
  // The platform identifier the PS/2 link goes by; nullopt when the system cannot tell.
  virtual std::optional<int> PlatformIdentifier() = 0;
  virtual EmulationAnswer IsWow64() = 0;
};

}  // namespace zarvo
