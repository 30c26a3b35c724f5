#pragma once
// The windowing systems report keys in their own terms; one backend per system finds the key's position on a US
// board and the lock states the event carries, which the editor core turns into PC key messages (input/PcKeys.h).
#include <Qt>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "input/KeyEvent.h"
#include "input/KeyMessage.h"
#include "input/LockKeys.h"

class QKeyEvent;

namespace zarvo {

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
  std::string text;  // UTF-8
};

KeyEventFacts FactsOf(const QKeyEvent& event);

class KeyTranslation {
 public:
  virtual ~KeyTranslation() = default;
  // The event in the editor core's terms; none for a key event the backend cannot place at all.
  virtual std::optional<KeyEvent> ToKeyEvent(const KeyEventFacts& event) const = 0;

  // The message for one key event; none for a key with no PC counterpart and for the releases a PC keyboard does
  // not send (the toolkit's own auto-repeat releases). `locks` is the lock keys' state when the event came.
  std::optional<KeyMessage> Translate(const KeyEventFacts& event, const LockKeyState& locks) const;
  // The lock keys as they stood when this key event happened. Keys typed faster than they are handled find the
  // display's present state already changed by a later Caps Lock, so a backend whose events carry the state reads
  // it from there; `present` (the state read now) serves for events that carry none (synthetic, offscreen).
  LockKeyState LocksAt(const KeyEventFacts& event, const LockKeyState& present) const;
};

// X11 and Wayland: the native scan code is the Linux input code + 8.
class EvdevKeyTranslation final : public KeyTranslation {
 public:
  std::optional<KeyEvent> ToKeyEvent(const KeyEventFacts& event) const override;
};

// Windows: scan code, extended flag and virtual-key code come with the event as the system gave them.
class WindowsKeyTranslation final : public KeyTranslation {
 public:
  std::optional<KeyEvent> ToKeyEvent(const KeyEventFacts& event) const override;
};

// Any platform without native key codes (offscreen): rebuilt from Qt's key and the keypad modifier. The left keys
// stand for both sides of Shift, Ctrl, Alt and Windows, since Qt's key does not tell them apart.
class QtKeyFallbackTranslation final : public KeyTranslation {
 public:
  std::optional<KeyEvent> ToKeyEvent(const KeyEventFacts& event) const override;
};

// The backend for a Qt platform plugin name ("xcb", "wayland", "windows", anything else falls back).
std::unique_ptr<KeyTranslation> CreateKeyTranslation(std::string_view platformName);
// The backend for the platform this program runs on.
std::unique_ptr<KeyTranslation> CreateSystemKeyTranslation();

// What every backend takes over from the toolkit's event as it is: press or release, repeat, modifiers, text.
KeyEvent BaseKeyEvent(const KeyEventFacts& event);

}  // namespace zarvo
