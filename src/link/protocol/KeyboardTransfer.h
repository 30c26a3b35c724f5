#pragma once
// Reading the keyboard's image and writing an image into it, packages 0 to 63, with the messages the user sees.
// The editor draws its progress display and the command line its progress bar from the same callbacks.
#include <cstdint>
#include <functional>
#include <string_view>

#include "KeyboardImage.h"
#include "protocol/CKBIO.h"
#include "protocol/CUSBport.h"
#include "protocol/Clock.h"

namespace zarvo {

struct TransferCallbacks {
  std::function<void(std::string_view title)> progressOpened;
  std::function<void(int packageNo)> packageDone;
  // Called after any failure message, as the user sees the message before the display goes.
  std::function<void()> progressClosed;
  std::function<void(std::string_view text)> message;
  // Asked before each package: true stops the transfer there (TransferStatus::Interrupted), so the package in
  // flight is never cut in half.
  std::function<bool()> stopRequested;
};

enum class TransferStatus {
  Completed,
  NoPortChosen,       // nothing was tried
  NoUsbKeyboard,      // "There is no TQ series keyboard connected!"
  NoKeyboardAnswers,  // PS/2 status 1
  DriverUnreachable,  // PS/2 status 2
  WrongKeyText,       // the selected key's text failed its check; nothing was sent
  PackageFailed,      // `failedPackage` failed all its attempts
  KeyboardBusy,       // another transfer holds the keyboard; nothing was sent
  Interrupted,        // stopped when asked, before package `failedPackage` (so that many went through)
};

struct TransferResult {
  TransferStatus status = TransferStatus::NoPortChosen;
  int failedPackage = -1;
  bool Completed() const { return status == TransferStatus::Completed; }
  // Packages were sent: a write that went this far has changed the keyboard.
  bool Started() const {
    return status == TransferStatus::Completed || status == TransferStatus::PackageFailed ||
           (status == TransferStatus::Interrupted && failedPackage > 0);
  }
};

// Fills the transfer image from the template; false when the selected key's text is not valid.
using ImageAssembler = std::function<bool(KeyboardImage& transferImage)>;

// A complete read copies the transfer image into `documentImage`; a failed package leaves there the blank image of
// `modelCode`.
TransferResult ReadKeyboardPs2(CKBIO& kbio, Clock& clock, KeyboardImage& transferImage, KeyboardImage& documentImage,
                               std::int32_t modelCode, const TransferCallbacks& callbacks);
TransferResult ReadKeyboardUsb(CUSBport& usb, Clock& clock, KeyboardImage& transferImage,
                               KeyboardImage& documentImage, std::int32_t modelCode,
                               const TransferCallbacks& callbacks);
TransferResult WriteKeyboardPs2(CKBIO& kbio, Clock& clock, KeyboardImage& transferImage,
                                const ImageAssembler& assemble, const TransferCallbacks& callbacks);
TransferResult WriteKeyboardUsb(CUSBport& usb, Clock& clock, KeyboardImage& transferImage,
                                const ImageAssembler& assemble, const TransferCallbacks& callbacks);

}  // namespace zarvo
