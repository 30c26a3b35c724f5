/*
 * Reaches a PS/2 keyboard through a PortDriver, one control request per call. OpenKBDriver comes
 * first: it reads the platform id and opens the driver only on the NT family. The status, read and
 * write calls then leave their outcome in lastResult_, statusBytes_ and package_, which the caller
 * reads through the accessors. The destructor closes the driver only if it was opened.
 */
#include "protocol/CKBIO.h"

#include <algorithm>

namespace zarvo {

CKBIO::CKBIO(PortDriver& driver, OsPlatform& platform) : driver_(driver), platform_(platform) {}

CKBIO::~CKBIO() {
  if (driverOpen_) driver_.Close();
}

KBDriverOpenResult CKBIO::OpenKBDriver() {
  const std::optional<int> platformId = platform_.PlatformIdentifier();
  if (!platformId) return KBDriverOpenResult::VersionUnreadable;
  platformId_ = *platformId;
  // On any other platform nothing is opened, but the id is still kept for PlatformId().
  if (platformId_ != kPlatformNtFamily) return KBDriverOpenResult::NoDeviceOpened;
  // A second open closes the first handle before reopening, so at most one is held.
  if (driverOpen_) driver_.Close();
  driverOpen_ = driver_.Open();
  return driverOpen_ ? KBDriverOpenResult::Opened : KBDriverOpenResult::DriverUnavailable;
}

KBStatus CKBIO::GetKBStatus() {
  const PortReply reply = driver_.Control(BuildPortRequest(PortCommand::Status));
  KBStatus status = KBStatus::KeyboardPresent;
  if (!reply.succeeded) {
    status = KBStatus::DriverUnreachable;
  } else if (reply.bytesReturned == 0) {
    // The driver works, but nothing answered on the port.
    status = KBStatus::NoKeyboard;
  } else {
    // Only the first kPortStatusBytes of the reply are kept; on a failure or an empty reply the
    // bytes of the previous status stay.
    std::copy_n(reply.output.begin(), kPortStatusBytes, statusBytes_.begin());
  }
  // The enum's number is stored: 0 present, 1 no keyboard, 2 driver unreachable.
  lastResult_ = static_cast<std::uint8_t>(status);
  return status;
}

bool CKBIO::PackageRequestSucceeded(const PortReply& reply) {
  const bool ok = reply.succeeded && reply.bytesReturned > 0;
  // Here 1 means success and 0 failure, the reverse of the status request, where 0 means a
  // keyboard is present.
  lastResult_ = ok ? 1 : 0;
  return ok;
}

bool CKBIO::ReadKBBlock(std::uint8_t nPackageNo) {
  const PortReply reply = driver_.Control(BuildPortRequest(PortCommand::ReadPackage, nPackageNo));
  if (!PackageRequestSucceeded(reply)) return false;
  package_ = PackageFromPortReply(reply.output);
  return true;
}

bool CKBIO::WriteKBBlock(std::uint8_t nPackageNo) {
  return PackageRequestSucceeded(driver_.Control(BuildPortWriteRequest(nPackageNo, package_)));
}

// The reply is not looked at and lastResult_ is left as it was.
void CKBIO::EndKBWrite() { driver_.Control(BuildPortRequest(PortCommand::EndOfWrite)); }

}  // namespace zarvo
