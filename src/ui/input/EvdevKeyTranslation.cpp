// X11 and Wayland report a key by its Linux input code (+ 8), which is the position the editor core's PC key table
// goes by, and stamp the core modifier mask on the event.
#include "input/KeyTranslation.h"

namespace zarvo {
namespace {

// The offset X11 and Wayland add to a Linux input code to make their key code.
constexpr std::uint32_t kInputCodeOffset = 8;

}  // namespace

std::optional<KeyEvent> EvdevKeyTranslation::ToKeyEvent(const KeyEventFacts& event) const {
  // A synthetic event carries no native code and no native state.
  if (event.nativeScanCode <= kInputCodeOffset) return QtKeyFallbackTranslation().ToKeyEvent(event);
  KeyEvent key = BaseKeyEvent(event);
  key.position = static_cast<int>(event.nativeScanCode - kInputCodeOffset);
  // The core modifier mask of the event: Lock is Caps Lock, and Num Lock is bound to Mod2 by every standard
  // keymap. Scroll Lock has no modifier bit; its indicator is read as it is now.
  constexpr std::uint32_t kLockMask = 0x02;
  constexpr std::uint32_t kMod2Mask = 0x10;
  key.capsLock = (event.nativeModifiers & kLockMask) != 0;
  key.numLock = (event.nativeModifiers & kMod2Mask) != 0;
  return key;
}

}  // namespace zarvo
