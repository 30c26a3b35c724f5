/*
 * Frames the simulator's HID socket messages as three header bytes and a payload, and pairs each
 * request with the reply that carries its number. It also maps keyboard numbers to and from device
 * paths, and converts strings to and from UTF-16LE. ExchangeHidSocketMessage is the one call made
 * per request: it sends through SendHidSocketMessage, then reads with ReceiveHidSocketMessage
 * until the numbers match.
 */
#include "sockets/HidSocketWire.h"

#include <algorithm>
#include <cerrno>

namespace zarvo {
namespace {

constexpr int kMaxStaleReplies = 8;

}  // namespace

bool SendHidSocketMessage(UnixSocket& socket, std::uint8_t head, std::uint8_t number,
                          std::span<const std::uint8_t> payload) {
  // The length travels in one byte, so a payload over 255 bytes is refused before anything is
  // sent.
  if (payload.size() > kHidSocketMaxPayload) return false;
  std::vector<std::uint8_t> frame;
  frame.reserve(3 + payload.size());
  frame.push_back(head);
  frame.push_back(number);
  frame.push_back(static_cast<std::uint8_t>(payload.size()));
  frame.insert(frame.end(), payload.begin(), payload.end());
  return socket.SendAll(frame);
}

std::optional<HidSocketMessage> ReceiveHidSocketMessage(UnixSocket& socket) {
  std::uint8_t header[3];
  if (!socket.ReceiveAll(header)) return std::nullopt;
  HidSocketMessage message;
  message.head = header[0];
  message.number = header[1];
  message.payload.resize(header[2]);
  if (!message.payload.empty() && !socket.ReceiveAll(message.payload)) return std::nullopt;
  return message;
}

std::optional<HidSocketMessage> ExchangeHidSocketMessage(UnixSocket& socket, std::uint8_t operation,
                                                         std::uint8_t number, std::span<const std::uint8_t> payload) {
  if (!SendHidSocketMessage(socket, operation, number, payload)) return std::nullopt;
  // A peer that keeps sending replies to other requests is not answering this one.
  for (int stale = 0; stale < kMaxStaleReplies; ++stale) {
    // A failed read returns its nullopt at once, with the socket's errno. After eight replies with
    // other numbers, errno becomes EPROTO.
    auto reply = ReceiveHidSocketMessage(socket);
    if (!reply || reply->number == number) return reply;
  }
  errno = EPROTO;
  return std::nullopt;
}

std::string HidSocketDevicePath(const std::string& socketPath, int keyboard) {
  return keyboard <= 1 ? socketPath : socketPath + "#" + std::to_string(keyboard);
}

std::string HidSocketLockPath(const std::string& devicePath) { return devicePath + ".transfer-lock"; }

int HidSocketKeyboardOf(const std::string& devicePath, std::string& socketPath) {
  socketPath = devicePath;
  const std::size_t mark = devicePath.rfind('#');
  // Needs one to three digits after the last '#'; anything else leaves the whole path as the
  // socket and gives keyboard 1. Example: "/s#12" gives "/s" and 12, while "/s#1000" gives
  // "/s#1000" and 1.
  if (mark == std::string::npos || mark + 1 == devicePath.size() || devicePath.size() - mark > 4) return 1;
  int keyboard = 0;
  for (std::size_t i = mark + 1; i < devicePath.size(); ++i) {
    const char c = devicePath[i];
    if (c < '0' || c > '9') return 1;
    keyboard = keyboard * 10 + (c - '0');
  }
  if (keyboard < 1 || keyboard > 255) return 1;
  socketPath = devicePath.substr(0, mark);
  return keyboard;
}

std::vector<std::uint8_t> EncodeUtf16Le(const std::u16string& text) {
  std::vector<std::uint8_t> bytes;
  // At most 127 units (254 bytes), so the result fits one payload; a longer string is cut.
  const std::size_t units = std::min(text.size(), kHidSocketMaxPayload / 2);
  for (std::size_t i = 0; i < units; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(text[i] & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(text[i] >> 8));
  }
  return bytes;
}

std::u16string DecodeUtf16Le(std::span<const std::uint8_t> bytes) {
  std::u16string text;
  // An odd last byte is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  return text;
}

}  // namespace zarvo
