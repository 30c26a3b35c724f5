/*
 * Implements SetupSystem with ANSI Win32 calls and is built only for Windows. Each method turns a
 * call's result into the plain values SetupSystem promises. A record, listing or device list that
 * cannot be had becomes nullopt or nullptr, and a directory that does not fit its buffer becomes
 * an empty string. Win32KeyboardDeviceList owns the SetupAPI list and one device record:
 * SelectDevice fills that record and ReadHardwareIds reads it, so a device must be selected first.
 */
#ifdef _WIN32
#include "Win32SetupSystem.h"

// clang-format off
#include <windows.h>
#include <setupapi.h>
#include <newdev.h>
// clang-format on

namespace zarvo {
namespace {

// GUID_DEVCLASS_KEYBOARD, spelled out so that no GUID library is linked for it.
constexpr GUID kKeyboardClass = {0x4D36E96B, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

class Win32KeyboardDeviceList final : public KeyboardDeviceList {
 public:
  explicit Win32KeyboardDeviceList(HDEVINFO list) : list_(list) {}
  // The destructor releases the list handle, and the deleted copy operations keep two objects from
  // destroying one list.
  ~Win32KeyboardDeviceList() override { SetupDiDestroyDeviceInfoList(list_); }
  Win32KeyboardDeviceList(const Win32KeyboardDeviceList&) = delete;
  Win32KeyboardDeviceList& operator=(const Win32KeyboardDeviceList&) = delete;

  bool SelectDevice(std::uint32_t index) override {
    // The record is cleared and its cbSize set before each enumeration call. A false return at the
    // first index past the end stops the caller's loop.
    device_ = SP_DEVINFO_DATA{};
    device_.cbSize = sizeof device_;
    return SetupDiEnumDeviceInfo(list_, index, &device_) != FALSE;
  }

  PropertyRead ReadHardwareIds(char* buffer, std::uint32_t bufferSize) override {
    DWORD required = 0;
    PropertyRead read;
    // With a null buffer and size 0 the call fails with ERROR_INSUFFICIENT_BUFFER and fills
    // required, which CKbPS2 uses to size its buffer.
    read.succeeded = SetupDiGetDeviceRegistryPropertyA(list_, &device_, SPDRP_HARDWAREID, nullptr,
                                                       reinterpret_cast<PBYTE>(buffer), bufferSize,
                                                       &required) != FALSE;
    // The error is taken at once, before any other call can change it.
    read.error = read.succeeded ? 0 : GetLastError();
    read.requiredSize = required;
    return read;
  }

 private:
  HDEVINFO list_;
  SP_DEVINFO_DATA device_{};
};

}  // namespace

std::optional<SetupVersionRecord> Win32SetupSystem::VersionRecord() {
  OSVERSIONINFOA info;
  ZeroMemory(&info, sizeof info);
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExA(&info)) return std::nullopt;
  return SetupVersionRecord{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
}

std::string Win32SetupSystem::SystemDirectory() {
  char directory[MAX_PATH + 1] = {};
  const UINT length = GetSystemDirectoryA(directory, sizeof directory);
  // A return at or above the buffer size is the size needed rather than a length, so it yields an
  // empty string.
  return length < sizeof directory ? std::string(directory, length) : std::string();
}

std::string Win32SetupSystem::CurrentDirectory() {
  char directory[MAX_PATH + 1] = {};
  const DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
  // GetCurrentDirectoryA also returns the needed size when the buffer is too small, and that case
  // gives an empty string.
  return length < sizeof directory ? std::string(directory, length) : std::string();
}

std::optional<std::vector<FolderEntry>> Win32SetupSystem::ListFolder(const std::string& pattern) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  std::vector<FolderEntry> entries;
  do {
    // The first entry comes from FindFirstFileA, so the do-while records it before asking for the
    // next one.
    entries.push_back({found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

std::unique_ptr<KeyboardDeviceList> Win32SetupSystem::OpenKeyboardDevices() {
  // DIGCF_PRESENT limits the list to keyboard-class devices attached now.
  HDEVINFO list = SetupDiGetClassDevsA(&kKeyboardClass, nullptr, nullptr, DIGCF_PRESENT);
  if (list == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32KeyboardDeviceList>(list);
}

DriverUpdateResult Win32SetupSystem::UpdateDriver(const std::string& hardwareId,
                                                                      const std::string& infPath,
                                                                      std::uint32_t installFlags) {
  DriverUpdateResult result;
  result.succeeded =
      UpdateDriverForPlugAndPlayDevicesA(nullptr, hardwareId.c_str(), infPath.c_str(), installFlags, nullptr) != FALSE;
  result.lastError = result.succeeded ? 0 : GetLastError();
  return result;
}

void Win32SetupSystem::ShowMessage(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "setup", MB_OK | MB_ICONEXCLAMATION);
}

void Win32SetupSystem::Exit(int exitCode) { ExitProcess(static_cast<UINT>(exitCode)); }

}  // namespace zarvo
#endif
