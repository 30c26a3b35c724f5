#pragma once
#include <string>
#include <string_view>

namespace zarvo {

// Text that came from a template file, a keyboard or a serial number, which anyone may have made, on its way to a
// terminal: its control bytes (C0, DEL and the C1 controls 0x80-0x9F, which reach a UTF-8 terminal as U+0080-U+009F,
// 0x9B a CSI) would drive the user's terminal, so each is shown as \xNN instead.
inline std::string TerminalSafe(std::string_view text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
      shown += "\\x";
      shown += kDigits[byte >> 4];
      shown += kDigits[byte & 0x0F];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace zarvo
