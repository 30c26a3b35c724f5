// The output test's text for sequences of PC key messages. Expected texts are written out by hand from the keyboard's
// documented behaviour: names after ", " for the named keys, bare characters for letters, digits and punctuation.
#include <gtest/gtest.h>

#include <vector>

#include "outputtest/KeyCodeOutput.h"

namespace zarvo {
namespace {

// Virtual-key codes of the keys the sequences use.
constexpr int kVkBack = 8, kVkTab = 9, kVkReturn = 13, kVkShift = 16, kVkControl = 17, kVkCapital = 20,
              kVkEscape = 27, kVkLeft = 37, kVkF6 = 117, kVkNumpad7 = 103, kVkHome = 36;

// One scripted input: a press, an auto-repeat, a release, or CapsOn. CapsOn sends nothing and only
// turns the lock on for the presses after it.
struct Step {
  enum Kind { Down, Repeat, Up, CapsOn } kind;
  int virtualKey = 0;
  int scanCode = 0;  // with the extended bit
};

Step Down(int virtualKey, int scanCode) { return {Step::Down, virtualKey, scanCode}; }
Step Repeat(int virtualKey, int scanCode) { return {Step::Repeat, virtualKey, scanCode}; }
Step Up(int virtualKey, int scanCode) { return {Step::Up, virtualKey, scanCode}; }
Step Letter(char upper) { return Down(upper, 0x1E); }  // the scan code plays no part for letters
// Only the kind is set; virtualKey and scanCode stay 0.
Step Lock(Step::Kind kind) { return {kind}; }

// Replays steps into a fresh KeyCodeOutput. A press sends the plain scan code, a repeat adds
// kWasDown, and a release adds kWasDown and kReleased and goes to OnKeyUp, which takes no lock
// state. The lock starts off, and after CapsOn it stays on for every later press.
std::string TextAfter(const std::vector<Step>& steps) {
  KeyCodeOutput output;
  bool lockOn = false;
  for (const Step& step : steps) {
    KeyMessage key;
    key.virtualKey = step.virtualKey;
    switch (step.kind) {
      case Step::CapsOn:
        lockOn = true;
        // continue skips sending, since CapsOn has no key message.
        continue;
      case Step::Down:
        key.keyData = static_cast<std::uint16_t>(step.scanCode);
        output.OnKeyDown(key, lockOn);
        break;
      case Step::Repeat:
        key.keyData = static_cast<std::uint16_t>(step.scanCode | keydata::kWasDown);
        output.OnKeyDown(key, lockOn);
        break;
      case Step::Up:
        key.keyData = static_cast<std::uint16_t>(step.scanCode | keydata::kWasDown | keydata::kReleased);
        output.OnKeyUp(key);
        break;
    }
  }
  return output.Text();
}

// Shift 42 and right Shift 54 share one virtual key, so only the scan code tells their names
// apart.
TEST(KeyCodeOutputTest, SequencesGiveTheKeyboardsText) {
  const Step shiftDown = Down(kVkShift, 42), shiftUp = Up(kVkShift, 42);
  const Step rightShiftDown = Down(kVkShift, 54), rightShiftUp = Up(kVkShift, 54);
  const Step one = Down('1', 2), oneRepeat = Repeat('1', 2);
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string expected;
  };
  // Named keys append ", [Name]", and each repeat names them again, except Caps Lock. A letter is
  // small unless exactly one of Caps Lock and Shift is on, or the Caps Lock key is held down.
  // Digits and punctuation appear on the first press only and use the Shift flag, which any Shift
  // release clears.
  const std::vector<Case> cases = {
      {"Enter then a b", {Down(kVkReturn, 28), Letter('A'), Letter('B')}, ", [Enter]ab"},
      {"Shift held with repeats, 1 while held, 1 after release",
       {shiftDown, Repeat(kVkShift, 42), Repeat(kVkShift, 42), one, shiftUp, one},
       ", [Shift], [Shift], [Shift]!1"},
      {"right Shift shifts as well", {rightShiftDown, Down('2', 3), rightShiftUp, Down('2', 3)}, ", [RightShift]@2"},
      {"releasing one Shift clears the flag though the other is held",
       {shiftDown, rightShiftDown, rightShiftUp, one}, ", [Shift], [RightShift]1"},
      {"a release that is not a Shift key leaves the flag", {shiftDown, Up('1', 2), one}, ", [Shift]!"},
      {"Caps Lock on, no Shift: capital", {Lock(Step::CapsOn), Letter('A')}, "A"},
      {"Caps Lock on, Shift held: small", {Lock(Step::CapsOn), shiftDown, Letter('A')}, ", [Shift]a"},
      {"Caps Lock off, Shift held: capital", {shiftDown, Letter('Q')}, ", [Shift]Q"},
      {"Caps Lock key held down: capital whatever the lock and the Shift flag",
       {Down(kVkCapital, 58), Lock(Step::CapsOn), Letter('A'), shiftDown, Letter('A'), Up(kVkCapital, 58),
        Letter('A')},
       ", [CapsLock]A, [Shift]Aa"},
      {"Caps Lock key held with the lock going off", {Down(kVkCapital, 58), Letter('B'), Up(kVkCapital, 58),
        Letter('B')}, ", [CapsLock]Bb"},
      {"letters repeat", {Letter('Z'), Repeat('Z', 0x2C), Repeat('Z', 0x2C)}, "zzz"},
      {"holding 1 gives one 1", {one, oneRepeat, oneRepeat}, "1"},
      {"holding Enter names every repeat", {Down(kVkReturn, 28), Repeat(kVkReturn, 28)}, ", [Enter], [Enter]"},
      {"Caps Lock named on its first press only", {Down(kVkCapital, 58), Repeat(kVkCapital, 58)}, ", [CapsLock]"},
      {"right and left Ctrl", {Down(kVkControl, 0x11D), Down(kVkControl, 29)}, ", [RightCtrl], [Ctrl]"},
      {"extended and plain keypad keys differ",
       {Down(kVkReturn, 0x11C), Down(kVkHome, 0x147), Down(kVkNumpad7, 71), Down(kVkLeft, 0x14B)},
       ", [PADEnter], [Home], [PAD7], [ArrowLeft]"},
      {"F6 has no name and no character", {Down(kVkF6, 64)}, ""},
      {"punctuation both ways",
       {Down(0xBA, 39), Down(0xDE, 40), Down(0xC0, 41), Down(0xDC, 43), shiftDown, Down(0xBA, 39), Down(0xDE, 40),
        Down(0xC0, 41), Down(0xDC, 43), Down(0xBF, 53)},
       ";'`\\, [Shift]:\"~|?"},
      {"Escape, Backspace, Tab", {Down(kVkEscape, 1), Down(kVkBack, 14), Down(kVkTab, 15)},
       ", [ESC], [Backspace], [Tab]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextAfter(c.steps), c.expected);
  }
}

// The argument is a keyData value: scan code, 0x100 for extended, 0x4000 for a repeat. Plain 0x45
// is PauseBreak and 0x145 NumLock. 64 (F6), 68 (F10) and 0x138 have no name. With 0x4000 the other
// keys keep their name, but Caps Lock's 58 loses it.
TEST(KeyCodeOutputTest, NameTableCoversEveryNamedKeyAndItsRepeat) {
  struct Case {
    int flags;
    std::optional<std::string_view> name;
  };
  const Case cases[] = {
      {1, ", [ESC]"},           {55, ", [PAD*]"},           {57, ", [Space]"},        {63, ", [F5]"},
      {64, std::nullopt},       {65, ", [F7]"},             {68, std::nullopt},       {69, ", [PauseBreak]"},
      {70, ", [ScrollLk]"},     {74, ", [PAD-]"},           {76, ", [PAD5]"},         {78, ", [PAD+]"},
      {82, ", [PAD0]"},         {83, ", [PAD.]"},           {87, ", [F11]"},          {88, ", [F12]"},
      {0x135, ", [PAD/]"},      {0x145, ", [NumLock]"},     {0x45 | 0x100, ", [NumLock]"},
      {0x148, ", [ArrowUp]"},   {0x149, ", [PageUp]"},      {0x14D, ", [ArrowRight]"}, {0x14F, ", [End]"},
      {0x150, ", [ArrowDown]"}, {0x151, ", [PageDown]"},    {0x152, ", [Insert]"},    {0x153, ", [Delete]"},
      {0x15B, ", [Win]"},       {0x15C, ", [RightWin]"},    {0x15D, ", [Menu]"},      {0x11D, ", [RightCtrl]"},
      {0x138, std::nullopt},    {0x1C, ", [Enter]"},        {0x47, ", [PAD7]"},
      {0x4000 | 0x151, ", [PageDown]"}, {0x4000 | 58, std::nullopt}, {0x4000 | 0x15D, ", [Menu]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(KeyCodeOutName(c.flags), c.name);
  }
}

// Index i pairs a scan code with the i-th character of each string, so 3 gives '2' and '@'. The
// same code with the repeat or extended bit gives none.
TEST(KeyCodeOutputTest, ShiftedCharactersOnFirstPressOnly) {
  const std::string plain = "1234567890-=[];'`\\,./";
  const std::string shifted = "!@#$%^&*()_+{}:\"~|<>?";
  const int scanCodes[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 26, 27, 39, 40, 41, 43, 51, 52, 53};
  for (std::size_t i = 0; i < std::size(scanCodes); ++i) {
    SCOPED_TRACE(scanCodes[i]);
    EXPECT_EQ(KeyCodeOutCharacter(scanCodes[i], false), plain[i]);
    EXPECT_EQ(KeyCodeOutCharacter(scanCodes[i], true), shifted[i]);
    EXPECT_EQ(KeyCodeOutCharacter(scanCodes[i] | keydata::kWasDown, false), std::nullopt);
    EXPECT_EQ(KeyCodeOutCharacter(scanCodes[i] | keydata::kExtended, false), std::nullopt);
  }
  // 14, the Backspace code of the sequences above, has no character.
  EXPECT_EQ(KeyCodeOutCharacter(14, false), std::nullopt);
  EXPECT_EQ(KeyCodeOutCharacter(0x2B, true), '|');
}

// Clear empties the text but keeps the Shift flag from the press. Only Reset drops the flag.
TEST(KeyCodeOutputTest, StartingAgainEmptiesTheTextAndKeepsTheShiftFlag) {
  KeyCodeOutput output;
  KeyMessage shift{kVkShift, 42};
  output.OnKeyDown(shift, false);
  ASSERT_EQ(output.Text(), ", [Shift]");
  output.Clear();
  EXPECT_EQ(output.Text(), "");
  EXPECT_TRUE(output.ShiftFlag());
  output.Reset();
  EXPECT_FALSE(output.ShiftFlag());
}

// Caps Lock held, the test quit and the key released over another window: the release never reaches the test. The
// next test, with the lock off, must give small letters.
TEST(KeyCodeOutputTest, StartingAgainForgetsACapsLockKeyHeldInTheLastTest) {
  // Clear also forgets the held Caps Lock key. After it, letters with the lock off are small,
  // though no release of key 58 ever arrived.
  KeyCodeOutput output;
  const KeyMessage capsLock{kVkCapital, 58};
  const KeyMessage a{'A', 0x1E}, b{'B', 0x30};
  output.OnKeyDown(capsLock, false);
  output.OnKeyDown(a, true);
  ASSERT_EQ(output.Text(), ", [CapsLock]A") << "while the key is held every letter is a capital";
  output.Clear();
  output.OnKeyDown(a, false);
  output.OnKeyDown(b, false);
  EXPECT_EQ(output.Text(), "ab");
}

}  // namespace
}  // namespace zarvo
