#pragma once
// How the port driver service on a Unix-domain socket carries one control request: the client sends a request
// number (32-bit little-endian) and the 48 input bytes; the service answers with the same number, whether the
// request succeeded, the count of bytes it returned (little-endian) and the 48 output bytes. The client takes only
// the reply with its request's number: a reply sent twice must never become the answer to the next request (it
// would shift every package of a read by one). Any service speaking this can stand in for the Windows driver.
#include <array>
#include <cstdint>
#include <string>

#include "protocol/PortDriver.h"

namespace zarvo {

inline constexpr std::size_t kPortRequestNumberSize = 4;
inline constexpr std::size_t kPortRequestWireSize = kPortRequestNumberSize + kPortBufferSize;
// The reply without its request number.
inline constexpr std::size_t kPortReplyWireSize = 1 + 4 + kPortBufferSize;
using PortReplyWire = std::array<std::uint8_t, kPortReplyWireSize>;
using PortRequestFrame = std::array<std::uint8_t, kPortRequestWireSize>;
using PortReplyFrame = std::array<std::uint8_t, kPortRequestNumberSize + kPortReplyWireSize>;

struct PortRequestParts {
  std::uint32_t number = 0;
  PortBuffer input{};
};

// Requests to the service itself, never passed on to a keyboard, in the command byte of a port request. A client
// holds the keyboard for a run of transfers (the editor keeps its connection for its whole run, so a connection is
// no transfer) and the service refuses every other client's requests meanwhile; a hold ends with its release or
// its connection. The reply to a hold has output byte 0 set when this client holds the keyboard, clear when another
// one does. A service that fails these requests knows no holds.
inline constexpr std::uint8_t kServiceHoldCommand = 0x48;
inline constexpr std::uint8_t kServiceReleaseCommand = 0x52;

inline constexpr const char* kDefaultKbportPath = "/run/zarvo/kbport.sock";

PortReplyWire EncodePortReply(const PortReply& reply);
PortReply DecodePortReply(const PortReplyWire& wire);

PortRequestFrame EncodePortRequestFrame(std::uint32_t number, const PortBuffer& input);
PortRequestParts DecodePortRequestFrame(const PortRequestFrame& frame);
PortReplyFrame EncodePortReplyFrame(std::uint32_t number, const PortReply& reply);
// The number the reply carries; `reply` gets the rest.
std::uint32_t DecodePortReplyFrame(const PortReplyFrame& frame, PortReply& reply);

// ZARVO_KBPORT, or the default path.
std::string KbportSocketPath();

}  // namespace zarvo
