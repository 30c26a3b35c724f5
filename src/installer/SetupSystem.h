#pragma once
// What the installer asks of Windows, as values: the version record, the two directories, folder listings, the
// present keyboard devices with their hardware ids, the driver update, a message box and the process exit. The
// Windows build answers with the real calls; the tests answer with a fake system.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

// The fields of the system's version record that decide whether the driver package fits.
struct SetupVersionRecord {
  std::uint32_t platformId = 0;
  std::uint32_t majorVersion = 0;
  std::uint32_t minorVersion = 0;
};
inline constexpr std::uint32_t kPlatformIdNt = 2;

// Windows error codes the installer tells apart.
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidData = 13;  // the device has no such property
inline constexpr std::uint32_t kErrorInsufficientBuffer = 122;
inline constexpr std::uint32_t kErrorInWow64 = 0xE0000235;  // a 32-bit program under 64-bit Windows

// Driver update flag: install even when Windows rates its current driver better.
inline constexpr std::uint32_t kInstallFlagForce = 1;

struct FolderEntry {
  std::string name;
  bool isFolder = false;
};

// Result of one read of a device property. On success requiredSize is the number of bytes stored; on failure with
// kErrorInsufficientBuffer it is the size the system asks for.
struct PropertyRead {
  bool succeeded = false;
  std::uint32_t error = 0;
  std::uint32_t requiredSize = 0;
};

// The present devices of the keyboard setup class. Destroying the object releases the list.
class KeyboardDeviceList {
 public:
  virtual ~KeyboardDeviceList() = default;
  // Makes the device with this member index the current one; false when there is no such device.
  virtual bool SelectDevice(std::uint32_t index) = 0;
  // Reads the current device's hardware ids (zero-terminated strings ended by an empty one) into the buffer;
  // buffer is null when bufferSize is 0.
  virtual PropertyRead ReadHardwareIds(char* buffer, std::uint32_t bufferSize) = 0;
};

struct DriverUpdateResult {
  bool succeeded = false;
  std::uint32_t lastError = 0;  // the system's last error after a failed update
};

class SetupSystem {
 public:
  virtual ~SetupSystem() = default;
  // nullopt when the record cannot be read.
  virtual std::optional<SetupVersionRecord> VersionRecord() = 0;
  virtual std::string SystemDirectory() = 0;
  virtual std::string CurrentDirectory() = 0;
  // The entries matching a pattern such as "C:\\Folder\\*.*", in the order the system lists them, "." and ".."
  // included; nullopt when the listing cannot be started.
  virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& pattern) = 0;
  // nullptr when the device list cannot be built.
  virtual std::unique_ptr<KeyboardDeviceList> OpenKeyboardDevices() = 0;
  // UpdateDriverForPlugAndPlayDevices with no parent window and no reboot indicator.
  virtual DriverUpdateResult UpdateDriver(const std::string& hardwareId,
                                                               const std::string& infPath,
                                                               std::uint32_t installFlags) = 0;
  // A modal OK box with the caption "setup".
  virtual void ShowMessage(const std::string& text) = 0;
  // Ends the process; a test double records the code and returns.
  virtual void Exit(int exitCode) = 0;
};

}  // namespace zarvo
