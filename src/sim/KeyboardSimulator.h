#pragma once
// A programmable keyboard's firmware as the link sees it: 2048 bytes of memory, the USB feature-report protocol
// and the four commands of the port driver, with the time the keyboard needs before data and acknowledgements are
// ready. Faults can be switched on to see how the link copes with a misbehaving keyboard.
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "KeyboardImage.h"
#include "protocol/Clock.h"
#include "protocol/HidSystem.h"
#include "protocol/PortDriver.h"
#include "protocol/TransferProtocol.h"

namespace zarvo {

struct SimulatorFaults {
  static constexpr int kEveryAttempt = std::numeric_limits<int>::max();
  // The first `failTimes` attempts at this package fail, reading or writing, on either link.
  int failPackage = -1;
  int failTimes = kEveryAttempt;
  // USB reads of this package carry a wrong check byte, the first `badCheckTimes` times.
  int badCheckPackage = -1;
  int badCheckTimes = kEveryAttempt;
  // USB writes of this package get no acknowledgement, the first `noAckTimes` times.
  int noAckPackage = -1;
  int noAckTimes = kEveryAttempt;
  // The keyboard disappears once this package went through.
  int unplugAfter = -1;
  // No keyboard attached: nothing answers on the port and no USB device is present.
  bool noKeyboard = false;
  // The port driver fails every request.
  bool driverFails = false;
  // Every read, on either link, answers zero bytes with valid check bytes, whatever the memory holds: a keyboard
  // that passes every check byte and still gives nothing a backup could restore.
  bool zeroReads = false;
};

struct SimulatorIdentity {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t versionNumber = 0x0100;
  std::u16string manufacturer = u"Zarvo keyboard simulator";
  std::u16string product = u"TQ480U";
};

// How long the keyboard is busy; the link's fixed pauses (200 ms after a read command, 250 ms after written data)
// are what make these safe on real keyboards.
struct SimulatorTiming {
  int readReadyMs = 150;
  int writeBusyMs = 200;
};

class KeyboardSimulator {
 public:
  KeyboardSimulator(Clock& clock, SimulatorIdentity identity, SimulatorFaults faults = {},
                    SimulatorTiming timing = {});

  KeyboardImage& Memory() { return memory_; }
  const KeyboardImage& Memory() const { return memory_; }
  // Called with the memory whenever package 63 of a write went through.
  void OnWriteCompleted(std::function<void(const KeyboardImage&)> handler) { onWriteCompleted_ = std::move(handler); }

  // A keyboard is attached (to the port and on USB) until the no-keyboard fault or an unplug.
  bool Attached() const { return !faults_.noKeyboard && !unplugged_; }
  // Pulls the keyboard out now.
  void Unplug() { unplugged_ = true; }
  // ---- USB side
  std::optional<std::u16string> UsbManufacturer() const;
  std::optional<std::u16string> UsbProduct() const;
  std::optional<std::u16string> UsbSerialNumber() const;
  // Keyboards of one bench tell themselves apart by it; empty (the default) reports none.
  void SetSerialNumber(std::u16string serialNumber) { serialNumber_ = std::move(serialNumber); }
  std::optional<HidAttributes> UsbAttributes() const;
  bool UsbSetFeature(const HidReport& report);
  bool UsbGetFeature(HidReport& report);

  // ---- The port driver with the keyboard behind it
  PortReply PortRequest(const PortBuffer& input);

  // ---- What happened, for tests and the server's log
  int ReadAttempts(int packageNo) const { return readAttempts_[static_cast<std::size_t>(packageNo)]; }
  int WriteAttempts(int packageNo) const { return writeAttempts_[static_cast<std::size_t>(packageNo)]; }
  int StatusRequests() const { return statusRequests_; }
  int EndOfWrites() const { return endOfWrites_; }
  int CompletedWrites() const { return completedWrites_; }

 private:
  enum class UsbState { Idle, Reading, CollectingWrite, AwaitingAck };

  bool AttemptFails(int packageNo, int attempt) const;
  void StartUsbCommand(const CommandReport& command);
  bool TakeWriteReport(const HidReport& report);
  void PackageWentThrough(int packageNo, bool written);

  Clock& clock_;
  SimulatorIdentity identity_;
  std::u16string serialNumber_;
  SimulatorFaults faults_;
  SimulatorTiming timing_;
  KeyboardImage memory_{};
  std::function<void(const KeyboardImage&)> onWriteCompleted_;
  bool unplugged_ = false;

  UsbState usbState_ = UsbState::Idle;
  int usbPackage_ = 0;
  int reportIndex_ = 0;
  int failAtReport_ = -1;
  bool acknowledge_ = false;
  Clock::Milliseconds readyAt_{0};
  DataReports reports_{};

  std::array<int, kPackageCount> readAttempts_{};
  std::array<int, kPackageCount> writeAttempts_{};
  int statusRequests_ = 0;
  int endOfWrites_ = 0;
  int completedWrites_ = 0;
};

}  // namespace zarvo
