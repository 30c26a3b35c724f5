#pragma once
// The installer's run: the version, product folder, working directory and driver package checks, then the driver
// update, each failure with its message box and exit code 1, success silently with exit code 0.
#include <cstdint>
#include <string>

#include "SetupSystem.h"

namespace zarvo {

// Version codes of the systems the driver package was made for; 0 is every other system.
enum OsVersionCode : int {
  kOsVersionOther = 0,
  kOsVersionXp = 6,     // NT 5.1 and 5.2
  kOsVersionVista = 8,  // NT 6.0
  kOsVersion7 = 10,     // NT 6.1
};

inline constexpr const char* kProductFolderName = "Programmable Keyboard";

class CsetupDlg {
 public:
  explicit CsetupDlg(SetupSystem& system) : system_(system) {}

  // The dialog never shows: its initialisation runs the whole sequence and ends the process.
  void DoModal() { OnInitDialog(); }
  void OnInitDialog();

  // The sequence without the exit: the exit code, after any message box.
  int RunSequence();

  int GetOSVersionCode();
  int FindProductFolder();
  int CheckSetupFolder();
  int FindSetupInf();
  int InstallDriver();

  void SetProductFolderName(const std::string& name) { productFolderName_ = name; }
  const std::string& SetupInfPath() const { return setupInfPath_; }

  // "C:\Program Files (x86)\Orvane\" on the drive of the system directory.
  std::string MakerFolder();

 private:
  SetupSystem& system_;
  int versionCode_ = 0;
  std::string productFolderName_;
  std::string setupInfPath_;
  std::uint32_t lastError_ = 0;  // of a failed driver update
};

}  // namespace zarvo
