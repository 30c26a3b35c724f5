/*
 * Runs the 64-package read and write loops shared by both links. Each public function makes its
 * link's own checks and opening, then hands a per-package lambda to ReadPackages or WritePackages.
 * The loops ask for a stop before each package and bound the whole transfer by
 * kTransferTimeBoundMs from its start. They stop at the first failed package and put its number in
 * the result, and they close the progress display after any message they send. A read touches the
 * document image only at its end: it receives the full transfer image on success and the model's
 * blank image otherwise.
 */
#include "protocol/KeyboardTransfer.h"

#include <algorithm>
#include <optional>

#include "KeyCodec.h"
#include "protocol/LinkMessages.h"
#include "protocol/PackageTransactions.h"

namespace zarvo {

namespace {

// The callbacks are optional; a missing one is simply not told.
class Progress {
 public:
  explicit Progress(const TransferCallbacks& callbacks) : callbacks_(callbacks) {}
  void Open(std::string_view title) const {
    if (callbacks_.progressOpened) callbacks_.progressOpened(title);
  }
  void PackageDone(int packageNo) const {
    if (callbacks_.packageDone) callbacks_.packageDone(packageNo);
  }
  void Close() const {
    if (callbacks_.progressClosed) callbacks_.progressClosed();
  }
  void Message(std::string_view text) const {
    if (callbacks_.message) callbacks_.message(text);
  }
  bool StopRequested() const { return callbacks_.stopRequested && callbacks_.stopRequested(); }

