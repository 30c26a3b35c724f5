// Key events of each windowing system turned into the PC's virtual-key code and key data word. The expected values
// are the PC keyboard's own: scan code set 1 with E0 keys flagged by 0x100, Windows virtual-key codes of the US
// keycaps; the X key codes are those an evdev X server (Xvfb included) gives each key.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "input/KeyTranslation.h"

namespace zarvo {
namespace {

// One expected key message: the virtual-key code, the key data word (scan code plus flag bits) and
// whether it is a system key. systemKey defaults to false, so most cases give only two numbers.
struct Expected {
  int virtualKey;
  std::uint16_t keyData;
  bool systemKey = false;
};

// Formats a message for failure output. Even the longest form fits well inside 64 bytes, and
// snprintf never writes past the buffer.
std::string Describe(const std::optional<KeyMessage>& message) {
  if (!message) return "none";
  char text[64];
  std::snprintf(text, sizeof text, "vk %d data 0x%04X%s", message->virtualKey, message->keyData,
                message->systemKey ? " system" : "");
  return text;
}

// An absent expectation requires that no message be produced. Otherwise ASSERT_TRUE leaves only
// this helper, not the caller's loop, before the optional is dereferenced.
void ExpectMessage(const std::optional<KeyMessage>& actual, const std::optional<Expected>& expected) {
  if (!expected) {
    EXPECT_FALSE(actual.has_value()) << Describe(actual);
    return;
  }
  ASSERT_TRUE(actual.has_value());
  EXPECT_EQ(actual->virtualKey, expected->virtualKey);
  EXPECT_EQ(actual->keyData, expected->keyData) << Describe(actual);
  EXPECT_EQ(actual->systemKey, expected->systemKey);
}

// Builds facts for an evdev X key from the native key code, modifiers and the release and repeat
// flags alone, so every case checks that translation needs nothing else.
KeyEventFacts XKey(std::uint32_t keycode, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool release = false,
                   bool repeat = false) {
  KeyEventFacts facts;
  facts.nativeScanCode = keycode;
  facts.modifiers = modifiers;
  facts.release = release;
  facts.autoRepeat = repeat;
  facts.qtKey = Qt::Key_unknown;  // the backend must not need it
  return facts;
}

TEST(KeyTranslationTest, X11KeysGiveThePcScanCodeAndUsVirtualKey) {
  struct Case {
    const char* what;
    std::uint32_t keycode;
    std::optional<Expected> expected;
  };
  // Keys that share a virtual key differ in the data word. Left and right Control both give 17,
  // but the right one carries the 0x100 flag (0x11D against 0x1D); Enter and keypad Enter are 0x1C
  // and 0x11C. F10 and both Alt keys are system keys, and Alt also sets 0x2000 (0x2038). Print
  // gives nothing on press, and neither does an unknown code or code 0.
  const Case cases[] = {
      {"Escape", 9, Expected{27, 0x01}},
      {"BackSpace", 22, Expected{8, 0x0E}},
      {"Tab", 23, Expected{9, 0x0F}},
      {"Return", 36, Expected{13, 0x1C}},
      {"Control_L", 37, Expected{17, 0x1D}},
      {"Control_R", 105, Expected{17, 0x11D}},
      {"Shift_L", 50, Expected{16, 0x2A}},
      {"Shift_R", 62, Expected{16, 0x36}},
      {"Caps_Lock", 66, Expected{20, 0x3A}},
      {"F1", 67, Expected{112, 0x3B}},
      {"F5", 71, Expected{116, 0x3F}},
      {"F6", 72, Expected{117, 0x40}},
      {"F7", 73, Expected{118, 0x41}},
      {"F9", 75, Expected{120, 0x43}},
      {"F11", 95, Expected{122, 0x57}},
      {"F12", 96, Expected{123, 0x58}},
      {"Pause", 127, Expected{19, 0x45}},
      {"Scroll_Lock", 78, Expected{145, 0x46}},
      {"Num_Lock", 77, Expected{144, 0x145}},
      {"Prior", 112, Expected{33, 0x149}},
      {"Next", 117, Expected{34, 0x151}},
      {"Insert", 118, Expected{45, 0x152}},
      {"Delete", 119, Expected{46, 0x153}},
      {"Home", 110, Expected{36, 0x147}},
      {"End", 115, Expected{35, 0x14F}},
      {"Up", 111, Expected{38, 0x148}},
      {"Down", 116, Expected{40, 0x150}},
      {"Left", 113, Expected{37, 0x14B}},
      {"Right", 114, Expected{39, 0x14D}},
      {"Super_L", 133, Expected{91, 0x15B}},
      {"Super_R", 134, Expected{92, 0x15C}},
      {"Menu", 135, Expected{93, 0x15D}},
      {"KP_Enter", 104, Expected{13, 0x11C}},
      {"KP_Divide", 106, Expected{111, 0x135}},
      {"KP_Multiply", 63, Expected{106, 0x37}},
      {"KP_Subtract", 82, Expected{109, 0x4A}},
      {"KP_Add", 86, Expected{107, 0x4E}},
      {"space", 65, Expected{32, 0x39}},
      {"a", 38, Expected{65, 0x1E}},
      {"e", 26, Expected{69, 0x12}},
      {"f", 41, Expected{70, 0x21}},
      {"z", 52, Expected{90, 0x2C}},
      {"1", 10, Expected{49, 0x02}},
      {"0", 19, Expected{48, 0x0B}},
      {"minus", 20, Expected{189, 0x0C}},
      {"equal", 21, Expected{187, 0x0D}},
      {"bracketleft", 34, Expected{219, 0x1A}},
      {"bracketright", 35, Expected{221, 0x1B}},
      {"semicolon", 47, Expected{186, 0x27}},
      {"apostrophe", 48, Expected{222, 0x28}},
      {"grave", 49, Expected{192, 0x29}},
      {"backslash", 51, Expected{220, 0x2B}},
      {"comma", 59, Expected{188, 0x33}},
      {"period", 60, Expected{190, 0x34}},
      {"slash", 61, Expected{191, 0x35}},
      {"F10 is a system key", 76, Expected{121, 0x44, true}},
      {"Alt_L is a system key", 64, Expected{18, 0x2038, true}},
      {"Alt_R is a system key", 108, Expected{18, 0x2138, true}},
      {"Print gives no key-down", 107, std::nullopt},
      {"a key code no PC key has", 8 + 240, std::nullopt},
      {"no key code at all falls back to Qt's unknown key", 0, std::nullopt},
  };
  // One translator serves every case; LockKeyState{} leaves all locks off.
  const EvdevKeyTranslation translation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectMessage(translation.Translate(XKey(c.keycode), LockKeyState{}), c.expected);
  }
}

TEST(KeyTranslationTest, KeypadFollowsNumLockAndShift) {
  struct Case {
    const char* what;
    std::uint32_t keycode;
    bool numLock;
    Qt::KeyboardModifiers modifiers;
    Expected expected;
  };
  // With Num Lock on, a keypad digit gives its numeric virtual key (96 to 105 for 0 to 9, so KP_7
  // gives 103). With Num Lock off, or on with Shift held, the same key gives the navigation key
  // (KP_7 gives Home, 36). The data word stays the key's own scan code either way.
  const Case cases[] = {
      {"KP_7 Num Lock on", 79, true, Qt::NoModifier, {103, 0x47}},
      {"KP_7 Num Lock off", 79, false, Qt::NoModifier, {36, 0x47}},
      {"KP_7 Num Lock on with Shift", 79, true, Qt::ShiftModifier, {36, 0x47}},
      {"KP_8 on", 80, true, Qt::NoModifier, {104, 0x48}},
      {"KP_8 off", 80, false, Qt::NoModifier, {38, 0x48}},
      {"KP_9 on", 81, true, Qt::NoModifier, {105, 0x49}},
      {"KP_4 on", 83, true, Qt::NoModifier, {100, 0x4B}},
      {"KP_4 off", 83, false, Qt::NoModifier, {37, 0x4B}},
      {"KP_5 on", 84, true, Qt::NoModifier, {101, 0x4C}},
      {"KP_5 off is Clear", 84, false, Qt::NoModifier, {12, 0x4C}},
      {"KP_6 on", 85, true, Qt::NoModifier, {102, 0x4D}},
      {"KP_6 off", 85, false, Qt::NoModifier, {39, 0x4D}},
      {"KP_1 on", 87, true, Qt::NoModifier, {97, 0x4F}},
      {"KP_1 off", 87, false, Qt::NoModifier, {35, 0x4F}},
      {"KP_2 on", 88, true, Qt::NoModifier, {98, 0x50}},
      {"KP_2 off", 88, false, Qt::NoModifier, {40, 0x50}},
      {"KP_3 off", 89, false, Qt::NoModifier, {34, 0x51}},
      {"KP_0 on", 90, true, Qt::NoModifier, {96, 0x52}},
      {"KP_0 off", 90, false, Qt::NoModifier, {45, 0x52}},
      {"KP_Decimal on", 91, true, Qt::NoModifier, {110, 0x53}},
      {"KP_Decimal off", 91, false, Qt::NoModifier, {46, 0x53}},
      {"KP_Divide ignores Num Lock", 106, true, Qt::NoModifier, {111, 0x135}},
      {"KP_Multiply ignores Num Lock", 63, false, Qt::NoModifier, {106, 0x37}},
      {"the arrow block ignores Num Lock", 113, true, Qt::NoModifier, {37, 0x14B}},
  };
  const EvdevKeyTranslation translation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The members of LockKeyState are Caps, Num and Scroll Lock in that order; only Num Lock
    // varies here.
    ExpectMessage(translation.Translate(XKey(c.keycode, c.modifiers), LockKeyState{false, c.numLock, false}),
                  c.expected);
  }
}

