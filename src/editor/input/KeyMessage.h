#pragma once
// Key presses and releases as the keyboard view and the output test dispatch on them: the PC's virtual-key code and
// the key data word (scan code set 1 value, extended flag, repeat and release flags). Every front end reports keys in
// its own terms; they all end up as these two numbers, so the typing rules stay the same everywhere and keep
// following the keycap positions of a US board whatever layout the user has set.
#include <cstdint>

namespace zarvo {

// Bits of the key data word (the high word of a PC key message's data).
namespace keydata {
inline constexpr std::uint16_t kScanCodeMask = 0x00FF;
inline constexpr std::uint16_t kExtended = 0x0100;   // right Ctrl/Alt, arrows, the navigation block, keypad Enter and /
inline constexpr std::uint16_t kAltHeld = 0x2000;    // the key went down with Alt held (a system key)
inline constexpr std::uint16_t kWasDown = 0x4000;    // auto-repeat on a press; always set on a release
inline constexpr std::uint16_t kReleased = 0x8000;   // set on a release only
inline constexpr std::uint16_t kLeftShiftRelease = 0xC02A;
inline constexpr std::uint16_t kRightShiftRelease = 0xC036;
}  // namespace keydata

// Virtual-key codes that the typing rules name.
namespace vk {
inline constexpr int kClear = 12;  // keypad 5 with Num Lock off
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kSpace = 32;
inline constexpr int kDigit0 = 48;
inline constexpr int kLetterA = 65;
inline constexpr int kLetterE = 69;
inline constexpr int kLetterF = 70;
inline constexpr int kLetterZ = 90;
inline constexpr int kNumpad0 = 96;  // keypad digits 96..105 while Num Lock is on
inline constexpr int kF10 = 121;
}  // namespace vk

// One key message as a PC keyboard driver would deliver it.
struct KeyMessage {
  int virtualKey = 0;
  std::uint16_t keyData = 0;
  // F10 and keys pressed with Alt come as system keys, which the view's typing and the output test leave alone.
  bool systemKey = false;

  bool IsRelease() const { return (keyData & keydata::kReleased) != 0; }
  bool IsRepeat() const { return !IsRelease() && (keyData & keydata::kWasDown) != 0; }
  // Scan code with the extended flag, without the repeat and release bits: 0x14B for the Left arrow.
  int Key() const { return keyData & (keydata::kScanCodeMask | keydata::kExtended); }

  friend bool operator==(const KeyMessage&, const KeyMessage&) = default;
};

}  // namespace zarvo
