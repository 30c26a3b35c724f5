// Windows gives each key event the scan code with its extended flag (bits 0..8 of the key data word) and the
// virtual-key code; only the repeat, release and Alt bits are put back.
#include "input/KeyTranslation.h"

namespace zarvo {

std::optional<KeyMessage> WindowsKeyTranslation::Translate(const KeyEventFacts& event,
                                                           const LockKeyState& locks) const {
  if (event.release && event.autoRepeat) return std::nullopt;
  if (event.nativeScanCode == 0 && event.nativeVirtualKey == 0) {
    return QtKeyFallbackTranslation().Translate(event, locks);
  }
  const auto scanCode = static_cast<std::uint16_t>(event.nativeScanCode & (keydata::kScanCodeMask | keydata::kExtended));
  return CompleteKeyMessage(static_cast<int>(event.nativeVirtualKey & 0xFF), scanCode, event);
}

LockKeyState WindowsKeyTranslation::LocksAt(const KeyEventFacts& event, const LockKeyState& present) const {
  if (event.nativeScanCode == 0 && event.nativeVirtualKey == 0) return present;
  // Qt's native modifier bits of a Windows key message, taken from the key state as the message queue had it when
  // the message was made.
  constexpr std::uint32_t kCapsLock = 0x100;
  constexpr std::uint32_t kNumLock = 0x200;
  constexpr std::uint32_t kScrollLock = 0x400;
  return {(event.nativeModifiers & kCapsLock) != 0, (event.nativeModifiers & kNumLock) != 0,
          (event.nativeModifiers & kScrollLock) != 0};
}

}  // namespace zarvo