TEST(KeyTranslationTest, RepeatsAndReleasesCarryThePcFlags) {
  struct Case {
    const char* what;
    KeyEventFacts event;
    std::optional<Expected> expected;
  };
  // The flags add to the scan code. Auto-repeat adds 0x4000 (F1 0x3B becomes 0x403B, Left 0x14B
  // becomes 0x414B); release adds 0xC000 (left Shift 0x2A becomes 0xC02A). Print, silent on press,
  // releases as 0xC137. Alt alone gives a system key with 0x2000, while Ctrl+Alt counts as AltGr
  // and gives the plain word. Shift and Ctrl change nothing.
  const Case cases[] = {
      {"F1 held down", XKey(67, Qt::NoModifier, false, true), Expected{112, 0x403B}},
      {"Caps Lock held down", XKey(66, Qt::NoModifier, false, true), Expected{20, 0x403A}},
      {"Left arrow held down", XKey(113, Qt::NoModifier, false, true), Expected{37, 0x414B}},
      {"left Shift released", XKey(50, Qt::NoModifier, true), Expected{16, 0xC02A}},
      {"right Shift released", XKey(62, Qt::ShiftModifier, true), Expected{16, 0xC036}},
      {"right Ctrl released", XKey(105, Qt::ControlModifier, true), Expected{17, 0xC11D}},
      {"a released", XKey(38, Qt::NoModifier, true), Expected{65, 0xC01E}},
      {"Print released", XKey(107, Qt::NoModifier, true), Expected{44, 0xC137}},
      // The toolkit sends a release before each repeated press; a PC keyboard sends none until the key comes up.
      {"left Shift repeat release", XKey(50, Qt::ShiftModifier, true, true), std::nullopt},
      {"a with Alt", XKey(38, Qt::AltModifier), Expected{65, 0x201E, true}},
      {"a with Ctrl and Alt (AltGr)", XKey(38, Qt::AltModifier | Qt::ControlModifier), Expected{65, 0x1E}},
      {"a with Shift", XKey(38, Qt::ShiftModifier), Expected{65, 0x1E}},
      {"Ctrl+Left", XKey(113, Qt::ControlModifier), Expected{37, 0x14B}},
  };
  const EvdevKeyTranslation translation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectMessage(translation.Translate(c.event, LockKeyState{}), c.expected);
  }
}

