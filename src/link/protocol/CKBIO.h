#pragma once
// The link to a keyboard on the PS/2 port, through the keyboard port driver: every exchange is one control
// request with the 48-byte buffers the driver expects.
#include <array>
#include <cstdint>

#include "protocol/OsPlatform.h"
#include "protocol/PortDriver.h"
#include "protocol/TransferProtocol.h"

namespace zarvo {

enum class KBDriverOpenResult {
  Opened,             // NT family, driver open
  NoDeviceOpened,     // not the NT family: nothing is opened and no request will be sent
  VersionUnreadable,  // "Get wrong system information..."; the editor ends
  DriverUnavailable,  // "Can't open the KB driver"; the editor ends
};

// Answers of the status request; the numbers are the ones the product has always used.
enum class KBStatus : int { KeyboardPresent = 0, NoKeyboard = 1, DriverUnreachable = 2 };

class CKBIO {
 public:
  CKBIO(PortDriver& driver, OsPlatform& platform);
  ~CKBIO();
  CKBIO(const CKBIO&) = delete;
  CKBIO& operator=(const CKBIO&) = delete;

  KBDriverOpenResult OpenKBDriver();
  KBStatus GetKBStatus();
  bool ReadKBBlock(std::uint8_t nPackageNo);
  bool WriteKBBlock(std::uint8_t nPackageNo);
  void EndKBWrite();

  int PlatformId() const { return platformId_; }
  std::uint8_t LastResult() const { return lastResult_; }
  const std::array<std::uint8_t, kPortStatusBytes>& StatusBytes() const { return statusBytes_; }
  // The package just read, or the one to write (filled by the caller before WriteKBBlock).
  Package& PackageBuffer() { return package_; }
  const Package& PackageBuffer() const { return package_; }

 private:
  bool PackageRequestSucceeded(const PortReply& reply);

  PortDriver& driver_;
  OsPlatform& platform_;
  std::uint8_t lastResult_ = 0;
  std::array<std::uint8_t, kPortStatusBytes> statusBytes_{};
  Package package_{};
  bool driverOpen_ = false;
  int platformId_ = 0;
};

}  // namespace zarvo
