// Windows gives each key event the scan code with its extended flag (bits 0..8 of the key data word) and the
// virtual-key code; only the repeat, release and Alt bits are put back.
#include "KeyTranslation.h"

namespace zarvo {

std::optional<KeyMessage> WindowsKeyTranslation::Translate(const KeyEventFacts& event,
                                                           const LockKeyState& locks) const {
  if (event.release && event.autoRepeat) return std::nullopt;
  if (event.nativeScanCode == 0 && event.nativeVirtualKey == 0) {
    return QtKeyFallbackTranslation().Translate(event, locks);
  }
  KeyMessage message;
  message.virtualKey = static_cast<int>(event.nativeVirtualKey & 0xFF);
  std::uint16_t data = static_cast<std::uint16_t>(event.nativeScanCode & (keydata::kScanCodeMask | keydata::kExtended));
  const bool ctrl = event.modifiers.testFlag(Qt::ControlModifier);
  const bool alt = event.modifiers.testFlag(Qt::AltModifier) || message.virtualKey == vk::kMenu;
  if (alt && !ctrl) data |= keydata::kAltHeld;
  if (event.release) {
    data |= keydata::kWasDown | keydata::kReleased;
  } else if (event.autoRepeat) {
    data |= keydata::kWasDown;
  }
  message.keyData = data;
  message.systemKey = message.virtualKey == vk::kF10 || (alt && !ctrl);
  return message;
}

}  // namespace zarvo
