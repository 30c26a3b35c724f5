#pragma once
// How the port driver service on a Unix-domain socket carries one control request: the client sends the 48 input
// bytes, the service answers with whether the request succeeded, the count of bytes it returned (little-endian)
// and the 48 output bytes. Any service speaking this can stand in for the Windows driver.
#include <array>
#include <cstdint>
#include <string>

#include "PortDriver.h"

namespace zarvo {

inline constexpr std::size_t kPortRequestWireSize = kPortBufferSize;
inline constexpr std::size_t kPortReplyWireSize = 1 + 4 + kPortBufferSize;
using PortReplyWire = std::array<std::uint8_t, kPortReplyWireSize>;

inline constexpr const char* kDefaultKbportPath = "/run/zarvo/kbport.sock";

PortReplyWire EncodePortReply(const PortReply& reply);
PortReply DecodePortReply(const PortReplyWire& wire);

// ZARVO_KBPORT, or the default path.
std::string KbportSocketPath();

}  // namespace zarvo
