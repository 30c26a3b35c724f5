#pragma once
// How the keyboard simulator offers its USB side on a Unix-domain socket. One connection is one open device.
// Request: operation byte, request number byte, payload length byte, payload. Reply: success byte, the request's
// number, payload length byte, payload. The client numbers its requests (wrapping after 255) and takes only the
// reply that carries the number of the request it is waiting for: a reply sent twice, or one that arrives after its
// request was given up, must never pass for the answer to the next request.
// Several keyboards can sit behind one socket: keyboard 1 is reached at the socket's own path, keyboard K at
// "PATH#K"; a connection is bound to its keyboard by the first Present request.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sockets/UnixSocket.h"

namespace zarvo {

enum class HidSocketOp : std::uint8_t {
  Present = 1,       // is a keyboard attached? Payload: the keyboard's number (from 1), or none for keyboard 1
  Manufacturer = 2,  // reply: UTF-16LE code units
  Product = 3,       // reply: UTF-16LE code units
  Attributes = 4,    // reply: vendor id, product id, version number, each 16-bit little-endian
  SetFeature = 5,    // payload: the 9-byte report
  GetFeature = 6,    // payload: the 9-byte buffer, report ID first; reply: the 9-byte report
  List = 7,          // reply: the numbers of the attached keyboards, one byte each, ascending
  SerialNumber = 8,  // reply: UTF-16LE code units
};

// "PATH" is keyboard 1, "PATH#K" keyboard K; `socketPath` gets the part before the number.
std::string HidSocketDevicePath(const std::string& socketPath, int keyboard);
int HidSocketKeyboardOf(const std::string& devicePath, std::string& socketPath);
// The file beside the socket that a client locks (flock) while it holds keyboard K: "PATH.transfer-lock",
// "PATH#K.transfer-lock". The simulator makes them, and takes keyboard 1's for a PS/2 client's hold.
std::string HidSocketLockPath(const std::string& devicePath);

struct HidSocketMessage {
  std::uint8_t head = 0;  // the operation in a request, the success flag in a reply
  std::uint8_t number = 0;  // the request number; a reply carries its request's
  std::vector<std::uint8_t> payload;
};

inline constexpr std::size_t kHidSocketMaxPayload = 255;

bool SendHidSocketMessage(UnixSocket& socket, std::uint8_t head, std::uint8_t number,
                          std::span<const std::uint8_t> payload);
std::optional<HidSocketMessage> ReceiveHidSocketMessage(UnixSocket& socket);
// Sends a request and waits for the reply that carries its number; replies with another number (copies of earlier
// ones) are read and dropped. nullopt (errno set) when the connection fails, the wait ends, or only strangers come.
std::optional<HidSocketMessage> ExchangeHidSocketMessage(UnixSocket& socket, std::uint8_t operation,
                                                         std::uint8_t number, std::span<const std::uint8_t> payload);

std::vector<std::uint8_t> EncodeUtf16Le(const std::u16string& text);
std::u16string DecodeUtf16Le(std::span<const std::uint8_t> bytes);

}  // namespace zarvo
