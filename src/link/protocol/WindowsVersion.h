#pragma once
// The Windows version code: 0 unknown or newer, 1-2 the 95 family, 3-8 the NT family up to version 6.
// Code 6 (XP and later 5.x under 64-bit emulation) makes the USB search walk keyboard interfaces.
#include <optional>

#include "protocol/OsPlatform.h"

namespace zarvo {

inline constexpr int kWindowsVersionXp64Emulated = 6;

int WindowsVersionCode(const std::optional<OsVersionRecord>& record, bool emulated);

// nullopt when the emulation check itself failed: the editor then shows "Get wrong OS version" and ends.
std::optional<int> GetWindowsVersion(OsPlatform& platform);

}  // namespace zarvo
