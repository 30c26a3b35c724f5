#pragma once
// From a key's position to the PC key message it gives: the one place where keys become the scan codes and
// virtual-key codes the typing rules and the output test dispatch on.
#include <cstdint>
#include <optional>

#include "input/KeyEvent.h"
#include "input/KeyMessage.h"

namespace zarvo {

// The message for one key event, `locks` being the lock keys as they stood at it (LocksOf). None for a position
// without a PC key, for the releases a PC keyboard does not send (a toolkit's auto-repeat releases) and for the press
// of Print Screen, of which a PC keyboard driver reports only the release.
std::optional<KeyMessage> TranslateKeyEvent(const KeyEvent& event, const LockKeyState& locks);

// The message for a key found by its virtual-key code and scan code (with the extended flag): the event's repeat
// and release bits and the Alt rules put in, the way a PC keyboard driver fills them.
KeyMessage CompleteKeyMessage(int virtualKey, std::uint16_t scanCode, const KeyEvent& event);

// The position of the key that sends a scan code (with the extended flag); 0 for none.
int PositionOfScanCode(std::uint16_t scanCode);

}  // namespace zarvo