TEST(KeyTranslationTest, WithoutNativeCodesQtKeysGoToTheirUsKeycaps) {
  struct Case {
    const char* what;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    std::optional<Expected> expected;
  };
  // Without a native code, the Qt key is mapped back to the US key that types it. A shifted symbol
  // gives its unshifted keycap (! gives the 1 key, 49 and 0x02). KeypadModifier picks keypad scan
  // codes, so keypad Home gives 0x47 rather than 0x147, and keypad Delete gives 0x53 rather than
  // 0x153.
  const Case cases[] = {
      {"A", Qt::Key_A, Qt::NoModifier, Expected{65, 0x1E}},
      {"Shift+A", Qt::Key_A, Qt::ShiftModifier, Expected{65, 0x1E}},
      {"! is Shift+1", Qt::Key_Exclam, Qt::ShiftModifier, Expected{49, 0x02}},
      {"@ is Shift+2", Qt::Key_At, Qt::ShiftModifier, Expected{50, 0x03}},
      {"{ is Shift+[", Qt::Key_BraceLeft, Qt::ShiftModifier, Expected{219, 0x1A}},
      {"| is Shift+backslash", Qt::Key_Bar, Qt::ShiftModifier, Expected{220, 0x2B}},
      {"\" is Shift+'", Qt::Key_QuoteDbl, Qt::ShiftModifier, Expected{222, 0x28}},
      {"~ is Shift+`", Qt::Key_AsciiTilde, Qt::ShiftModifier, Expected{192, 0x29}},
      {"* of the main block is Shift+8", Qt::Key_Asterisk, Qt::ShiftModifier, Expected{56, 0x09}},
      {"Escape", Qt::Key_Escape, Qt::NoModifier, Expected{27, 0x01}},
      {"Return", Qt::Key_Return, Qt::NoModifier, Expected{13, 0x1C}},
      {"Shift", Qt::Key_Shift, Qt::NoModifier, Expected{16, 0x2A}},
      {"Control", Qt::Key_Control, Qt::NoModifier, Expected{17, 0x1D}},
      {"Home", Qt::Key_Home, Qt::NoModifier, Expected{36, 0x147}},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, Expected{46, 0x153}},
      {"Num Lock", Qt::Key_NumLock, Qt::NoModifier, Expected{144, 0x145}},
      {"Pause", Qt::Key_Pause, Qt::NoModifier, Expected{19, 0x45}},
      {"F10 is a system key", Qt::Key_F10, Qt::NoModifier, Expected{121, 0x44, true}},
      {"keypad 7 (Num Lock on)", Qt::Key_7, Qt::KeypadModifier, Expected{103, 0x47}},
      {"keypad Home (Num Lock off)", Qt::Key_Home, Qt::KeypadModifier, Expected{36, 0x47}},
      {"keypad 5 with Num Lock off", Qt::Key_Clear, Qt::KeypadModifier, Expected{12, 0x4C}},
      {"keypad point", Qt::Key_Period, Qt::KeypadModifier, Expected{110, 0x53}},
      {"keypad Delete", Qt::Key_Delete, Qt::KeypadModifier, Expected{46, 0x53}},
      {"keypad *", Qt::Key_Asterisk, Qt::KeypadModifier, Expected{106, 0x37}},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, Expected{13, 0x11C}},
      {"keypad /", Qt::Key_Slash, Qt::KeypadModifier, Expected{111, 0x135}},
      {"a key no PC has", Qt::Key_Launch0, Qt::NoModifier, std::nullopt},
  };
  const QtKeyFallbackTranslation translation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only qtKey and modifiers are set; the native fields keep their defaults, as they would for
    // an event without native codes.
    KeyEventFacts facts;
    facts.qtKey = c.qtKey;
    facts.modifiers = c.modifiers;
    ExpectMessage(translation.Translate(facts, LockKeyState{}), c.expected);
  }
}

