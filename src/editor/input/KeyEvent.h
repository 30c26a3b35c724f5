#pragma once
// A key event in no toolkit's terms: the key by its position on a US board, the modifiers held, the lock states
// the event carries and the text it makes. The desktop turns its toolkit's events into it, the browser its
// KeyboardEvents (whose `code` names the same positions: "KeyA", "Digit1", "Numpad7", "ShiftLeft", ...).
#include <cstdint>
#include <optional>
#include <string>

#include "input/LockKeys.h"

namespace zarvo {

// Modifier bits of a key event.
namespace keymodifier {
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kControl = 2;
inline constexpr unsigned kAlt = 4;
inline constexpr unsigned kMeta = 8;
}  // namespace keymodifier

struct KeyEvent {
  // The key's position as its Linux input code (KEY_A is 30, KEY_KP7 is 71), the identities of the PC key table;
  // 0 for a key whose position is not known.
  int position = 0;
  bool release = false;
  bool autoRepeat = false;
  unsigned modifiers = 0;  // keymodifier bits
  // The lock keys as the windowing system stamped them on the event when it happened; a lock the event does not
  // carry is read as it is now.
  std::optional<bool> capsLock;
  std::optional<bool> numLock;
  std::optional<bool> scrollLock;
  // Whether the keypad types digits, where the front end knows it better than Num Lock and Shift tell (a toolkit
  // that reports only the key's meaning); none leaves it to them, as a PC does.
  std::optional<bool> keypadDigits;
  std::string text;
  // The PC key as the system itself reported it (Windows gives each key event its virtual-key code and scan code
  // with the extended flag), which stands instead of the position's keycap.
  struct SystemKey {
    int virtualKey = 0;
    std::uint16_t scanCode = 0;
  };
  std::optional<SystemKey> systemKey;

  bool Has(unsigned modifier) const { return (modifiers & modifier) != 0; }
};

// The lock keys as they stood at the event: what it carries, the rest from `present`.
inline LockKeyState LocksOf(const KeyEvent& event, const LockKeyState& present) {
  return {event.capsLock.value_or(present.capsLock), event.numLock.value_or(present.numLock),
          event.scrollLock.value_or(present.scrollLock)};
}

}  // namespace zarvo
