#pragma once
// Finds the standard PS/2 keyboard among the keyboard-class devices and puts the keyboard port driver under it.
#include <string>

#include "SetupSystem.h"

namespace zarvo {

// Results of the driver update, shared with CsetupDlg::InstallDriver.
enum InstallResult : int {
  kInstallDone = 0,
  kInstallNoPs2Keyboard = 1,
  kInstallFailed = 2,
  kInstallUnderWow64 = 3,
  kInstallAccessDenied = 4,
};

class CKbPS2 {
 public:
  explicit CKbPS2(SetupSystem& system) : system_(system) {}

  // 0 when a device lists an id starting with "*PNP0303" (that whole id is kept), 1 otherwise.
  int FindPS2Keyboard();
  // One of InstallResult; the last error of a failed update other than the two known ones is kept.
  int UpdatePS2Driver();

  void SetSetupInfPath(const std::string& path) { setupInfPath_ = path; }
  const std::string& HardwareId() const { return hardwareId_; }
  std::uint32_t LastError() const { return lastError_; }

 private:
  SetupSystem& system_;
  std::string hardwareId_;
  std::string setupInfPath_;
  std::uint32_t lastError_ = 0;
};

}  // namespace zarvo