TEST(KeyTranslationTest, WindowsPassesItsOwnCodesThrough) {
  struct Case {
    const char* what;
    std::uint32_t scanCode;
    std::uint32_t virtualKey;
    bool release;
    bool repeat;
    std::optional<Expected> expected;
  };
  // The Windows backend keeps the native virtual key and scan code as given and adds only the
  // flags; Num Lock 0x145 held becomes 0x4145. A non-US layout therefore keeps its own virtual
  // key, 90 on scan code 0x15.
  const Case cases[] = {
      {"Left arrow", 0x14B, 37, false, false, Expected{37, 0x14B}},
      {"keypad 4 with Num Lock", 0x4B, 100, false, false, Expected{100, 0x4B}},
      {"Pause", 0x45, 19, false, false, Expected{19, 0x45}},
      {"Num Lock", 0x145, 144, false, true, Expected{144, 0x4145}},
      {"right Shift up", 0x36, 16, true, false, Expected{16, 0xC036}},
      {"a German Z keycap where a US board has Y", 0x15, 90, false, false, Expected{90, 0x15}},
  };
  const WindowsKeyTranslation translation;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyEventFacts facts;
    facts.nativeScanCode = c.scanCode;
    facts.nativeVirtualKey = c.virtualKey;
    facts.release = c.release;
    facts.autoRepeat = c.repeat;
    facts.qtKey = Qt::Key_unknown;
    ExpectMessage(translation.Translate(facts, LockKeyState{}), c.expected);
  }
}

