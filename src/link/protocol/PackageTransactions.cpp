#include "protocol/PackageTransactions.h"

namespace zarvo {
namespace {

// A PS/2 attempt where requests cannot be sent: no request, only the wait the 95 family always had.
void UnsentPs2Attempt(const CKBIO& kbio, Clock& clock) {
  if (kbio.PlatformId() == kPlatformWin95Family) clock.SleepMs(kWin95AttemptPauseMs);
}

}  // namespace

bool ReadUsbPackage(CUSBport& usb, Clock& clock, std::uint8_t packageNo) {
  for (int attempt = 1; attempt <= kMaxPackageAttempts; ++attempt) {
    if (attempt > 1) clock.SleepMs(kUsbReadRepeatPauseMs);
    if (usb.GetHIDBlockData(packageNo)) return true;
  }
  return false;
}

bool WriteUsbPackage(CUSBport& usb, Clock& clock, std::uint8_t packageNo) {
  // A missing acknowledgement repeats the package like any failed attempt. Left unbounded, a keyboard pulled
  // out in the middle of a write would keep the program repeating the package for ever.
  for (int attempt = 1; attempt <= kMaxPackageAttempts; ++attempt) {
    if (attempt > 1) clock.SleepMs(kUsbWritePauseMs);
    if (!usb.SetHIDBlockData(packageNo)) continue;
    // The keyboard is busy storing the package; its acknowledgement is ready only after this pause.
    clock.SleepMs(kUsbWritePauseMs);
    usb.CheckHIDParam();
    if (usb.GetHIDAck()) return true;
  }
  return false;
}

bool ReadPs2Package(CKBIO& kbio, Clock& clock, std::uint8_t packageNo) {
  for (int attempt = 1; attempt <= kMaxPackageAttempts; ++attempt) {
    if (kbio.PlatformId() != kPlatformNtFamily) {
      UnsentPs2Attempt(kbio, clock);
      continue;
    }
    const bool ok = kbio.ReadKBBlock(packageNo);
    // The keyboard needs the pause after every read request, answered or not.
    clock.SleepMs(kPs2PackagePauseMs);
    if (ok) return true;
  }
  return false;
}

bool WritePs2Package(CKBIO& kbio, Clock& clock, std::uint8_t packageNo) {
  for (int attempt = 1; attempt <= kMaxPackageAttempts; ++attempt) {
    if (kbio.PlatformId() != kPlatformNtFamily) {
      UnsentPs2Attempt(kbio, clock);
      continue;
    }
    if (kbio.WriteKBBlock(packageNo)) {
      // The status request after a written package gives the keyboard its turn; its answer does not matter.
      kbio.GetKBStatus();
      clock.SleepMs(kPs2PackagePauseMs);
      return true;
    }
  }
  return false;
}

}  // namespace zarvo
