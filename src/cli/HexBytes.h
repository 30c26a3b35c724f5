#pragma once
// Key contents as people write them on the command line and read them in its output: bytes in hex.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo::cli {

// Two upper-case digits per byte, separated by single spaces: "FF 3B 00".
std::string HexBytes(const std::uint8_t* bytes, std::size_t count);

// One byte: one or two hex digits in either case, with or without "0x" in front.
std::optional<std::uint8_t> ParseHexByte(std::string_view token);

struct HexArguments {
  std::vector<std::uint8_t> bytes;
  std::optional<std::string> badToken;  // the first token that is no byte; `bytes` then holds those before it
};

// Each argument holds one or more tokens separated by white space; a token is one byte (as ParseHexByte reads it)
// or several packed ones, two digits each ("FF3B00").
HexArguments ParseHexArguments(const std::vector<std::string>& arguments);

}  // namespace zarvo::cli
