#pragma once
// What the keyboard output test writes for each key that reaches the editor: a bracketed key name after a comma for
// the keys a cashier cannot read from the keycap alone, the character itself for letters, digits and punctuation.
// A programmed keyboard is judged by this text, so it follows the PC keyboard's own messages (scan code, extended
// and repeat flags, virtual-key code) rather than the characters the windowing system would make of them.
#include <optional>
#include <string>
#include <string_view>

#include "input/KeyMessage.h"

namespace zarvo {

// The name written for a key with flags `flags` (scan code, extended bit, repeat bit); none for a key the name table
// does not hold, and for a repeat of a key whose name is written on its first press only (Caps Lock).
std::optional<std::string_view> KeyCodeOutName(int flags);

// The character the test writes for a key of the main block's digit and punctuation rows on its first press, by the
// Shift flag; none for any other key and for repeats.
std::optional<char> KeyCodeOutCharacter(int flags, bool shift);

// The text of one output test and the Shift flag it keeps. Letters follow the Caps Lock key's state as the keyboard
// reports it: off, on, or (while the Caps Lock key itself is held down) a value that is neither, which makes every
// letter a capital.
class KeyCodeOutput {
 public:
  // A new text box, or the test started again: the text is emptied. Starting again keeps the Shift flag, since the
  // Shift key may still be held. The Caps Lock key is taken as up: its release may have gone to another window
  // while the test was not running, and a held flag left over would turn every letter of the new test into a capital.
  void Clear() {
    text_.clear();
    capsLockKeyHeld_ = false;
  }
  void Reset() {
    Clear();
    shift_ = false;
  }

  // A key press; `capsLockOn` is the lock's state at the time of the press.
  void OnKeyDown(const KeyMessage& key, bool capsLockOn);
  // A key release: the Shift keys clear the Shift flag, the Caps Lock key is no longer held.
  void OnKeyUp(const KeyMessage& key);

  const std::string& Text() const { return text_; }
  bool ShiftFlag() const { return shift_; }

 private:
  std::string text_;
  bool shift_ = false;
  bool capsLockKeyHeld_ = false;
};

}  // namespace zarvo
