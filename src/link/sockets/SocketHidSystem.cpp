/*
 * Presents the simulator's HID socket as a HidSystem. Each interface lookup asks the simulator for
 * its list of attached keyboards over a fresh connection. Open connects and binds the connection
 * to one keyboard with a Present request; the resulting SocketHidDevice then sends every later
 * call as one numbered exchange on that connection. Holding a keyboard is a file lock beside the
 * socket, not a socket request.
 */
#include "sockets/SocketHidSystem.h"

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "locks/FileLocks.h"
#include "sockets/HidSocketWire.h"

namespace zarvo {
namespace {

class SocketHidDevice final : public HidDevice {
 public:
  explicit SocketHidDevice(UnixSocket socket) : socket_(std::move(socket)) {}

  std::optional<std::u16string> ManufacturerString() override { return StringOf(HidSocketOp::Manufacturer); }
  std::optional<std::u16string> ProductString() override { return StringOf(HidSocketOp::Product); }
  std::optional<std::u16string> SerialNumberString() override { return StringOf(HidSocketOp::SerialNumber); }

  std::optional<HidAttributes> Attributes() override {
    auto reply = Exchange(HidSocketOp::Attributes, {});
    // The reply holds three 16-bit little-endian values: vendor, product and version. A shorter
    // reply gives nothing, and extra bytes are ignored.
    if (!reply || reply->size() < 6) return std::nullopt;
    const auto& p = *reply;
    return HidAttributes{static_cast<std::uint16_t>(p[0] | (p[1] << 8)), static_cast<std::uint16_t>(p[2] | (p[3] << 8)),
                         static_cast<std::uint16_t>(p[4] | (p[5] << 8))};
  }

  bool SetFeature(const HidReport& report) override { return Exchange(HidSocketOp::SetFeature, report).has_value(); }

  bool GetFeature(HidReport& report) override {
    auto reply = Exchange(HidSocketOp::GetFeature, report);
    // The reply must be exactly the report's size; otherwise the caller's report is left
    // untouched.
    if (!reply || reply->size() != report.size()) return false;
    std::copy(reply->begin(), reply->end(), report.begin());
    return true;
  }

  int LastError() const override { return lastError_; }

 private:
  std::optional<std::vector<std::uint8_t>> Exchange(HidSocketOp op, std::span<const std::uint8_t> payload) {
    // Numbers run on from the Present request's 1, so the first call here is 2; after 255 the byte
    // wraps to 0.
    const std::uint8_t number = ++lastNumber_;
    auto reply = ExchangeHidSocketMessage(socket_, static_cast<std::uint8_t>(op), number, payload);
    if (!reply) {
      // errno is saved before Close can change it.
      lastError_ = errno;
      // The stream may hold half a reply now, or a reply still on its way: never read it into the next request.
      socket_.Close();
      return std::nullopt;
    }
    // A zero success byte is a refusal, not a broken stream: the whole reply was read, so the
    // connection stays open for the next request.
    if (reply->head == 0) {
      lastError_ = EIO;
      return std::nullopt;
    }
    return std::move(reply->payload);
  }

  std::optional<std::u16string> StringOf(HidSocketOp op) {
    auto reply = Exchange(op, {});
    if (!reply) return std::nullopt;
    return DecodeUtf16Le(*reply);
  }

  UnixSocket socket_;
  int lastError_ = 0;
  std::uint8_t lastNumber_ = 1;  // the connection's Present request was number 1
};

// A connection bound to the keyboard a device path names, on which the simulator says that keyboard is attached.
std::optional<UnixSocket> ConnectToAttachedKeyboard(const std::string& devicePath, int timeoutMs) {
  std::string socketPath;
  const int keyboard = HidSocketKeyboardOf(devicePath, socketPath);
  auto socket = UnixSocket::Connect(socketPath, timeoutMs);
  if (!socket) return std::nullopt;
  const std::uint8_t number = static_cast<std::uint8_t>(keyboard);
  // Sent with request number 1 and the keyboard's number as the payload, even for keyboard 1; a
  // refusal means the simulator does not report that keyboard as attached.
  auto reply = ExchangeHidSocketMessage(*socket, static_cast<std::uint8_t>(HidSocketOp::Present), 1, {&number, 1});
  if (!reply || reply->head == 0) return std::nullopt;
  return socket;
}

// nullopt (errno set) when the service cannot be reached or does not answer: that is no empty bench.
std::optional<std::vector<std::uint8_t>> AttachedKeyboards(const std::string& socketPath, int timeoutMs) {
  auto socket = UnixSocket::Connect(socketPath, timeoutMs);
  if (!socket) return std::nullopt;
  auto reply = ExchangeHidSocketMessage(*socket, static_cast<std::uint8_t>(HidSocketOp::List), 1, {});
  if (!reply) return std::nullopt;
  if (reply->head == 0) {
    errno = EIO;
    return std::nullopt;
  }
  return std::move(reply->payload);
}

}  // namespace

SocketHidSystem::SocketHidSystem(std::string socketPath, int timeoutMs)
    : socketPath_(std::move(socketPath)), timeoutMs_(timeoutMs) {}

InterfaceLookup SocketHidSystem::InterfaceAt(HidInterfaceClass, int index) {
  // errno is cleared first, so a failure that sets none is reported as EIO rather than as a
  // leftover value.
  errno = 0;
  const std::optional<std::vector<std::uint8_t>> attached = AttachedKeyboards(socketPath_, timeoutMs_);
  if (!attached) return {InterfaceLookupStatus::ListFailed, {}, errno != 0 ? errno : EIO};
  const std::vector<std::uint8_t>& keyboards = *attached;
  // Example: with keyboards 1 and 3 attached, index 0 gives PATH and index 1 gives PATH#3. Index 2
  // returns kErrorNoMoreItems, which ends a scan's walk.
  if (index >= 0 && static_cast<std::size_t>(index) < keyboards.size()) {
    return {InterfaceLookupStatus::Found, HidSocketDevicePath(socketPath_, keyboards[static_cast<std::size_t>(index)]),
            0};
  }
  return {InterfaceLookupStatus::EnumerationFailed, {}, kErrorNoMoreItems};
}

HoldResult SocketHidSystem::Hold(const std::string& path) { return LockFiles({HidSocketLockPath(path)}); }

std::unique_ptr<HidDevice> SocketHidSystem::Open(const std::string& path) {
  auto socket = ConnectToAttachedKeyboard(path, timeoutMs_);
  if (!socket) return nullptr;
  return std::make_unique<SocketHidDevice>(std::move(*socket));
}

}  // namespace zarvo
