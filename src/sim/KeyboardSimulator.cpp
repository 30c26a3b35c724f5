/*
 * Plays the keyboard's side of both links over one 2048-byte memory. USB transfers run as a small
 * state machine: a read or write command picks a package and resets the report index. GetFeature
 * then hands out encoded read reports, or the write acknowledgement, once the clock reaches
 * readyAt_. The port path answers each request at once. Both paths share the per-package attempt
 * counters, so faults count attempts on either link together.
 */
#include "KeyboardSimulator.h"

#include <algorithm>
#include <utility>

#include "KeyboardModels.h"

namespace zarvo {
namespace {

// The firmware fills the unused half of its read nibbles with this; hosts look at the low half only.
constexpr std::uint8_t kReadNibbleFill = 0x30;
constexpr std::array<std::uint8_t, kPortStatusBytes> kStatusReply{0xFA, 0x00, 0x00, 0x00, 0x00, 0x00};
constexpr HidReport kAcknowledgement{0x00, 0xAC, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
// Data reports the firmware takes before it refuses the rest of a package whose attempt is to fail.
constexpr int kReportsBeforeRefusal = 4;

// A successful driver call returning `bytesReturned` bytes with a zeroed output buffer; a keyboard
// that refuses a package still answers this way, with 0.
PortReply Answer(std::uint32_t bytesReturned) { return PortReply{true, bytesReturned, {}}; }

}  // namespace

KeyboardSimulator::KeyboardSimulator(Clock& clock, SimulatorIdentity identity, SimulatorFaults faults,
                                     SimulatorTiming timing)
    : clock_(clock), identity_(std::move(identity)), faults_(faults), timing_(timing) {
  ResetImage(memory_, kModelTQ480);
}

std::optional<std::u16string> KeyboardSimulator::UsbManufacturer() const {
  if (!Attached()) return std::nullopt;
  return identity_.manufacturer;
}

std::optional<std::u16string> KeyboardSimulator::UsbProduct() const {
  if (!Attached()) return std::nullopt;
  return identity_.product;
}

std::optional<std::u16string> KeyboardSimulator::UsbSerialNumber() const {
  if (!Attached() || serialNumber_.empty()) return std::nullopt;
  return serialNumber_;
}

std::optional<HidAttributes> KeyboardSimulator::UsbAttributes() const {
  if (!Attached()) return std::nullopt;
  return HidAttributes{identity_.vendorId, identity_.productId, identity_.versionNumber};
}

// `attempt` is the count already incremented, so it starts at 1: with failTimes 2, attempts 1 and
// 2 fail and attempt 3 goes through. failPackage -1 matches no package.
bool KeyboardSimulator::AttemptFails(int packageNo, int attempt) const {
  return packageNo == faults_.failPackage && attempt <= faults_.failTimes;
}

// A read or write command restarts the state machine, even mid-transfer. Outside CollectingWrite,
// any other report drops back to Idle and fails, and so does one that is not a write data report,
// so the host must send a new command.
bool KeyboardSimulator::UsbSetFeature(const HidReport& report) {
  if (!Attached()) return false;
  const CommandReport command = ParseCommandReport(report);
  if (command.command == kUsbReadCommand || command.command == kUsbWriteCommand) {
    // An address inside a package, or past the image, is refused and abandons whatever transfer
    // was running.
    if (command.address % kPackageSize != 0 || command.address >= kImageSize) {
      usbState_ = UsbState::Idle;
      return false;
    }
    StartUsbCommand(command);
    return true;
  }
  if (usbState_ == UsbState::CollectingWrite && IsWriteDataReport(report)) return TakeWriteReport(report);
  usbState_ = UsbState::Idle;
  return false;
}

void KeyboardSimulator::StartUsbCommand(const CommandReport& command) {
  usbPackage_ = command.address / static_cast<int>(kPackageSize);
  reportIndex_ = 0;
  const auto index = static_cast<std::size_t>(usbPackage_);
  if (command.command == kUsbReadCommand) {
    const int attempt = ++readAttempts_[index];
    CheckedPackage bytes{};
    // With zeroReads the check byte is computed over the zero package, so the reply still passes
    // the host's check.
    const Package package = faults_.zeroReads ? Package{} : PackageOf(memory_, usbPackage_);
    std::copy(package.begin(), package.end(), bytes.begin());
    bytes[kPackageSize] = CheckByte(package);
    // Flipping every bit guarantees the check byte differs from the correct one.
    if (usbPackage_ == faults_.badCheckPackage && attempt <= faults_.badCheckTimes) bytes[kPackageSize] ^= 0xFF;
    reports_ = EncodeReadReports(bytes, kReadNibbleFill);
    // With kReportsBeforeRefusal 4, report indexes 0 to 3 are taken and the call for index 4
    // fails; -1 never matches because reportIndex_ starts at 0.
    failAtReport_ = AttemptFails(usbPackage_, attempt) ? kReportsBeforeRefusal : -1;
    readyAt_ = clock_.Now() + Clock::Milliseconds(timing_.readReadyMs);
    usbState_ = UsbState::Reading;
  } else {
    const int attempt = ++writeAttempts_[index];
    failAtReport_ = AttemptFails(usbPackage_, attempt) ? kReportsBeforeRefusal : -1;
    acknowledge_ = !(usbPackage_ == faults_.noAckPackage && attempt <= faults_.noAckTimes);
    usbState_ = UsbState::CollectingWrite;
  }
}

bool KeyboardSimulator::TakeWriteReport(const HidReport& report) {
  if (reportIndex_ == failAtReport_) {
    usbState_ = UsbState::Idle;
    return false;
  }
  // reports_ is reused: on a write it collects the incoming data reports instead of holding
  // encoded read reports.
  reports_[static_cast<std::size_t>(reportIndex_++)] = report;
  if (reportIndex_ < kDataReportCount) return true;
  const CheckedPackage bytes = DecodeWriteReports(reports_);
  // The XOR over the package and its trailing byte is zero exactly when that byte equals the XOR
  // of the package bytes.
  std::uint8_t all = 0;
  for (std::uint8_t byte : bytes) all ^= byte;
  // A package that arrived damaged is not stored, and not acknowledged, so the host sends it again.
  if (all == 0) {
    PutPackage(memory_, usbPackage_, std::span<const std::uint8_t, kPackageSize>(bytes.data(), kPackageSize));
  } else {
    acknowledge_ = false;
  }
  readyAt_ = clock_.Now() + Clock::Milliseconds(timing_.writeBusyMs);
  usbState_ = UsbState::AwaitingAck;
  return true;
}

bool KeyboardSimulator::UsbGetFeature(HidReport& report) {
  if (!Attached()) return false;
  switch (usbState_) {
    case UsbState::Reading:
      // Before the data is ready the call fails without changing state, so the host can poll
      // again.
      if (clock_.Now() < readyAt_) return false;
      if (reportIndex_ == failAtReport_) {
        usbState_ = UsbState::Idle;
        return false;
      }
      report = reports_[static_cast<std::size_t>(reportIndex_++)];
      if (reportIndex_ == kDataReportCount) {
        usbState_ = UsbState::Idle;
        PackageWentThrough(usbPackage_, false);
      }
      return true;
    case UsbState::AwaitingAck:
      if (clock_.Now() < readyAt_) return false;
      // There is at most one answer per write: after it the state is Idle, and further GetFeature
      // calls fail until a new command.
      usbState_ = UsbState::Idle;
      if (!acknowledge_) return false;
      report = kAcknowledgement;
      PackageWentThrough(usbPackage_, true);
      return true;
    case UsbState::Idle:
    case UsbState::CollectingWrite:
      break;
  }
  return false;
}

PortReply KeyboardSimulator::PortRequest(const PortBuffer& input) {
  if (faults_.driverFails) return {};
  const auto command = static_cast<PortCommand>(input[kPortCommandOffset]);
  const int packageNo = input[kPortPackageNoOffset];
  // With no keyboard behind it the driver still works, but nothing answers.
  if (!Attached()) return Answer(0);
  switch (command) {
    case PortCommand::Status: {
      ++statusRequests_;
      PortReply reply = Answer(kPortStatusBytes);
      std::copy(kStatusReply.begin(), kStatusReply.end(), reply.output.begin());
      return reply;
    }
    case PortCommand::ReadPackage: {
      if (packageNo >= kPackageCount) return Answer(0);
      // The port reply carries the bare package, with no check byte.
      if (AttemptFails(packageNo, ++readAttempts_[static_cast<std::size_t>(packageNo)])) return Answer(0);
      PortReply reply = Answer(kPackageSize);
      const Package package = faults_.zeroReads ? Package{} : PackageOf(memory_, packageNo);
      std::copy(package.begin(), package.end(), reply.output.begin());
      PackageWentThrough(packageNo, false);
      return reply;
    }
    case PortCommand::WritePackage: {
      if (packageNo >= kPackageCount) return Answer(0);
      if (AttemptFails(packageNo, ++writeAttempts_[static_cast<std::size_t>(packageNo)])) return Answer(0);
      PutPackage(memory_, packageNo, std::span<const std::uint8_t, kPackageSize>(input.data(), kPackageSize));
      PackageWentThrough(packageNo, true);
      return Answer(1);
    }
    case PortCommand::EndOfWrite:
      ++endOfWrites_;
      return Answer(1);
  }
  return {};
}

void KeyboardSimulator::PackageWentThrough(int packageNo, bool written) {
  // Only a written last package, kPackageCount - 1, completes a write, so a transfer that stops
  // short never calls the handler.
  if (written && packageNo == kPackageCount - 1) {
    ++completedWrites_;
    if (onWriteCompleted_) onWriteCompleted_(memory_);
  }
  // This is checked after reads and writes alike. The unplug takes effect from the next request,
  // so this package's own reply is still delivered.
  if (packageNo == faults_.unplugAfter) unplugged_ = true;
}

}  // namespace zarvo