 private:
  // A reference, so the callbacks must outlive the Progress, which lives for one transfer call
  // only.
  const TransferCallbacks& callbacks_;
};

// The status request comes before every PS/2 transfer on the NT family; each direction has its own wording.
std::optional<TransferResult> CheckPs2Status(CKBIO& kbio, const Progress& progress, std::string_view noKeyboard,
                                             std::string_view unreachable) {
  // Other platforms have no status request and go straight to the transfer.
  if (kbio.PlatformId() != kPlatformNtFamily) return std::nullopt;
  switch (kbio.GetKBStatus()) {
    case KBStatus::KeyboardPresent:
      return std::nullopt;
    case KBStatus::NoKeyboard:
      progress.Message(noKeyboard);
      return TransferResult{TransferStatus::NoKeyboardAnswers};
    case KBStatus::DriverUnreachable:
      progress.Message(unreachable);
      return TransferResult{TransferStatus::DriverUnreachable};
  }
  // Reached only for a status value outside the three cases, which is treated as present.
  return std::nullopt;
}

// True once the transfer that began at `started` has run past its bound; the package it stops at counts as failed.
bool OutOfTime(const Clock& clock, Clock::Milliseconds started) {
  // The comparison is strict, so a transfer at exactly the bound still runs its next package.
  return clock.Now() - started > Clock::Milliseconds(kTransferTimeBoundMs);
}

template <typename ReadPackage>
TransferResult ReadPackages(ReadPackage readPackage, Clock& clock, KeyboardImage& transferImage,
                            KeyboardImage& documentImage, std::int32_t modelCode, const Progress& progress) {
  progress.Open(kReadingTitle);
  TransferResult result{TransferStatus::Completed};
  const Clock::Milliseconds started = clock.Now();
  for (int n = 0; n < kPackageCount; ++n) {
    if (progress.StopRequested()) {
      // A stop leaves the same blank template as a failed package, so the document never holds a
      // partial read.
      ResetImage(documentImage, modelCode);
      result = {TransferStatus::Interrupted, n};
      break;
    }
    // Once out of time, the package is not read and counts as failed: a bound passed during
    // package 40 fails package 41 with "Data Read Error, Count=41".
    const auto package = OutOfTime(clock, started) ? std::nullopt : readPackage(static_cast<std::uint8_t>(n));
    if (!package) {
      progress.Message(DataReadErrorMessage(n));
      // What was read so far is no image; the template starts over empty rather than half-read.
      ResetImage(documentImage, modelCode);
      result = {TransferStatus::PackageFailed, n};
      break;
    }
    // The transfer image keeps what was read even after a failure; only a full read reaches the
    // document.
    PutPackage(transferImage, n, *package);
    progress.PackageDone(n);
  }
  progress.Close();
  // Completed only after all packages went through, so the copy never carries a partial image.
  if (result.Completed()) documentImage = transferImage;
  return result;
}

template <typename WritePackage>
TransferResult WritePackages(WritePackage writePackage, Clock& clock, const KeyboardImage& transferImage,
                             const Progress& progress) {
  progress.Open(kWritingTitle);
  TransferResult result{TransferStatus::Completed};
  const Clock::Milliseconds started = clock.Now();
  for (int n = 0; n < kPackageCount; ++n) {
    if (progress.StopRequested()) {
      result = {TransferStatus::Interrupted, n};
      break;
    }
    // Out of time, the package is not sent at all.
    if (OutOfTime(clock, started) || !writePackage(static_cast<std::uint8_t>(n), PackageOf(transferImage, n))) {
      progress.Message(DataWrittenErrorMessage(n));
      result = {TransferStatus::PackageFailed, n};
      break;
    }
    progress.PackageDone(n);
  }
  progress.Close();
  return result;
}

}  // namespace

TransferResult ReadKeyboardPs2(CKBIO& kbio, Clock& clock, KeyboardImage& transferImage, KeyboardImage& documentImage,
                               std::int32_t modelCode, const TransferCallbacks& callbacks) {
  const Progress progress(callbacks);
  // A status refusal returns before progress is opened, so no progressClosed follows its message.
  if (auto refused = CheckPs2Status(kbio, progress, kReadNoKeyboardMessage, kReadDriverUnreachableMessage)) {
    return *refused;
  }
  auto readPackage = [&](std::uint8_t n) -> std::optional<Package> {
    if (!ReadPs2Package(kbio, clock, n)) return std::nullopt;
    return kbio.PackageBuffer();
  };
  return ReadPackages(readPackage, clock, transferImage, documentImage, modelCode, progress);
}

TransferResult ReadKeyboardUsb(CUSBport& usb, Clock& clock, KeyboardImage& transferImage,
                               KeyboardImage& documentImage, std::int32_t modelCode,
                               const TransferCallbacks& callbacks) {
  const Progress progress(callbacks);
  if (!usb.OpenHIDDevice()) {
    progress.Message(kNoUsbKeyboardMessage);
    return {TransferStatus::NoUsbKeyboard};
  }
  auto readPackage = [&](std::uint8_t n) -> std::optional<Package> {
    if (!ReadUsbPackage(usb, clock, n)) return std::nullopt;
    Package package{};
    // Only the first kPackageSize bytes of the USB buffer form the package.
    std::copy_n(usb.PackageBuffer().begin(), kPackageSize, package.begin());
    return package;
  };
  const TransferResult result = ReadPackages(readPackage, clock, transferImage, documentImage, modelCode, progress);
  // The device is opened and closed around each read, whatever its result.
  usb.CloseHIDDevice();
  return result;
}

TransferResult WriteKeyboardPs2(CKBIO& kbio, Clock& clock, KeyboardImage& transferImage,
                                const ImageAssembler& assemble, const TransferCallbacks& callbacks) {
  const Progress progress(callbacks);
  // The image is assembled before any device is touched, so a key text that fails its check sends
  // nothing.
  if (!assemble(transferImage)) {
    progress.Message(kWrongWordMessage);
    return {TransferStatus::WrongKeyText};
  }
  if (auto refused = CheckPs2Status(kbio, progress, kWriteNoKeyboardMessage, kWriteDriverUnreachableMessage)) {
    return *refused;
  }
  auto writePackage = [&](std::uint8_t n, const Package& package) {
    kbio.PackageBuffer() = package;
    return WritePs2Package(kbio, clock, n);
  };
  const TransferResult result = WritePackages(writePackage, clock, transferImage, progress);
  // Every write session on the driver is closed with end of write, also one that stopped at a failed package.
  if (kbio.PlatformId() == kPlatformNtFamily) kbio.EndKBWrite();
  return result;
}

TransferResult WriteKeyboardUsb(CUSBport& usb, Clock& clock, KeyboardImage& transferImage,
                                const ImageAssembler& assemble, const TransferCallbacks& callbacks) {
  const Progress progress(callbacks);
  // USB opens the device before assembling, so the failed check below has to close it again.
  if (!usb.OpenHIDDevice()) {
    progress.Message(kNoUsbKeyboardMessage);
    return {TransferStatus::NoUsbKeyboard};
  }
  if (!assemble(transferImage)) {
    progress.Message(kWrongWordMessage);
    usb.CloseHIDDevice();
    return {TransferStatus::WrongKeyText};
  }
  auto writePackage = [&](std::uint8_t n, const Package& package) {
    std::copy(package.begin(), package.end(), usb.PackageBuffer().begin());
    return WriteUsbPackage(usb, clock, n);
  };
  const TransferResult result = WritePackages(writePackage, clock, transferImage, progress);
  usb.CloseHIDDevice();
  return result;
}

}  // namespace zarvo
