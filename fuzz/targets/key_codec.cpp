// Key texts come from users, text templates and the command line; key contents come from template files and
// keyboards. The codec must hold its own promises on any of them: the length it predicts is the length it
// builds, built bytes never hold the terminator 0x00, and decoding reads no byte at or past its end.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <span>
#include <string_view>

#include "KeyCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool ascii = zarvo::IsAsciiKeyText(text);
  const bool scanCode = zarvo::IsScanCodeKeyText(text);
  if (zarvo::IsValidKeyText(text) != (ascii || scanCode)) __builtin_trap();
  const zarvo::Bytes encoded = zarvo::EncodeKeyText(text);
  if (zarvo::EncodedKeyLength(text) != static_cast<int>(encoded.size())) __builtin_trap();
  for (const std::uint8_t byte : encoded) {
    if (byte == 0x00) __builtin_trap();
  }
  zarvo::ToDecimalDisplay(text);

  // The same bytes as key content, in a buffer of exactly their size so that a read past the end is seen.
  const auto content = std::make_unique<std::uint8_t[]>(size);
  std::copy(data, data + size, content.get());
  const std::span<const std::uint8_t> bytes(content.get(), size);
  for (std::size_t offset = 0; offset < size;) {
    const zarvo::DecodedKey key = zarvo::DecodeKeyContent(bytes, offset, size);
    if (key.nextOffset <= offset || key.nextOffset > size) __builtin_trap();
    offset = key.nextOffset;
  }
  return 0;
}
