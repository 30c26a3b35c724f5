/*
 * Packs and unpacks the port service's reply, and finds the service's socket path.
 */
#include "PortServiceWire.h"

#include <algorithm>
#include <cstdlib>

namespace zarvo {

PortReplyWire EncodePortReply(const PortReply& reply) {
  PortReplyWire wire{};
  wire[0] = reply.succeeded ? 1 : 0;
  // Lowest byte first: a count of 258 is written 02 01 00 00.
  for (int i = 0; i < 4; ++i) wire[1 + i] = static_cast<std::uint8_t>(reply.bytesReturned >> (8 * i));
  std::copy(reply.output.begin(), reply.output.end(), wire.begin() + 5);
  return wire;
}

PortReply DecodePortReply(const PortReplyWire& wire) {
  PortReply reply;
  // Any non-zero first byte reads as success.
  reply.succeeded = wire[0] != 0;
  for (int i = 0; i < 4; ++i) reply.bytesReturned |= static_cast<std::uint32_t>(wire[1 + i]) << (8 * i);
  std::copy(wire.begin() + 5, wire.end(), reply.output.begin());
  return reply;
}

std::string KbportSocketPath() {
  const char* path = std::getenv("ZARVO_KBPORT");
  // An empty ZARVO_KBPORT counts as unset.
  return path && *path ? std::string(path) : std::string(kDefaultKbportPath);
}

}  // namespace zarvo
