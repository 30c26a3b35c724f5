/*
 * Keeps at most one chosen port, PS/2 or USB, and runs Read and Write on it. A hold comes either
 * from HoldKeyboard, which keeps it until ReleaseKeyboard or another choice, or from
 * HoldForTransfer, which holds for one call. Each refused hold becomes the text in HoldRefusal.
 */
#include "protocol/KeyboardLink.h"

#include <utility>

#include "protocol/ConnectionCauses.h"
#include "protocol/LinkMessages.h"
#include "protocol/UsbIdentity.h"

namespace zarvo {

KeyboardLink::KeyboardLink(LinkServices services) : services_(services) {}

KBDriverOpenResult KeyboardLink::ChoosePs2() {
  // The hold goes before the ports are replaced, since it was taken on the old port's device.
  ReleaseKeyboard();
  usb_.reset();
  kbio_ = std::make_unique<CKBIO>(services_.portDriver, services_.platform);
  return kbio_->OpenKBDriver();
}

bool KeyboardLink::ChooseUsb(int windowsVersion, std::string productName, std::uint16_t vendorId,
                             std::uint16_t productId) {
  ReleaseKeyboard();
  kbio_.reset();
  usb_ = std::make_unique<CUSBport>(services_.hid, services_.clock);
  usb_->SetWindowsVersion(windowsVersion);
  usb_->SetExpectedDevice(std::move(productName), vendorId, productId);
  // This result also gates TakeHold, which takes nothing for a USB port without a keyboard.
  noUsbKeyboard_ = !usb_->FindHIDDevice();
  return !noUsbKeyboard_;
}

bool KeyboardLink::ChooseUsb(int windowsVersion) {
  return ChooseUsb(windowsVersion, std::string(kUsbProductName), kUsbVendorId, kUsbProductId);
}

bool KeyboardLink::ChooseUsbDevice(int windowsVersion, std::string path, std::string productName,
                                   std::uint16_t vendorId, std::uint16_t productId) {
  ReleaseKeyboard();
  kbio_.reset();
  usb_ = std::make_unique<CUSBport>(services_.hid, services_.clock);
  usb_->SetWindowsVersion(windowsVersion);
  usb_->SetExpectedDevice(std::move(productName), vendorId, productId);
  // A path that SetDevicePath refuses is never tried, and either failure counts as no keyboard.
  noUsbKeyboard_ = !usb_->SetDevicePath(std::move(path)) || !usb_->TryHIDDevice();
  return !noUsbKeyboard_;
}

bool KeyboardLink::ChooseUsbDevice(int windowsVersion, std::string path) {
  return ChooseUsbDevice(windowsVersion, std::move(path), std::string(kUsbProductName), kUsbVendorId, kUsbProductId);
}

std::string KeyboardLink::RefusalOf(const HoldResult& busy) {
  // An empty holder means a transfer of ours is busy, not a program that has the device open.
  return busy.holder.empty() ? std::string(kKeyboardBusyMessage) : HeldByProgramMessage(busy.holder);
}

HoldResult KeyboardLink::TakeHold() {
  // PS/2 holds through the port driver and USB on the found device's path; with no usable device
  // nothing is taken and the result reads Held.
  if (kbio_) return services_.portDriver.Hold();
  if (usb_ && !noUsbKeyboard_) return services_.hid.Hold(usb_->DevicePath());
  return {};
}

bool KeyboardLink::HoldKeyboard() {
  // Already held for the run, so a second call takes nothing.
  if (held_) return true;
  HoldResult result = TakeHold();
  if (result.status == HoldStatus::Busy) {
    holdRefusal_ = RefusalOf(result);
    return false;
  }
  holdRefusal_.clear();
  // hold_ stays null where the system offers nothing to take, and held_ still records success.
  hold_ = std::move(result.hold);
  held_ = true;
  return true;
}

std::optional<HoldResult> KeyboardLink::HoldForTransfer(const TransferCallbacks& callbacks) {
  // An empty result stands for the run's hold; otherwise the taken hold is returned and released
  // when the caller's copy goes.
  if (held_) return HoldResult{};
  HoldResult result = TakeHold();
  if (result.status == HoldStatus::Held) return result;
  holdRefusal_ = RefusalOf(result);
  if (callbacks.message) callbacks.message(holdRefusal_);
  return std::nullopt;
}

TransferResult KeyboardLink::Read(KeyboardImage& documentImage, std::int32_t modelCode,
                                  const TransferCallbacks& callbacks) {
  if (!kbio_ && !usb_) return {TransferStatus::NoPortChosen};
  if (usb_ && noUsbKeyboard_) {
    if (callbacks.message) callbacks.message(kNoUsbKeyboardMessage);
    return {TransferStatus::NoUsbKeyboard};
  }
  const std::optional<HoldResult> hold = HoldForTransfer(callbacks);
  // The local hold lives until this function returns, so the keyboard is held across the whole
  // transfer.
  if (!hold) return {TransferStatus::KeyboardBusy};
  if (kbio_) {
    return ReadKeyboardPs2(*kbio_, services_.clock, transferImage_, documentImage, modelCode, callbacks);
  }
  return ReadKeyboardUsb(*usb_, services_.clock, transferImage_, documentImage, modelCode, callbacks);
}

TransferResult KeyboardLink::Write(const ImageAssembler& assemble, const TransferCallbacks& callbacks) {
  if (!kbio_ && !usb_) return {TransferStatus::NoPortChosen};
  if (usb_ && noUsbKeyboard_) {
    if (callbacks.message) callbacks.message(kNoUsbKeyboardMessage);
    return {TransferStatus::NoUsbKeyboard};
  }
  const std::optional<HoldResult> hold = HoldForTransfer(callbacks);
  if (!hold) return {TransferStatus::KeyboardBusy};
  if (kbio_) return WriteKeyboardPs2(*kbio_, services_.clock, transferImage_, assemble, callbacks);
  return WriteKeyboardUsb(*usb_, services_.clock, transferImage_, assemble, callbacks);
}

}  // namespace zarvo
