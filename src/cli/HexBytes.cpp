/*
 * Converts between bytes and command-line hex: HexBytes formats a buffer, ParseHexByte reads one
 * byte, and ParseHexArguments splits arguments at white space, reading each token as one byte or
 * as packed digit pairs and stopping at the first token that is neither.
 */
#include "HexBytes.h"

#include <sstream>

namespace zarvo::cli {

std::string HexBytes(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out.push_back(' ');
    // High nibble first: 0x3B gives '3' and then 'B'.
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 0x0F]);
  }
  return out;
}

std::optional<std::uint8_t> ParseHexByte(std::string_view token) {
  // The prefix goes only when a digit follows it, so a bare "0x" stays and fails on the 'x'.
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) token.remove_prefix(2);
  if (token.empty() || token.size() > 2) return std::nullopt;
  unsigned value = 0;
  for (char c : token) {
    value <<= 4;
    if (c >= '0' && c <= '9') {
      value |= static_cast<unsigned>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      value |= static_cast<unsigned>(c - 'A' + 10);
    } else if (c >= 'a' && c <= 'f') {
      value |= static_cast<unsigned>(c - 'a' + 10);
    } else {
      return std::nullopt;
    }
  }
  return static_cast<std::uint8_t>(value);
}

HexArguments ParseHexArguments(const std::vector<std::string>& arguments) {
  HexArguments parsed;
  for (const std::string& argument : arguments) {
    std::istringstream tokens(argument);
    std::string token;
    while (tokens >> token) {
      if (const std::optional<std::uint8_t> byte = ParseHexByte(token)) {
        parsed.bytes.push_back(*byte);
        continue;
      }
      // Packed bytes, as a hex dump or a key encode output without its blanks: two digits each.
      std::vector<std::uint8_t> packed;
      // Odd lengths and 0x-prefixed tokens are never read as packed: "FF3B00" gives FF 3B 00,
      // while "0xFF3B" or "FFF" leaves packed empty.
      if (token.size() % 2 == 0 && !(token[0] == '0' && (token[1] == 'x' || token[1] == 'X'))) {
        for (std::size_t at = 0; at < token.size(); at += 2) {
          const std::optional<std::uint8_t> byte = ParseHexByte(std::string_view(token).substr(at, 2));
          if (!byte) break;
          packed.push_back(*byte);
        }
      }
      // A broken pair stops the loop early, so packed holds fewer than half the token's length;
      // then none of its bytes are added.
      if (packed.size() * 2 != token.size()) {
        parsed.badToken = token;
        return parsed;
      }
      parsed.bytes.insert(parsed.bytes.end(), packed.begin(), packed.end());
    }
  }
  return parsed;
}

}  // namespace zarvo::cli
