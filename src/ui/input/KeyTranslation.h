#pragma once
// Key presses and releases as the keyboard view and the output test dispatch on them: the PC's virtual-key code and
// the key data word (scan code set 1 value, extended flag, repeat and release flags). The windowing systems report
// keys in their own terms; one backend per system rebuilds these two numbers, so the typing rules stay the same
// everywhere and keep following the keycap positions of a US board whatever layout the user has set.
#include <Qt>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "input/LockKeys.h"

class QKeyEvent;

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

// What a toolkit key event tells about a key, taken out of the event so the backends are plain functions.
struct KeyEventFacts {
  bool release = false;
  bool autoRepeat = false;
  int qtKey = 0;  // Qt::Key
  Qt::KeyboardModifiers modifiers;
  std::uint32_t nativeScanCode = 0;  // 0 when the platform gives none (offscreen, synthetic events)
  std::uint32_t nativeVirtualKey = 0;
  // The modifier and lock state the windowing system stamped on the event when it happened (X11 and Wayland: the
  // core modifier mask; Windows: Qt's native modifier bits).
  std::uint32_t nativeModifiers = 0;
};

KeyEventFacts FactsOf(const QKeyEvent& event);

class KeyTranslation {
 public:
  virtual ~KeyTranslation() = default;
  // The message for one key event; none for a key with no PC counterpart and for the releases a PC keyboard does
  // not send (the toolkit's own auto-repeat releases). `locks` is the lock keys' state when the event came.
  virtual std::optional<KeyMessage> Translate(const KeyEventFacts& event, const LockKeyState& locks) const = 0;
  // The lock keys as they stood when this key event happened. Keys typed faster than they are handled find the
  // display's present state already changed by a later Caps Lock, so a backend whose events carry the state reads
  // it from there; `present` (the state read now) serves for events that carry none (synthetic, offscreen).
  virtual LockKeyState LocksAt(const KeyEventFacts& /*event*/, const LockKeyState& present) const { return present; }
};

// X11 and Wayland: the native scan code is the Linux input code + 8.
class EvdevKeyTranslation final : public KeyTranslation {
 public:
  std::optional<KeyMessage> Translate(const KeyEventFacts& event, const LockKeyState& locks) const override;
  LockKeyState LocksAt(const KeyEventFacts& event, const LockKeyState& present) const override;
};

// Windows: scan code, extended flag and virtual-key code come with the event as the system gave them.
class WindowsKeyTranslation final : public KeyTranslation {
 public:
  std::optional<KeyMessage> Translate(const KeyEventFacts& event, const LockKeyState& locks) const override;
  LockKeyState LocksAt(const KeyEventFacts& event, const LockKeyState& present) const override;
};

// Any platform without native key codes (offscreen): rebuilt from Qt's key and the keypad modifier. The left keys
// stand for both sides of Shift, Ctrl, Alt and Windows, since Qt's key does not tell them apart.
class QtKeyFallbackTranslation final : public KeyTranslation {
 public:
  std::optional<KeyMessage> Translate(const KeyEventFacts& event, const LockKeyState& locks) const override;
};

// The backend for a Qt platform plugin name ("xcb", "wayland", "windows", anything else falls back).
std::unique_ptr<KeyTranslation> CreateKeyTranslation(std::string_view platformName);
// The backend for the platform this program runs on.
std::unique_ptr<KeyTranslation> CreateSystemKeyTranslation();

// The message for a key found by its virtual-key code and scan code (with the extended flag): the event's repeat and
// release bits and the Alt rules put in, the way a PC keyboard driver fills them. Shared by the native backends.
KeyMessage CompleteKeyMessage(int virtualKey, std::uint16_t scanCode, const KeyEventFacts& event);

// The PC key at a Linux input code position, with Num Lock deciding the keypad's virtual keys. Shared by the
// X11/Wayland backend and the fallback; none for a code without a PC key.
std::optional<KeyMessage> TranslateInputCode(int inputCode, const KeyEventFacts& event, bool keypadDigits);

}  // namespace zarvo
