/*
 * Connects Qt key events to the per-platform backends. FactsOf copies a QKeyEvent into plain
 * facts, CreateKeyTranslation picks a backend by platform name, and BaseKeyEvent fills the fields
 * that all backends share. Translate and LocksAt both run the backend's ToKeyEvent first, then
 * hand its result to the core's TranslateKeyEvent or LocksOf. When ToKeyEvent gives nothing,
 * Translate returns nothing and LocksAt returns the present state unchanged.
 */
#include "input/KeyTranslation.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "input/PcKeys.h"

namespace zarvo {

KeyEventFacts FactsOf(const QKeyEvent& event) {
  KeyEventFacts facts;
  facts.release = event.type() == QEvent::KeyRelease;
  facts.autoRepeat = event.isAutoRepeat();
  facts.qtKey = event.key();
  facts.modifiers = event.modifiers();
  facts.nativeScanCode = event.nativeScanCode();
  facts.nativeVirtualKey = event.nativeVirtualKey();
  facts.nativeModifiers = event.nativeModifiers();
  facts.text = event.text().toStdString();
  return facts;
}

std::unique_ptr<KeyTranslation> CreateKeyTranslation(std::string_view platformName) {
  // The prefix also covers variant names that start with "wayland-".
  if (platformName == "xcb" || platformName == "wayland" || platformName.starts_with("wayland-")) {
    return std::make_unique<EvdevKeyTranslation>();
  }
  if (platformName == "windows") return std::make_unique<WindowsKeyTranslation>();
  // Any other name, "offscreen" included, rebuilds keys from Qt's key code.
  return std::make_unique<QtKeyFallbackTranslation>();
}

std::unique_ptr<KeyTranslation> CreateSystemKeyTranslation() {
  const QByteArray name = QGuiApplication::platformName().toLatin1();
  return CreateKeyTranslation(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

KeyEvent BaseKeyEvent(const KeyEventFacts& event) {
  KeyEvent key;
  key.release = event.release;
  key.autoRepeat = event.autoRepeat;
  // Only these four Qt modifiers are carried over. The keypad modifier is read by the fallback
  // backend itself.
  if (event.modifiers.testFlag(Qt::ShiftModifier)) key.modifiers |= keymodifier::kShift;
  if (event.modifiers.testFlag(Qt::ControlModifier)) key.modifiers |= keymodifier::kControl;
  if (event.modifiers.testFlag(Qt::AltModifier)) key.modifiers |= keymodifier::kAlt;
  if (event.modifiers.testFlag(Qt::MetaModifier)) key.modifiers |= keymodifier::kMeta;
  key.text = event.text;
  return key;
}

std::optional<KeyMessage> KeyTranslation::Translate(const KeyEventFacts& event, const LockKeyState& locks) const {
  const std::optional<KeyEvent> key = ToKeyEvent(event);
  // A key the backend cannot place gives no message at all.
  if (!key) return std::nullopt;
  return TranslateKeyEvent(*key, locks);
}

LockKeyState KeyTranslation::LocksAt(const KeyEventFacts& event, const LockKeyState& present) const {
  const std::optional<KeyEvent> key = ToKeyEvent(event);
  return key ? LocksOf(*key, present) : present;
}

}  // namespace zarvo
