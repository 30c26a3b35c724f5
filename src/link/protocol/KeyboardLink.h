#pragma once
// The keyboard link as the editor and the command line use it: the port is chosen once, then Read and Write run
// the transfer procedures on the chosen link and keep the transfer image between them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "PortType.h"
#include "protocol/CKBIO.h"
#include "protocol/CUSBport.h"
#include "protocol/Clock.h"
#include "protocol/HidSystem.h"
#include "protocol/KeyboardHold.h"
#include "protocol/KeyboardTransfer.h"
#include "protocol/OsPlatform.h"
#include "protocol/PortDriver.h"

namespace zarvo {

// The platform services one link runs on; they must outlive the KeyboardLink.
struct LinkServices {
  Clock& clock;
  HidSystem& hid;
  PortDriver& portDriver;
  OsPlatform& platform;
};

class KeyboardLink {
 public:
  explicit KeyboardLink(LinkServices services);

  // PS/2: port name "PS2". Anything but Opened/NoDeviceOpened means the caller reports and gives up.
  KBDriverOpenResult ChoosePs2();
  // USB: port name "USB". False when no keyboard was found; the caller shows kNoUsbKeyboardMessage, and every
  // later Read and Write shows it again without touching a device.
  bool ChooseUsb(int windowsVersion, std::string productName, std::uint16_t vendorId, std::uint16_t productId);
  // The same with the build's product name and ids.
  bool ChooseUsb(int windowsVersion);
  // USB, one keyboard named by its path (from the keyboard list) instead of the search: false, with the same
  // consequences as above, when what is at that path is not the build's keyboard.
  bool ChooseUsbDevice(int windowsVersion, std::string path, std::string productName, std::uint16_t vendorId,
                       std::uint16_t productId);
  bool ChooseUsbDevice(int windowsVersion, std::string path);

  bool PortChosen() const { return kbio_ || usb_; }
  PortType Port() const { return usb_ ? PortType::Usb : PortType::Ps2; }
  std::string_view PortName() const { return usb_ ? "USB" : "PS2"; }
  bool NoUsbKeyboard() const { return noUsbKeyboard_; }
  // Platform identifier of the PS/2 link (2 for the NT family); 0 before ChoosePs2.
  int PlatformId() const { return kbio_ ? kbio_->PlatformId() : 0; }

  // Holds the chosen keyboard against every other transfer, in this process and in others, until
  // ReleaseKeyboard, another choice of port or the link's end: a run of transfers (a backup, the write, its
  // read-back) is then never interleaved with another program's. False when another transfer holds it. Without
  // it, each Read and Write holds the keyboard for itself.
  bool HoldKeyboard();
  // Why the last hold was refused: kKeyboardBusyMessage for another transfer, HeldByProgramMessage for a program
  // that has the keyboard open; empty after a hold that was taken.
  const std::string& HoldRefusal() const { return holdRefusal_; }
  void ReleaseKeyboard() {
    hold_.reset();
    held_ = false;
  }

  // A keyboard that another transfer holds is not touched: kKeyboardBusyMessage, TransferStatus::KeyboardBusy; one
  // that another program has open neither: HeldByProgramMessage, with the same status.
  TransferResult Read(KeyboardImage& documentImage, std::int32_t modelCode, const TransferCallbacks& callbacks);
  TransferResult Write(const ImageAssembler& assemble, const TransferCallbacks& callbacks);

  const KeyboardImage& TransferImage() const { return transferImage_; }
  CKBIO* Kbio() { return kbio_.get(); }
  CUSBport* Usb() { return usb_.get(); }

 private:
  // The hold of one transfer, unless the whole run holds the keyboard already; nullopt when another one holds it.
  std::optional<HoldResult> HoldForTransfer(const TransferCallbacks& callbacks);
  HoldResult TakeHold();
  static std::string RefusalOf(const HoldResult& busy);

  LinkServices services_;
  std::unique_ptr<CKBIO> kbio_;
  std::unique_ptr<CUSBport> usb_;
  bool noUsbKeyboard_ = false;
  KeyboardImage transferImage_{};
  // Last, so it goes before the ports close their devices.
  std::unique_ptr<KeyboardHold> hold_;
  bool held_ = false;  // HoldKeyboard succeeded (also where there was nothing to take)
  std::string holdRefusal_;
};

}  // namespace zarvo
