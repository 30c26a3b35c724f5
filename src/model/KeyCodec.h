#pragma once
// Conversion between a key's text and the bytes it takes in the image.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "KeyWords.h"

namespace zarvo {

inline constexpr std::string_view kWrongWordMessage = "Wrong function word or scan code word!!";
inline constexpr std::string_view kWrongAsciiWordMessage = "Wrong ASCII or function word!!";

bool IsAsciiKeyText(std::string_view text);
bool IsScanCodeKeyText(std::string_view text);
bool IsValidKeyText(std::string_view text);

// Bytes of a key without its terminator; never contains 0x00, also for an invalid text.
Bytes EncodeKeyText(std::string_view text);
// EncodeKeyText appending to `out`, so that building an image needs no allocation per key.
void AppendEncodedKeyText(std::string_view text, Bytes& out);
// Bytes EncodeKeyText gives, without building them; what the key takes in the image besides its terminator.
int EncodedKeyLength(std::string_view text);
// Empty when the text is not ASCII mode text.
std::string ToDecimalDisplay(std::string_view text);

struct DecodedKey {
  std::string text;
  std::size_t nextOffset;  // just after the terminator, or `end` when the bound was reached first
  bool reachedEnd;         // true when the content ran into `end` without its terminator
};
// Decodes the key content starting at `offset`, reading no byte at or beyond `end`.
DecodedKey DecodeKeyContent(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t end);

}  // namespace zarvo
