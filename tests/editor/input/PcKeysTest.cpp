// Key events in no toolkit's terms become the PC key messages the typing rules and the output test dispatch on.
// The expected codes are the PC keyboard's own (scan code set 1, US virtual-key codes), written out by hand.
#include "input/PcKeys.h"

#include <gtest/gtest.h>

#include <optional>

namespace zarvo {
namespace {

// keyData holds the scan code, 0x100 for an extended key and flag bits above that. systemKey stays
// false unless a case sets it.
struct Expected {
  int virtualKey;
  std::uint16_t keyData;
  bool systemKey = false;
};

// Each helper below changes one field of a copy and returns it, so they nest, as
// Repeated(Released(At(30))) does.
KeyEvent At(int position, unsigned modifiers = 0) {
  KeyEvent event;
  event.position = position;
  event.modifiers = modifiers;
  return event;
}

KeyEvent Released(KeyEvent event) {
  event.release = true;
  return event;
}

KeyEvent Repeated(KeyEvent event) {
  event.autoRepeat = true;
  return event;
}

KeyEvent WithKeypadDigits(KeyEvent event, bool digits) {
  event.keypadDigits = digits;
  return event;
}

TEST(PcKeysTest, PositionsGiveTheKeysOfAUsBoard) {
  using namespace keymodifier;
  // Only Num Lock is on. Keypad 4 at position 75 then gives 100 instead of 37, unless Shift is
  // held. An event that states keypadDigits overrides the lock either way.
  const LockKeyState numLockOn{false, true, false};
  struct Case {
    const char* what;
    KeyEvent event;
    LockKeyState locks;
    std::optional<Expected> expected;
  };
  // Flag bits as the cases show them: 0x4000 when the key was already down, 0x8000 on release and
  // 0x2000 with Alt. So A gives 0x1E pressed, 0x401E held and 0xC01E released. Ctrl+Alt gets
  // neither the Alt bit nor systemKey. Print Screen yields a message only on release.
  const Case cases[] = {
      {"A", At(30), {}, Expected{65, 0x1E}},
      {"A released", Released(At(30)), {}, Expected{65, 0xC01E}},
      {"A held down", Repeated(At(30)), {}, Expected{65, 0x401E}},
      {"a toolkit's auto-repeat release", Repeated(Released(At(30))), {}, std::nullopt},
      {"1 of the main block", At(2), {}, Expected{'1', 0x02}},
      {"left arrow", At(105), {}, Expected{37, 0x14B}},
      {"keypad 4, Num Lock off", At(75), {}, Expected{37, 0x4B}},
      {"keypad 4, Num Lock on", At(75), numLockOn, Expected{100, 0x4B}},
      {"keypad 4, Num Lock on and Shift held", At(75, kShift), numLockOn, Expected{37, 0x4B}},
      {"keypad 4 the front end knows moved", WithKeypadDigits(At(75), false), numLockOn, Expected{37, 0x4B}},
      {"keypad 4 the front end knows typed", WithKeypadDigits(At(75), true), {}, Expected{100, 0x4B}},
      {"keypad Enter", At(96), {}, Expected{13, 0x11C}},
      {"Num Lock", At(69), {}, Expected{144, 0x145}},
      {"Pause", At(119), {}, Expected{19, 0x45}},
      {"Print Screen pressed", At(99), {}, std::nullopt},
      {"Print Screen released", Released(At(99)), {}, Expected{44, 0xC137}},
      {"F10 belongs to the menus", At(68), {}, Expected{121, 0x44, true}},
      {"Alt+A belongs to the menus", At(30, kAlt), {}, Expected{65, 0x201E, true}},
      {"Ctrl+Alt+A is AltGr typing", At(30, kAlt | kControl), {}, Expected{65, 0x1E}},
      {"left Alt itself", At(56), {}, Expected{18, 0x2038, true}},
      {"no position", At(0), {}, std::nullopt},
      {"a position without a PC key", At(240), {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<KeyMessage> message = TranslateKeyEvent(c.event, c.locks);
    // ASSERT ends the whole test when only one side has a message, so the dereferences below run
    // only when both exist.
    ASSERT_EQ(message.has_value(), c.expected.has_value());
    if (!message) continue;
    EXPECT_EQ(message->virtualKey, c.expected->virtualKey);
    EXPECT_EQ(message->keyData, c.expected->keyData);
    EXPECT_EQ(message->systemKey, c.expected->systemKey);
  }
}

// The system's code pair replaces the US codes of the position: position 21 yields 90 and 0x15,
// not Y. A repeated release is still dropped.
TEST(PcKeysTest, ASystemsOwnCodesStandInsteadOfThePosition) {
  // A German board: the keycap at the US Y position is Z, and the system says so.
  KeyEvent event = At(21);
  event.systemKey = KeyEvent::SystemKey{90, 0x15};
  const std::optional<KeyMessage> message = TranslateKeyEvent(event, {});
  ASSERT_TRUE(message.has_value());
  EXPECT_EQ(message->virtualKey, 90);
  EXPECT_EQ(message->keyData, 0x15);
  event.release = true;
  event.autoRepeat = true;
  EXPECT_FALSE(TranslateKeyEvent(event, {}).has_value());
}

// The scan code includes the extended bit 0x100. A code with no key, such as 0x1FF, gives position
// 0.
TEST(PcKeysTest, ScanCodesLeadBackToTheirPositions) {
  EXPECT_EQ(PositionOfScanCode(0x1E), 30);
  EXPECT_EQ(PositionOfScanCode(0x14B), 105);
  EXPECT_EQ(PositionOfScanCode(0x4B), 75);
  // Num Lock and Pause share the scan code 45; only the extended flag tells them apart.
  EXPECT_EQ(PositionOfScanCode(0x145), 69);
  EXPECT_EQ(PositionOfScanCode(0x45), 119);
  EXPECT_EQ(PositionOfScanCode(0x1FF), 0);
}

// Lock states the event carries win, and the rest come from the present state. The event here
// reports Caps and Num Lock off, so only the third field stays true.
TEST(PcKeysTest, LocksTheEventDoesNotCarryAreReadAsTheyAreNow) {
  KeyEvent event = At(30);
  const LockKeyState present{true, true, true};
  EXPECT_EQ(LocksOf(event, present), present);
  event.capsLock = false;
  event.numLock = false;
  EXPECT_EQ(LocksOf(event, present), (LockKeyState{false, false, true}));
}

}  // namespace
}  // namespace zarvo
