#pragma once
// The link to a keyboard on USB: finds it among the HID interfaces by vendor id, product id and product name,
// remembers its path, and exchanges the 9-byte feature reports of one package at a time.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Clock.h"
#include "protocol/HidSystem.h"
#include "protocol/TransferProtocol.h"

namespace zarvo {

// Device strings are compared as 8-bit text: the low byte of each UTF-16 unit, up to the terminator, at most
// CUSBport::kMaxStringChars characters.
std::string NarrowDeviceString(const std::optional<std::u16string>& text);
// The keyboard's own answer to "is this me": the product string begins with the expected name and both ids match.
bool IsExpectedKeyboard(std::string_view product, const HidAttributes& attributes, std::string_view productName,
                        std::uint16_t vendorId, std::uint16_t productId);

class CUSBport {
 public:
  // Longest device path the keyboard search keeps (its path field is a 256-byte buffer).
  static constexpr std::size_t kMaxDevicePath = 255;
  // Device strings are cut to this many characters before comparing.
  static constexpr std::size_t kMaxStringChars = 51;
  static constexpr int kMaxHidSearchIndex = 20;
  static constexpr int kReadPauseMs = 200;

  CUSBport(HidSystem& hid, Clock& clock);
  ~CUSBport();
  CUSBport(const CUSBport&) = delete;
  CUSBport& operator=(const CUSBport&) = delete;

  void SetWindowsVersion(int code) { windowsVersion_ = code; }
  int WindowsVersion() const { return windowsVersion_; }
  void SetExpectedDevice(std::string productName, std::uint16_t vendorId, std::uint16_t productId);
  const std::string& DevicePath() const { return devicePath_; }
  // Aims the link at one keyboard named by its path, without a search; false when the path is too long to hold.
  bool SetDevicePath(std::string path);
  bool IsOpen() const { return device_ != nullptr; }
  // 32 package bytes and the check byte.
  CheckedPackage& PackageBuffer() { return package_; }
  const CheckedPackage& PackageBuffer() const { return package_; }

  bool FindHIDDevice();
  bool GetDeviceFullPath();
  bool WinXPx64GetDeviceFullPath();
  bool TryHIDDevice();
  bool OpenHIDDevice();
  void CloseHIDDevice();
  bool CheckHIDParam();
  bool SendHIDCmdAddr(std::uint8_t nCmd, std::uint8_t nPackageNo);
  bool GetHIDBlockData(std::uint8_t nPackageNo);
  bool SetHIDBlockData(std::uint8_t nPackageNo);
  bool GetHIDAck();

 private:
  enum class SearchStep { Matched, NextIndex, EndNotFound };
  SearchStep TryInterface(HidInterfaceClass interfaceClass, int index, const char* operation, bool endOnNoMoreItems);

  HidSystem& hid_;
  Clock& clock_;
  int windowsVersion_ = 0;
  std::unique_ptr<HidDevice> device_;
  std::string devicePath_;
  std::string productName_;
  std::uint16_t vendorId_ = 0;
  std::uint16_t productId_ = 0;
  CheckedPackage package_{};
};

}  // namespace zarvo
