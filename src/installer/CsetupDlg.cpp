/*
 * Runs the installer's checks in order, each one gating the next: a supported NT version, the
 * product folder, the working directory, then a driver package. FindSetupInf leaves the package
 * path in setupInfPath_, and InstallDriver hands that path to CKbPS2. The error InstallDriver
 * copies back is printed only for an unrecognised failure. Every call to Windows goes through
 * SetupSystem.
 */
#include "CsetupDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "CKbPS2.h"

namespace zarvo {
namespace {

// The product's folder, the driver package folder in it and the working directory are compared the way Windows
// compares file names: without regard to letter case.
std::string UpperCase(std::string text) {
  // Each char passes through unsigned char first, because toupper on a negative char (a byte above
  // 0x7F) is undefined.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first character of the system directory: the letter of the system drive.
std::string SystemDrive(SetupSystem& system) {
  const std::string directory = system.SystemDirectory();
  return directory.empty() ? std::string() : directory.substr(0, 1);
}

}  // namespace

std::string CsetupDlg::MakerFolder() { return SystemDrive(system_) + ":\\Program Files (x86)\\Orvane\\"; }

int CsetupDlg::GetOSVersionCode() {
  const std::optional<SetupVersionRecord> record = system_.VersionRecord();
  // Only NT-platform records are classed; a missing record or any other platform gives
  // kOsVersionOther.
  if (!record || record->platformId != kPlatformIdNt) return kOsVersionOther;
  const std::uint32_t major = record->majorVersion;
  const std::uint32_t minor = record->minorVersion;
  // Example: 5.0 gives kOsVersionOther, while 5.1 and 5.2 give kOsVersionXp. Major 6 with minor 2
  // or higher falls through to kOsVersionOther, and so does every major above 6.
  if (major == 5) return minor >= 1 ? kOsVersionXp : kOsVersionOther;
  if (major == 6) {
    if (minor == 0) return kOsVersionVista;
    if (minor == 1) return kOsVersion7;
  }
  return kOsVersionOther;
}

int CsetupDlg::FindProductFolder() {
  const std::string wanted = UpperCase(productFolderName_);
  // Only folder entries count, so a file with the product's name does not. A listing that cannot
  // be started also means no product.
  const auto entries = system_.ListFolder(MakerFolder() + "*.*");
  if (!entries) return 1;
  for (const FolderEntry& entry : *entries) {
    if (IsDotEntry(entry.name) || !entry.isFolder) continue;
    if (UpperCase(entry.name) == wanted) return 0;
  }
  return 1;
}

int CsetupDlg::CheckSetupFolder() {
  const std::string expected = SystemDrive(system_) + ":\\Windows\\System32";
  // Both sides are upper-cased, so "c:\windows\system32" matches; a trailing backslash or another
  // drive does not.
  return UpperCase(system_.CurrentDirectory()) == UpperCase(expected) ? 0 : 1;
}

int CsetupDlg::FindSetupInf() {
  const std::string driverFolder = UpperCase(MakerFolder() + productFolderName_ + "\\Win7_drivers");
  // It is cleared first, so after a failed search InstallDriver sees an empty path.
  setupInfPath_.clear();
  const auto entries = system_.ListFolder(driverFolder + "\\*.*");
  if (!entries) return 1;
  for (const FolderEntry& entry : *entries) {
    if (IsDotEntry(entry.name) || entry.isFolder) continue;
    // The whole extension: a manual or readme whose name merely ends in "F" ("MANUAL.PDF") is no driver package.
    const std::string name = UpperCase(entry.name);
    // The first .INF in listing order wins.
    if (EndsWith(name, ".INF")) {
      setupInfPath_ = driverFolder + "\\" + name;
      return 0;
    }
  }
  return 1;
}

int CsetupDlg::InstallDriver() {
  // With no package path, no update is tried; the caller reports this as no PS/2 keyboard.
  if (setupInfPath_.empty()) return kInstallNoPs2Keyboard;
  auto keyboard = std::make_unique<CKbPS2>(system_);
  keyboard->SetSetupInfPath(setupInfPath_);
  const int result = keyboard->UpdatePS2Driver();
  lastError_ = keyboard->LastError();
  return result;
}

int CsetupDlg::RunSequence() {
  versionCode_ = GetOSVersionCode();
  // kOsVersionOther is 0 and every supported code is 6 or more, so only the unsupported case stops
  // here.
  if (versionCode_ < 5) {
    system_.ShowMessage("Wrong Windows Version!\nThis utility can be run only\nunder Windows Xp/Vista/7.");
    return 1;
  }
  SetProductFolderName(kProductFolderName);
  if (FindProductFolder() != 0) {
    system_.ShowMessage("Installation failed !\nNo product information !");
    return 1;
  }
  if (CheckSetupFolder() != 0) {
    system_.ShowMessage("Installation failed !\nNo setup fold information !");
    return 1;
  }
  if (FindSetupInf() != 0) {
    system_.ShowMessage("Installation failed !\nNo setup information !");
    return 1;
  }
  // kInstallFailed and any unknown value fall to the default branch, which shows the error code.
  switch (InstallDriver()) {
    case kInstallDone:
      return 0;
    case kInstallNoPs2Keyboard:
      system_.ShowMessage("No PS/2 keyboard found !");
      return 1;
    case kInstallUnderWow64:
      system_.ShowMessage("Installation failed !\nPLease to run X64 version setup program !");
      return 1;
    case kInstallAccessDenied:
      system_.ShowMessage("Installation failed !\nPLease to run the setup program as administrator !");
      return 1;
    default: {
      // Printed signed, as this message always showed it: a SetupAPI code such as 0xE000020B reads -536870389.
      char text[64];
      std::snprintf(text, sizeof text, "Installation failed !\nerror code: %d", static_cast<std::int32_t>(lastError_));
      system_.ShowMessage(text);
      return 1;
    }
  }
}

// RunSequence finishes, including any message box, before Exit receives its code.
void CsetupDlg::OnInitDialog() { system_.Exit(RunSequence()); }

}  // namespace zarvo
