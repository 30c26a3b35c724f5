/*
 * Turns the output test's key messages into text. A named key appends its ", [Name]" word, a
 * letter appends itself in the case that Caps Lock and Shift decide, and a digit-row or
 * punctuation key appends its plain or shifted US character. KeyCodeOutput keeps state between
 * calls: shift_ is set by a Shift press and cleared by a Shift release, capsLockKeyHeld_ runs from
 * Caps Lock's press to its release, and text_ collects the output. The release messages must reach
 * OnKeyUp for the two flags to fall back.
 */
#include "outputtest/KeyCodeOutput.h"

#include <array>

namespace zarvo {
namespace {

struct NamedKey {
  // Compared with the message's scan code and extended bit, so 0x14B is the extended Left arrow
  // and 75 the keypad 4 sharing its scan code.
  int flags;  // first press: scan code with the extended bit
  std::string_view name;
  // False keeps a repeated press from adding the word again; only Caps Lock has it.
  bool onRepeat;
};

// Laid out as the keyboard's scan codes run: the main block, the function keys, the keypad, then the extended keys.
constexpr std::array kNamedKeys{
    NamedKey{1, ", [ESC]", true},          NamedKey{14, ", [Backspace]", true},
    NamedKey{15, ", [Tab]", true},         NamedKey{28, ", [Enter]", true},
    NamedKey{29, ", [Ctrl]", true},        NamedKey{42, ", [Shift]", true},
    NamedKey{54, ", [RightShift]", true},  NamedKey{55, ", [PAD*]", true},
    NamedKey{57, ", [Space]", true},       NamedKey{58, ", [CapsLock]", false},
    NamedKey{59, ", [F1]", true},          NamedKey{60, ", [F2]", true},
    NamedKey{61, ", [F3]", true},          NamedKey{62, ", [F4]", true},
    NamedKey{63, ", [F5]", true},          NamedKey{65, ", [F7]", true},
    NamedKey{66, ", [F8]", true},          NamedKey{67, ", [F9]", true},
    NamedKey{69, ", [PauseBreak]", true},  NamedKey{70, ", [ScrollLk]", true},
    NamedKey{71, ", [PAD7]", true},        NamedKey{72, ", [PAD8]", true},
    NamedKey{73, ", [PAD9]", true},        NamedKey{74, ", [PAD-]", true},
    NamedKey{75, ", [PAD4]", true},        NamedKey{76, ", [PAD5]", true},
    NamedKey{77, ", [PAD6]", true},        NamedKey{78, ", [PAD+]", true},
    NamedKey{79, ", [PAD1]", true},        NamedKey{80, ", [PAD2]", true},
    NamedKey{81, ", [PAD3]", true},        NamedKey{82, ", [PAD0]", true},
    NamedKey{83, ", [PAD.]", true},        NamedKey{87, ", [F11]", true},
    NamedKey{88, ", [F12]", true},         NamedKey{0x11C, ", [PADEnter]", true},
    NamedKey{0x11D, ", [RightCtrl]", true}, NamedKey{0x135, ", [PAD/]", true},
    NamedKey{0x145, ", [NumLock]", true},  NamedKey{0x147, ", [Home]", true},
    NamedKey{0x148, ", [ArrowUp]", true},  NamedKey{0x149, ", [PageUp]", true},
    NamedKey{0x14B, ", [ArrowLeft]", true}, NamedKey{0x14D, ", [ArrowRight]", true},
    NamedKey{0x14F, ", [End]", true},      NamedKey{0x150, ", [ArrowDown]", true},
    NamedKey{0x151, ", [PageDown]", true}, NamedKey{0x152, ", [Insert]", true},
    NamedKey{0x153, ", [Delete]", true},   NamedKey{0x15B, ", [Win]", true},
    NamedKey{0x15C, ", [RightWin]", true}, NamedKey{0x15D, ", [Menu]", true},
};

// A key of the US board's digit row or punctuation, found by its scan code set 1 value.
struct ShiftedKey {
  int scanCode;
  char plain;
  char shifted;
};

// The digit row and the punctuation keys of a US board, unshifted and shifted.
constexpr std::array kShiftedKeys{
    ShiftedKey{2, '1', '!'},   ShiftedKey{3, '2', '@'},   ShiftedKey{4, '3', '#'},  ShiftedKey{5, '4', '$'},
    ShiftedKey{6, '5', '%'},   ShiftedKey{7, '6', '^'},   ShiftedKey{8, '7', '&'},  ShiftedKey{9, '8', '*'},
    ShiftedKey{10, '9', '('},  ShiftedKey{11, '0', ')'},  ShiftedKey{12, '-', '_'}, ShiftedKey{13, '=', '+'},
    ShiftedKey{26, '[', '{'},  ShiftedKey{27, ']', '}'},  ShiftedKey{39, ';', ':'}, ShiftedKey{40, '\'', '"'},
    ShiftedKey{41, '`', '~'},  ShiftedKey{43, '\\', '|'}, ShiftedKey{51, ',', '<'}, ShiftedKey{52, '.', '>'},
    ShiftedKey{53, '/', '?'},
};

// 0x1FF: the scan code byte and the extended flag, without the repeat and release bits.
constexpr int kKeyMask = keydata::kScanCodeMask | keydata::kExtended;
constexpr int kLeftShift = 42;
constexpr int kRightShift = 54;
constexpr int kCapsLock = 58;

}  // namespace

// For 0x14B this gives ", [ArrowLeft]". A repeat is looked up by its key bits, so 0x402A still
// names Shift while 0x403A, a repeated Caps Lock, finds nothing.
std::optional<std::string_view> KeyCodeOutName(int flags) {
  const bool repeat = (flags & keydata::kWasDown) != 0;
  // Any other bit makes the flags a value the table does not hold.
  if ((flags & ~(kKeyMask | keydata::kWasDown)) != 0) return std::nullopt;
  for (const NamedKey& key : kNamedKeys) {
    if (key.flags == (flags & kKeyMask) && (!repeat || key.onRepeat)) return key.name;
  }
  return std::nullopt;
}

std::optional<char> KeyCodeOutCharacter(int flags, bool shift) {
  for (const ShiftedKey& key : kShiftedKeys) {
    // flags is compared whole, so a repeat, whose kWasDown bit is set, matches no entry and gives
    // none.
    if (key.scanCode == flags) return shift ? key.shifted : key.plain;
  }
  return std::nullopt;
}

void KeyCodeOutput::OnKeyDown(const KeyMessage& key, bool capsLockOn) {
  // Alt and release bits are dropped here, so KeyCodeOutName sees only the key and the repeat bit.
  const int flags = key.keyData & (kKeyMask | keydata::kWasDown);
  // Set before the lookup, so the flag rises on a repeat as well; it makes letters capital until
  // Caps Lock is released.
  if ((flags & kKeyMask) == kCapsLock) capsLockKeyHeld_ = true;
  if (std::optional<std::string_view> name = KeyCodeOutName(flags)) {
    text_ += *name;
    const int scanCode = flags & kKeyMask;
    // A repeated Shift press is still named and sets the flag again.
    if (scanCode == kLeftShift || scanCode == kRightShift) shift_ = true;
    return;
  }
  if (key.virtualKey >= vk::kLetterA && key.virtualKey <= vk::kLetterZ) {
    // Letters are matched by virtual-key code and repeats are not filtered here. With Caps Lock
    // off and no Shift, capsLockOn equals shift_ and 'a' results; Caps Lock on with Shift also
    // gives 'a'; one of the two alone gives 'A'.
    const bool lower = !capsLockKeyHeld_ && capsLockOn == shift_;
    text_ += static_cast<char>(lower ? key.virtualKey - vk::kLetterA + 'a' : key.virtualKey);
    return;
  }
  // Keys in neither table, such as F6 or F10, add nothing.
  if (std::optional<char> character = KeyCodeOutCharacter(flags, shift_)) text_ += *character;
}

void KeyCodeOutput::OnKeyUp(const KeyMessage& key) {
  // Either Shift key's release clears the flag, even while the other one is still held.
  if (key.keyData == keydata::kLeftShiftRelease || key.keyData == keydata::kRightShiftRelease) shift_ = false;
  // Key() drops the repeat and release bits, so this matches any Caps Lock release whatever the
  // Alt bit.
  if (key.IsRelease() && key.Key() == kCapsLock) capsLockKeyHeld_ = false;
}

}  // namespace zarvo