TEST(KeyTranslationTest, EachPlatformGetsItsBackendAndQtEventsKeepTheirFacts) {
  // The backend is chosen by Qt platform name: xcb and both Wayland names get the evdev table,
  // windows gets its own codes, and offscreen gets the Qt-key fallback.
  EXPECT_NE(dynamic_cast<EvdevKeyTranslation*>(CreateKeyTranslation("xcb").get()), nullptr);
  EXPECT_NE(dynamic_cast<EvdevKeyTranslation*>(CreateKeyTranslation("wayland").get()), nullptr);
  EXPECT_NE(dynamic_cast<EvdevKeyTranslation*>(CreateKeyTranslation("wayland-egl").get()), nullptr);
  EXPECT_NE(dynamic_cast<WindowsKeyTranslation*>(CreateKeyTranslation("windows").get()), nullptr);
  EXPECT_NE(dynamic_cast<QtKeyFallbackTranslation*>(CreateKeyTranslation("offscreen").get()), nullptr);

  // The arguments after the modifiers are native scan code 114 (Right in the X table above),
  // native virtual key, native modifiers 1, empty text and autorepeat true; FactsOf must carry all
  // of these over.
  const QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::ShiftModifier, 114, 0xff53, 1, QString(), true);
  const KeyEventFacts facts = FactsOf(press);
  EXPECT_FALSE(facts.release);
  EXPECT_TRUE(facts.autoRepeat);
  EXPECT_EQ(facts.qtKey, Qt::Key_Right);
  EXPECT_EQ(facts.modifiers, Qt::ShiftModifier);
  EXPECT_EQ(facts.nativeScanCode, 114u);
  // The repeated Right arrow through xcb gives 0x14D plus the 0x4000 repeat flag, which is 0x414D.
  ExpectMessage(CreateKeyTranslation("xcb")->Translate(facts, LockKeyState{}), Expected{39, 0x414D});

  const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, 62, 0xffe2, 0);
  // A plain release of key code 62 (right Shift) gives 0x36 with the 0xC000 release flag, 0xC036.
  ExpectMessage(CreateKeyTranslation("xcb")->Translate(FactsOf(release), LockKeyState{}), Expected{16, 0xC036});
}

}  // namespace
}  // namespace zarvo

namespace zarvo {
namespace {

// The lock state a key event carries, against a present state that has moved on (a Caps Lock typed after the key
// but handled before it). X11 and Wayland stamp the core modifier mask on the event (Lock 0x02, Mod2 = Num Lock
// 0x10); Windows events carry Qt's native bits (0x100 Caps, 0x200 Num, 0x400 Scroll).
TEST(KeyTranslationTest, LocksComeFromTheEventWhenItCarriesThem) {
  const EvdevKeyTranslation x11;
  const WindowsKeyTranslation windows;
  const LockKeyState allOn{true, true, true};
  const LockKeyState allOff{};
  struct Case {
    const char* what;
    // A reference binds the two translators declared above, which outlive the cases array.
    const KeyTranslation& translation;
    std::uint32_t scanCode;
    std::uint32_t virtualKey;
    std::uint32_t modifiers;
    LockKeyState present;
    LockKeyState expected;
  };
  // X events take Caps Lock from 0x02 and Num Lock from 0x10 and ignore Shift (the 0x01 in 0x03).
  // Scroll Lock keeps the present state, which is why the first case has only Scroll on. A native
  // code of 0 returns the whole present state. Windows reads all three locks from 0x100, 0x200 and
  // 0x400 and falls back the same way without a native key.
  const Case cases[] = {
      {"X: no lock bit, Caps Lock since turned on", x11, 38, 0, 0x00, allOn, {false, false, true}},
      {"X: Lock bit", x11, 38, 0, 0x02, allOff, {true, false, false}},
      {"X: Mod2 bit is Num Lock", x11, 38, 0, 0x10, allOff, {false, true, false}},
      {"X: Shift and Lock", x11, 38, 0, 0x03, allOff, {true, false, false}},
      {"X: synthetic event has no state of its own", x11, 0, 0, 0x00, allOn, allOn},
      {"Windows: Caps Lock bit", windows, 0x1E, 'A', 0x100, allOff, {true, false, false}},
      {"Windows: Num and Scroll Lock bits", windows, 0x1E, 'A', 0x600, allOn, {false, true, true}},
      {"Windows: no native key", windows, 0, 0, 0x000, allOn, allOn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeyEventFacts facts;
    facts.qtKey = Qt::Key_A;
    facts.nativeScanCode = c.scanCode;
    facts.nativeVirtualKey = c.virtualKey;
    facts.nativeModifiers = c.modifiers;
    EXPECT_EQ(c.translation.LocksAt(facts, c.present), c.expected);
  }
  // Without native events the present state is all there is.
  KeyEventFacts facts;
  facts.qtKey = Qt::Key_A;
  facts.nativeModifiers = 0x02;
  // A native 0x02 would mean Caps Lock to the X backend, but the fallback disregards it and
  // returns allOff.
  EXPECT_EQ(QtKeyFallbackTranslation().LocksAt(facts, allOff), allOff);
}

}  // namespace
}  // namespace zarvo
