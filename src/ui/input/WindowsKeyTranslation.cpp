// Windows gives each key event the scan code with its extended flag (bits 0..8 of the key data word) and the
// virtual-key code, which pass through as they are, and Qt's native modifier bits with the lock states.
#include "input/KeyTranslation.h"
#include "input/PcKeys.h"

namespace zarvo {

std::optional<KeyEvent> WindowsKeyTranslation::ToKeyEvent(const KeyEventFacts& event) const {
  if (event.nativeScanCode == 0 && event.nativeVirtualKey == 0) return QtKeyFallbackTranslation().ToKeyEvent(event);
  KeyEvent key = BaseKeyEvent(event);
  const auto scanCode = static_cast<std::uint16_t>(event.nativeScanCode & (keydata::kScanCodeMask | keydata::kExtended));
  key.position = PositionOfScanCode(scanCode);
  // The virtual-key code as the system gave it: the Windows editor has always typed what the user's layout names.
  key.systemKey = KeyEvent::SystemKey{static_cast<int>(event.nativeVirtualKey & 0xFF), scanCode};
  // Qt's native modifier bits of a Windows key message, taken from the key state as the message queue had it when
  // the message was made.
  constexpr std::uint32_t kCapsLock = 0x100;
  constexpr std::uint32_t kNumLock = 0x200;
  constexpr std::uint32_t kScrollLock = 0x400;
  key.capsLock = (event.nativeModifiers & kCapsLock) != 0;
  key.numLock = (event.nativeModifiers & kNumLock) != 0;
  key.scrollLock = (event.nativeModifiers & kScrollLock) != 0;
  return key;
}

}  // namespace zarvo
