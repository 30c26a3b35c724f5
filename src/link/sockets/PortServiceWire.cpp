/*
 * Packs port requests and replies into fixed-size byte arrays and back, with every number
 * little-endian. A request frame is the 4-byte request number followed by the input buffer. A
 * reply frame is the number followed by the reply body: a success byte, a 4-byte returned count
 * and the output buffer. EncodePortReply builds that body and DecodePortReply reads it.
 */
#include "sockets/PortServiceWire.h"

#include <algorithm>
#include <cstdlib>

namespace zarvo {

PortReplyWire EncodePortReply(const PortReply& reply) {
  PortReplyWire wire{};
  wire[0] = reply.succeeded ? 1 : 0;
  // Byte 0 is the success flag, bytes 1 to 4 hold the count lowest byte first (e.g. 300 gives 2C
  // 01 00 00), and the output starts at byte 5.
  for (int i = 0; i < 4; ++i) wire[1 + i] = static_cast<std::uint8_t>(reply.bytesReturned >> (8 * i));
  std::copy(reply.output.begin(), reply.output.end(), wire.begin() + 5);
  return wire;
}

PortReply DecodePortReply(const PortReplyWire& wire) {
  PortReply reply;
  reply.succeeded = wire[0] != 0;
  for (int i = 0; i < 4; ++i) reply.bytesReturned |= static_cast<std::uint32_t>(wire[1 + i]) << (8 * i);
  std::copy(wire.begin() + 5, wire.end(), reply.output.begin());
  return reply;
}

namespace {

void PutNumber(std::uint32_t number, std::uint8_t* at) {
  for (std::size_t i = 0; i < kPortRequestNumberSize; ++i) at[i] = static_cast<std::uint8_t>(number >> (8 * i));
}

std::uint32_t NumberAt(const std::uint8_t* at) {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < kPortRequestNumberSize; ++i) number |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return number;
}

}  // namespace

PortRequestFrame EncodePortRequestFrame(std::uint32_t number, const PortBuffer& input) {
  PortRequestFrame frame{};
  PutNumber(number, frame.data());
  std::copy(input.begin(), input.end(), frame.begin() + kPortRequestNumberSize);
  return frame;
}

PortRequestParts DecodePortRequestFrame(const PortRequestFrame& frame) {
  PortRequestParts parts;
  parts.number = NumberAt(frame.data());
  std::copy(frame.begin() + kPortRequestNumberSize, frame.end(), parts.input.begin());
  return parts;
}

PortReplyFrame EncodePortReplyFrame(std::uint32_t number, const PortReply& reply) {
  PortReplyFrame frame{};
  PutNumber(number, frame.data());
  const PortReplyWire body = EncodePortReply(reply);
  std::copy(body.begin(), body.end(), frame.begin() + kPortRequestNumberSize);
  return frame;
}

// The body is copied out of the frame first, so DecodePortReply gets its own layout starting at
// the success byte.
std::uint32_t DecodePortReplyFrame(const PortReplyFrame& frame, PortReply& reply) {
  PortReplyWire body{};
  std::copy(frame.begin() + kPortRequestNumberSize, frame.end(), body.begin());
  reply = DecodePortReply(body);
  return NumberAt(frame.data());
}

std::string KbportSocketPath() {
  const char* path = std::getenv("ZARVO_KBPORT");
  // An empty ZARVO_KBPORT counts as unset.
  return path && *path ? std::string(path) : std::string(kDefaultKbportPath);
}

}  // namespace zarvo
