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

}  // namespace zarvo
