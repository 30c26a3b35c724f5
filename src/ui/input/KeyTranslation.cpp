#include "input/KeyTranslation.h"

#include <QGuiApplication>
#include <QKeyEvent>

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
  return facts;
}

std::unique_ptr<KeyTranslation> CreateKeyTranslation(std::string_view platformName) {
  if (platformName == "xcb" || platformName == "wayland" || platformName.starts_with("wayland-")) {
    return std::make_unique<EvdevKeyTranslation>();
  }
  if (platformName == "windows") return std::make_unique<WindowsKeyTranslation>();
  return std::make_unique<QtKeyFallbackTranslation>();
}

std::unique_ptr<KeyTranslation> CreateSystemKeyTranslation() {
  const QByteArray name = QGuiApplication::platformName().toLatin1();
  return CreateKeyTranslation(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
}

KeyMessage CompleteKeyMessage(int virtualKey, std::uint16_t scanCode, const KeyEventFacts& event) {
  KeyMessage message;
  message.virtualKey = virtualKey;
  std::uint16_t data = scanCode;
  const bool ctrl = event.modifiers.testFlag(Qt::ControlModifier);
  const bool alt = event.modifiers.testFlag(Qt::AltModifier) || virtualKey == vk::kMenu;
  if (alt && !ctrl) data |= keydata::kAltHeld;
  if (event.release) {
    data |= keydata::kWasDown | keydata::kReleased;
  } else if (event.autoRepeat) {
    data |= keydata::kWasDown;
  }
  message.keyData = data;
  // With Ctrl held as well, Alt is the AltGr of other layouts and the keys are ordinary ones.
  message.systemKey = virtualKey == vk::kF10 || (alt && !ctrl);
  return message;
}

}  // namespace zarvo
