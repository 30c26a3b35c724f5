#pragma once
#ifdef _WIN32
// The installer's system on Windows: the version record, directories, FindFirstFile listings, SetupAPI keyboard
// devices, newdev's driver update, MessageBox and ExitProcess.
#include "SetupSystem.h"

namespace zarvo {

class Win32SetupSystem final : public SetupSystem {
 public:
  std::optional<SetupVersionRecord> VersionRecord() override;
  std::string SystemDirectory() override;
  std::string CurrentDirectory() override;
  std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern) override;
  std::unique_ptr<KeyboardDeviceList> OpenKeyboardDevices() override;
  DriverUpdateResult UpdateDriver(const std::string& hardwareId, const std::string& infPath,
                                                       std::uint32_t installFlags) override;
  void ShowMessage(const std::string& text) override;
  void Exit(int exitCode) override;
};

}  // namespace zarvo
#endif
