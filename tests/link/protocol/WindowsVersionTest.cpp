/*
 * Checks how an OS version record (platform id, major, minor) and the emulation answer map to a
 * small version code, with 0 for no record or one outside the table. GetWindowsVersion asks the
 * platform about emulation only for versions where the answer changes the code. When that question
 * fails it gives no code at all.
 */
#include "protocol/WindowsVersion.h"

#include <gtest/gtest.h>

#include "doubles/FixedPlatform.h"

namespace zarvo {
namespace {

TEST(WindowsVersionTest, CodeFromVersionRecordAndEmulation) {
  struct Case {
    std::optional<OsVersionRecord> record;
    bool emulated;
    int code;
  };
  // Platform 1 gives 1 below 4.10 and 2 from there; platform 2 splits 5.x and 6.x by emulation.
  // Unknown versions such as 2.10.0, or platform 0, give 0.
  const Case cases[] = {
      {std::nullopt, false, 0},
      {OsVersionRecord{1, 3, 10}, false, 1},
      {OsVersionRecord{1, 4, 0}, false, 1},
      {OsVersionRecord{1, 4, 10}, false, 2},
      {OsVersionRecord{1, 5, 0}, false, 2},
      {OsVersionRecord{2, 3, 51}, false, 3},
      {OsVersionRecord{2, 4, 0}, false, 3},
      {OsVersionRecord{2, 5, 0}, true, 4},
      {OsVersionRecord{2, 5, 1}, false, 5},
      {OsVersionRecord{2, 5, 2}, true, 6},
      {OsVersionRecord{2, 6, 1}, false, 7},
      {OsVersionRecord{2, 6, 3}, true, 8},
      {OsVersionRecord{2, 10, 0}, false, 0},
      {OsVersionRecord{0, 6, 0}, false, 0},
  };
  for (const Case& c : cases) {
    // The trace is only a label and need not be unique: 1.3.10 and 1.4.0 both show as 140. A
    // missing record shows as -1.
    SCOPED_TRACE(c.record ? c.record->platformId * 100 + c.record->majorVersion * 10 + c.record->minorVersion : -1);
    EXPECT_EQ(WindowsVersionCode(c.record, c.emulated), c.code);
  }
}

TEST(WindowsVersionTest, EmulationIsAskedOnlyWhereItMatters) {
  FixedPlatform platform;
  EXPECT_EQ(GetWindowsVersion(platform), 0);  // this system: no version record
  platform.versionRecord = OsVersionRecord{2, 4, 0};
  platform.emulation = EmulationAnswer::CheckFailed;
  // For 2.4.0 emulation cannot change the code, so a failing check is never asked and the result
  // stays 3.
  EXPECT_EQ(GetWindowsVersion(platform), 3);
  EXPECT_EQ(platform.emulationChecks, 0);

  platform.versionRecord = OsVersionRecord{2, 5, 1};
  platform.emulation = EmulationAnswer::Emulated;
  EXPECT_EQ(GetWindowsVersion(platform), 6);
  platform.emulation = EmulationAnswer::CheckFailed;
  // For 2.5.1 emulation matters, so a failed check yields no version at all rather than a guess.
  EXPECT_EQ(GetWindowsVersion(platform), std::nullopt);  // "Get wrong OS version"
}

}  // namespace
}  // namespace zarvo
