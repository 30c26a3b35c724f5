// Typing into the selected key with PC key messages: the key data words below are the PC keyboard's scan codes
// (0x100 for E0 keys, 0x4000 on auto-repeat, 0xC000 on release), the virtual-key codes those of a US board.
#include <initializer_list>
#include <string>
#include <vector>

#include "FakeLockKeys.h"
#include "KeyboardViewFixture.h"
#include "typing/KeyTyping.h"

namespace zarvo::testing {
namespace {

// One key event as the view receives it: virtualKey goes to the handler as the key code and
// keyData as the flags word.
struct PcKey {
  int virtualKey;
  std::uint16_t keyData;
};

// The keys the cases type; releases carry the release bits.
constexpr PcKey kEsc{27, 0x01};
// Repeat and release variants keep the scan code in the low bits and differ only in the high flag
// bits.
constexpr PcKey kEscRepeat{27, 0x4001};
constexpr PcKey kBackspace{8, 0x0E};
constexpr PcKey kTab{9, 0x0F};
constexpr PcKey kEnter{13, 0x1C};
constexpr PcKey kShiftDown{16, 0x2A};
constexpr PcKey kShiftUp{16, 0xC02A};
constexpr PcKey kRightShiftDown{16, 0x36};
constexpr PcKey kRightShiftUp{16, 0xC036};
constexpr PcKey kCtrl{17, 0x1D};
constexpr PcKey kRightCtrl{17, 0x11D};
constexpr PcKey kCapsLock{20, 0x3A};
constexpr PcKey kCapsLockRepeat{20, 0x403A};
constexpr PcKey kSpace{32, 0x39};
constexpr PcKey kF1{112, 0x3B};
constexpr PcKey kF2{113, 0x3C};
constexpr PcKey kF12{123, 0x58};
constexpr PcKey kPause{19, 0x45};
constexpr PcKey kNumLock{144, 0x145};
constexpr PcKey kHome{36, 0x147};
constexpr PcKey kEnd{35, 0x14F};
constexpr PcKey kLeft{37, 0x14B};
constexpr PcKey kRight{39, 0x14D};
constexpr PcKey kRightRepeat{39, 0x414D};
constexpr PcKey kDelete{46, 0x153};
constexpr PcKey kInsert{45, 0x152};
constexpr PcKey kMenu{93, 0x15D};
// Keypad keys share scan codes with the navigation block but lack the 0x100 bit: kPad7Home and
// kHome both have virtual key 36, with data 0x47 against 0x147, and Num Lock is shown by the digit
// virtual key (103) instead.
constexpr PcKey kPad7NumLock{103, 0x47};
constexpr PcKey kPad7Home{36, 0x47};
constexpr PcKey kPad1NumLock{97, 0x4F};
constexpr PcKey kPad4Left{37, 0x4B};
constexpr PcKey kPad6NumLock{102, 0x4D};
constexpr PcKey kPad5Clear{12, 0x4C};
constexpr PcKey kPadStar{106, 0x37};
constexpr PcKey kPadSlash{111, 0x135};
constexpr PcKey kPadEnter{13, 0x11C};

// The virtual key is the upper-case character itself and the table is indexed by upper - 'A', so
// 'A' reads entry 0; only 'A' to 'Z' are valid arguments.
constexpr PcKey Letter(char upper) {
  constexpr std::uint8_t kScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  return {upper, kScan[upper - 'A']};
}
// Digits 1 to 9 get scan code digit + 1 and 0 the code after 9: Digit(1) is 0x02, Digit(9) is
// 0x0A, Digit(0) is 0x0B.
constexpr PcKey Digit(int digit) { return {'0' + digit, static_cast<std::uint16_t>(digit == 0 ? 0x0B : digit + 1)}; }

class KeyTypingTest : public ViewTest {
 protected:
  // Copies the list into a vector so that brace lists and the vectors stored in cases share one
  // path.
  void Type(std::initializer_list<PcKey> keys) { Type(std::vector<PcKey>(keys)); }
  void Type(const std::vector<PcKey>& keys) {
    for (const PcKey& key : keys) {
      // Only the 0x8000 bit selects OnKeyUp, as in kShiftUp (0xC02A); auto-repeats carry 0x4000
      // alone and go to OnKeyDown like a fresh press; the repeat count is always 1.
      if (key.keyData & 0x8000) {
        View().OnKeyUp(key.virtualKey, 1, key.keyData);
      } else {
        View().OnKeyDown(key.virtualKey, 1, key.keyData);
      }
    }
  }
  void SetMode(std::uint8_t mode) {
    State().keyModes[static_cast<std::size_t>(State().selectedKeyNumber - 1)] = mode;
  }

  // Fills another key so that exactly `space` bytes stay free.
  void LeaveSpace(int space) {
    std::string& other = TextOfKeyNumber(State().selectedKeyNumber == 2 ? 3 : 2);
    other.clear();
    other.assign(static_cast<std::size_t>(Doc().SpaceLeft() - space), 'x');
    ASSERT_EQ(Doc().SpaceLeft(), space);
  }
};

// One typing scenario: asciiKey picks the key mode, capsLock sets the fake lock state, and
// expectedEsc tells whether an ESC prefix is still pending after the keys.
struct TypingCase {
  const char* what;
  std::string text;  // the selected key's text before
  bool asciiKey;
  bool capsLock;
  int caret;
  int column;
  std::vector<PcKey> keys;
  std::string expectedText;
  int expectedCaret;
  int expectedColumn;
  bool expectedEsc;
};

// The caret counts characters of the text, while the column is the screen column and stops at 85:
// the editing-words case ends with caret 92 but column 85, and a 90-character End gives 90 and 85.
TEST_F(KeyTypingTest, KeysEditTheSelectedKeyText) {
  const TypingCase cases[] = {
      {"Shift+a, b, Enter in an ASCII key", "", true, false, 0, 0,
       {kShiftDown, Letter('A'), kShiftUp, Letter('B'), kEnter}, "Ab[CR]", 6, 6, false},
      {"right Shift works as Shift", "", true, false, 0, 0,
       {kRightShiftDown, Digit(1), kRightShiftUp, Digit(1)}, "!1", 2, 2, false},
      {"Caps Lock turns letters upper case, Shift back to lower", "", true, true, 0, 0,
       {Letter('Q'), kShiftDown, Letter('Q')}, "Qq", 2, 2, false},
      {"shifted digits and OEM keys", "", true, false, 0, 0,
       {kShiftDown, Digit(2), Digit(0), {186, 0x27}, {222, 0x28}, {220, 0x2B}, {219, 0x1A}, kShiftUp, {219, 0x1A},
        {221, 0x1B}, {192, 0x29}, {189, 0x0C}},
       "@):\"|{[]`-", 10, 10, false},
      {"keypad operators and space", "", true, false, 0, 0,
       {kPadStar, kPadSlash, kPad5Clear, kSpace, kPadEnter}, "*/5 [CR]", 8, 8, false},
      {"a, 1, space in a scan-code key", "", false, false, 0, 0,
       {Letter('A'), Digit(1), kSpace}, "[A][1][Space]", 13, 13, false},
      {"scan-code key: OEM and keypad words", "", false, false, 0, 0,
       {{219, 0x1A}, {221, 0x1B}, {222, 0x28}, kPadStar, kPad5Clear, kEnter}, "[{][}]['][PAD*][PAD5][Enter]", 28,
       28, false},
      {"ESC then F1 inserts its word", "", true, false, 0, 0, {kEsc, kF1}, "[F1]", 4, 4, false},
      {"F1 without ESC inserts nothing", "ab", true, false, 1, 1, {kF1, kF12, kTab, kPause}, "ab", 1, 1,
       false},
      {"ESC ESC inserts [ESC] and keeps the prefix for F2", "", true, false, 0, 0, {kEsc, kEsc, kF2},
       "[ESC][F2]", 9, 9, false},
      {"ESC auto-repeat counts as ESC", "", true, false, 0, 0, {kEsc, kEscRepeat}, "[ESC]", 5, 5, true},
      {"ESC then E inserts [0E0]", "", true, false, 0, 0, {kEsc, Letter('E')}, "[0E0]", 5, 5, false},
      {"ESC then F inserts [0F0]", "", false, false, 0, 0, {kEsc, Letter('F')}, "[0F0]", 5, 5, false},
      {"ESC then G types g and clears the prefix", "", true, false, 0, 0, {kEsc, Letter('G'), kF1}, "g", 1, 1,
       false},
      {"ESC then G in a scan-code key types [G]", "", false, false, 0, 0, {kEsc, Letter('G')}, "[G]", 3, 3,
       false},
      {"ESC words of the other keys", "", false, false, 0, 0,
       {kEsc, kTab, kEsc, kCtrl, kEsc, kRightCtrl, kEsc, kCapsLock, kEsc, kNumLock, kEsc, kInsert, kEsc, kMenu},
       "[Tab][Ctrl][RightCtrl][CapsLock][NumLock][Insert][Menu]", 55, 55, false},
      {"ESC words of the editing keys", "", false, false, 0, 0,
       {kEsc, kBackspace, kEsc, kShiftDown, kEsc, kRightShiftDown, kEsc, kHome, kEsc, kEnd, kEsc, kLeft, kEsc, kRight,
        kEsc, kDelete, kEsc, {38, 0x148}, kEsc, {40, 0x150}},
       "[Backspace][Shift][RightShift][Home][End][ArrowLeft][ArrowRight][Delete][ArrowUp][ArrowDown]", 92, 85,
       false},
      {"keypad 7 with Num Lock types 7 in an ASCII key", "", true, false, 0, 0, {kPad7NumLock}, "7", 1, 1,
       false},
      {"keypad 7 with Num Lock types [PAD7] in a scan-code key", "", false, false, 0, 0, {kPad7NumLock},
       "[PAD7]", 6, 6, false},
      {"keypad digit after ESC leaves the prefix set", "", true, false, 0, 0, {kEsc, kPad1NumLock, kPad6NumLock},
       "16", 2, 2, true},
      {"keypad 7 without Num Lock moves home, even after ESC", "abc", true, false, 3, 3, {kEsc, kPad7Home},
       "abc", 0, 0, true},
      {"keypad 4 without Num Lock moves left", "abc", true, false, 3, 3, {kPad4Left}, "abc", 2, 2, false},
      {"Caps Lock held down inserts nothing", "", true, false, 0, 0, {kCapsLock, kCapsLockRepeat, kCapsLockRepeat},
       "", 0, 0, false},
      {"Backspace removes the character before the caret", "abc", true, false, 2, 2, {kBackspace}, "ac", 1, 1,
       false},
      {"Backspace with the caret column at 0 removes nothing", "abcdef", true, false, 3, 0, {kBackspace},
       "abcdef", 3, 0, false},
      {"Backspace at the start removes nothing", "abc", true, false, 0, 0, {kBackspace}, "abc", 0, 0, false},
      {"Delete removes the character at the caret", "abc", true, false, 1, 1, {kDelete}, "ac", 1, 1, false},
      {"Delete at the end removes nothing", "abc", true, false, 3, 3, {kDelete}, "abc", 3, 3, false},
      {"Home and End", "abcdef", true, false, 2, 2, {kEnd, kLeft, kLeft, kHome, kRight, kRightRepeat}, "abcdef",
       2, 2, false},
      {"End of a text longer than the line stops the column at 85", std::string(90, 'a'), true, false, 0, 0,
       {kEnd}, std::string(90, 'a'), 90, 85, false},
      {"Right stops at the end", "ab", true, false, 1, 1, {kRight, kRight}, "ab", 2, 2, false},
      {"Left stops at the start", "ab", true, false, 1, 1, {kLeft, kLeft}, "ab", 0, 0, false},
      {"typing in the middle", "ad", true, false, 1, 1, {Letter('B'), Letter('C')}, "abcd", 3, 3, false},
      {"the column stops at 85 while the caret goes on", std::string(85, 'a'), true, false, 85, 85,
       {Letter('B')}, std::string(85, 'a') + "b", 86, 85, false},
      {"keys without an ASCII character type nothing but clear ESC", "", true, false, 0, 0,
       {kEsc, {124, 0x64}, kF1}, "", 0, 0, false},
  };
  // escPrefix and shiftReleased are reset so that no pending ESC or held Shift from the previous
  // case leaks into the next one.
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedText() = c.text;
    SetMode(c.asciiKey ? ViewState::kAsciiMode : ViewState::kScanCodeMode);
    State().caret = c.caret;
    State().caretColumn = c.column;
    State().escPrefix = false;
    State().shiftReleased = true;
    // The view reads Caps Lock from the fake lock keys, not from the typed kCapsLock events.
    lockKeys_.state.capsLock = c.capsLock;
    Type(c.keys);
    EXPECT_EQ(SelectedText(), c.expectedText);
    EXPECT_EQ(State().caret, c.expectedCaret);
    EXPECT_EQ(State().caretColumn, c.expectedColumn);
    EXPECT_EQ(State().escPrefix, c.expectedEsc);
  }
}

// Even movements, Shift and a lone F1 mark the document modified, clear wrongWord and cause one
// full repaint; the defined mark is treated more strictly in the next test.
TEST_F(KeyTypingTest, EveryKeyMarksTheDocumentModifiedClearsTheErrorAndRepaints) {
  const PcKey keys[] = {kShiftDown, kLeft, {38, 0x148}, kF1, kCapsLock, Letter('A')};
  for (const PcKey& key : keys) {
    SCOPED_TRACE(key.keyData);
    Doc().SetModifiedFlag(false);
    State().wrongWord = true;
    repaints_.clear();
    View().OnKeyDown(key.virtualKey, 1, key.keyData);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_FALSE(State().wrongWord);
    ASSERT_EQ(repaints_.size(), 1u);
    EXPECT_EQ(repaints_[0], KeyboardView::RepaintArea::All);
  }
}

// The defined mark is cleared by any edit attempt, including a Backspace or Delete that removes
// nothing, but not by a lone F1, by movements or by Shift.
TEST_F(KeyTypingTest, AnEditMarksTheKeyModifiedAMovementDoesNot) {
  const int key = State().selectedKeyNumber;
  const auto index = static_cast<std::size_t>(key - 1);
  struct Case {
    const char* what;
    std::vector<PcKey> keys;
    bool marked;
  };
  const Case cases[] = {
      {"typing", {Letter('A')}, true},
      {"Backspace with nothing to remove", {kBackspace}, true},
      {"Delete with nothing to remove", {kDelete}, true},
      {"an ESC word", {kEsc, kF1}, true},
      {"F1 alone", {kF1}, false},
      {"arrows and Home", {kLeft, kRight, kHome, kEnd}, false},
      {"Shift", {kShiftDown, kShiftUp}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedText() = "x";
    State().caret = 1;
    State().caretColumn = 1;
    State().escPrefix = false;
    Doc().blankMarks[index] = 1;
    Doc().definedMarks[index] = 1;
    Type(c.keys);
    EXPECT_EQ(Doc().definedMarks[index] == 0, c.marked);
  }
}

// While Shift is held, Left and Right move the selection to the neighbouring key and reset the
// caret to 0, rather than moving inside the text.
TEST_F(KeyTypingTest, ShiftHeldTurnsLeftAndRightIntoNavigation) {
  // TQ480: list position 0 and its right neighbour.
  const int start = State().selectedPosition;
  const int right = Doc().Neighbour(zarvo::kRight, start);
  ASSERT_NE(right, start);
  SelectedText() = "ab";
  State().caret = 1;
  State().caretColumn = 1;
  Type({kShiftDown, kRight});
  EXPECT_EQ(State().selectedPosition, right);
  EXPECT_EQ(State().caret, 0);
  Type({kLeft});
  EXPECT_EQ(State().selectedPosition, start);
  // The keypad arrows navigate with Shift held as well.
  Type({{39, 0x4D}});
  EXPECT_EQ(State().selectedPosition, right);
  // After the Shift release Right only moves the caret, so the selection stays on the right
  // neighbour.
  Type({kShiftUp, kRight});
  EXPECT_EQ(State().selectedPosition, right);
  // Releasing the right Shift key also ends the hold.
  Type({kRightShiftDown, kRightShiftUp, kLeft});
  EXPECT_EQ(State().selectedPosition, right);
  // Up and Down navigate without Shift; the keypad ones only without Num Lock.
  const int down = Doc().Neighbour(zarvo::kDown, right);
  Type({{98, 0x50}});
  EXPECT_EQ(State().selectedPosition, right);
  Type({{40, 0x50}});
  EXPECT_EQ(State().selectedPosition, down);
  Type({{38, 0x148}});
  EXPECT_EQ(State().selectedPosition, Doc().Neighbour(zarvo::kUp, down));
}

// The unclosed "[F1" keeps Down from leaving the key and sets wrongWord, and the next typed key
// clears it.
TEST_F(KeyTypingTest, ArrowsKeepAnInvalidTextAndShowTheErrorLine) {
  SelectedText() = "[F1";
  const int start = State().selectedPosition;
  Type({{40, 0x150}});
  EXPECT_EQ(State().selectedPosition, start);
  EXPECT_TRUE(State().wrongWord);
  Type({Letter('A')});
  EXPECT_FALSE(State().wrongWord);
}

// Each character or word shows as a group four columns wide, so the display caret and column move
// in steps of 4 while the text caret moves over whole characters or words: in "A[CR]B" Right goes
// from caret 1 to 5 and from display caret 4 to 8.
TEST_F(KeyTypingTest, DecimalDisplayMovesByGroupsAndTakesNoTyping) {
  struct Case {
    const char* what;
    std::string text;
    int caret;
    int displayCaret;
    int column;
    std::vector<PcKey> keys;
    std::string expectedText;
    int expectedCaret;
    int expectedDisplayCaret;
    int expectedColumn;
  };
  const Case cases[] = {
      {"Right jumps to the next group, the caret by one character", "AB", 0, 0, 0, {kRight}, "AB", 1, 4, 4},
      {"Right at the last group goes to the end", "AB", 1, 4, 4, {kRight, kRight}, "AB", 2, 8, 8},
      {"Left snaps back to the group before", "AB", 2, 8, 8, {kLeft}, "AB", 1, 4, 4},
      {"End goes past the last group", "A[CR]", 0, 0, 0, {kEnd}, "A[CR]", 5, 8, 8},
      {"Right over a word puts the caret behind the whole word", "A[CR]B", 1, 4, 4, {kRight}, "A[CR]B", 5, 8, 8},
      {"Left over a word", "A[CR]B", 5, 8, 8, {kLeft}, "A[CR]B", 1, 4, 4},
      {"Backspace removes the group before the caret", "ABC", 2, 8, 8, {kBackspace}, "AC", 1, 4, 4},
      {"Backspace removes a word whole", "A[CR]B", 5, 8, 8, {kBackspace}, "AB", 1, 4, 4},
      {"Backspace removes an escaped bracket whole", "A[[B", 3, 8, 8, {kBackspace}, "AB", 1, 4, 4},
      {"Delete removes the group at the caret", "A[Caps]B", 1, 4, 4, {kDelete}, "AB", 1, 4, 4},
      // "[De[[lay5]" shows as [91][Delay5]: the word's own characters are "[De" and "lay5]", the escape is apart.
      {"Backspace on a word keeps the escape inside it", "[De[[lay5]", 10, 12, 12, {kBackspace}, "[[", 2, 4, 4},
      {"Delete on a word keeps the escape inside it", "[De[[lay5]", 0, 4, 4, {kDelete}, "[[", 0, 4, 4},
      {"typing and words insert nothing", "AB", 1, 4, 4, {Letter('C'), kEsc, kF1, kEsc, kEsc, kEnter}, "AB", 1, 4, 4},
      {"a keypad digit moves as its other key", "AB", 1, 4, 4, {kPad7NumLock}, "AB", 0, 0, 0},
  };
  // Every case forces an ASCII key with the decimal display on, so only the movement and deletion
  // rules are exercised.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedText() = c.text;
    SetMode(ViewState::kAsciiMode);
    State().asciiDisplayMode = true;
    State().caret = c.caret;
    State().codeDisplayCaret = c.displayCaret;
    State().caretColumn = c.column;
    Type(c.keys);
    EXPECT_EQ(SelectedText(), c.expectedText);
    EXPECT_EQ(State().caret, c.expectedCaret);
    EXPECT_EQ(State().codeDisplayCaret, c.expectedDisplayCaret);
    EXPECT_EQ(State().caretColumn, c.expectedColumn);
  }
}

// The space a Backspace frees is the word's own: [Delay5] is two bytes, the escaped bracket one more.
TEST_F(KeyTypingTest, DecimalBackspaceOnAWordFreesOnlyTheWordsBytes) {
  // Caret 10 is the end of the text and display caret 12 lies behind [91] (4 columns) and [Delay5]
  // (8 columns).
  SelectedText() = "[De[[lay5]";
  SetMode(ViewState::kAsciiMode);
  State().asciiDisplayMode = true;
  State().caret = 10;
  State().codeDisplayCaret = 12;
  State().caretColumn = 12;
  const int before = Doc().SpaceLeft();
  Type({kBackspace});
  EXPECT_EQ(Doc().SpaceLeft() - before, 2);
}

// In the decimal display a scan-code key ignores Right, Backspace and Delete, so both carets stay
// at 0.
TEST_F(KeyTypingTest, DecimalDisplayOfAScanCodeKeyDoesNotMove) {
  SelectedText() = "[F1]";
  SetMode(ViewState::kScanCodeMode);
  State().asciiDisplayMode = true;
  Type({kRight, kBackspace, kDelete});
  EXPECT_EQ(SelectedText(), "[F1]");
  EXPECT_EQ(State().caret, 0);
  EXPECT_EQ(State().codeDisplayCaret, 0);
}

// With one byte left, 'a' fits and brings the space to 0, after which 'b' is refused.
TEST_F(KeyTypingTest, TypingStopsWhenTheSpaceRunsOut) {
  SelectedText().clear();
  LeaveSpace(1);
  Type({Letter('A')});
  EXPECT_EQ(SelectedText(), "a");
  EXPECT_EQ(Doc().SpaceLeft(), 0);
  Type({Letter('B')});
  EXPECT_EQ(SelectedText(), "a");
  // Refused, yet the key counts as edited and the ESC prefix is gone.
  State().escPrefix = true;
  Type({Letter('G')});
  EXPECT_FALSE(State().escPrefix);
  // With no space left, ESC F1 is refused too, while the defined mark shows that the refused keys
  // still counted as edits.
  Type({kEsc, kF1});
  EXPECT_EQ(SelectedText(), "a");
  EXPECT_EQ(Doc().definedMarks[static_cast<std::size_t>(State().selectedKeyNumber - 1)], 0);
}

TEST_F(KeyTypingTest, AWordNeedsOnlySomeSpaceLeft) {
  SelectedText().clear();
  SetMode(ViewState::kScanCodeMode);
  LeaveSpace(1);
  // [F1] takes one byte and the scan-code marker one more: the space goes below 0.
  Type({kEsc, kF1});
  EXPECT_EQ(SelectedText(), "[F1]");
  EXPECT_EQ(Doc().SpaceLeft(), -1);
  // At -1 bytes free, ESC E and ESC F2 insert nothing, and the ESC prefix is still cleared.
  Type({kEsc, Letter('E'), kEsc, kF2});
  EXPECT_EQ(SelectedText(), "[F1]");
  EXPECT_FALSE(State().escPrefix);
}

// On the TQ480 an edit of key 161 copies its resulting text to key 122: Backspace empties both, a
// Delete with nothing to delete leaves 161 at "x" and gives 122 "x", and an edit of key 160 leaves
// 122 at "old".
TEST_F(KeyTypingTest, KeyLockEditsReachItsPairOnTheTQ480) {
  struct Case {
    const char* what;
    std::int32_t model;
    int keyNumber;
    PcKey key;
    std::string pairText;
  };
  const Case cases[] = {
      {"TQ480 KeyLock, Backspace", kModelTQ480, 161, kBackspace, ""},
      {"TQ480 KeyLock, Delete with nothing to delete", kModelTQ480, 161, kDelete, "x"},
      {"another key on the TQ480", kModelTQ480, 160, kBackspace, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State().selectedKeyNumber = c.keyNumber;
    TextOfKeyNumber(c.keyNumber) = "x";
    TextOfKeyNumber(122) = "old";
    State().caret = 1;
    State().caretColumn = 1;
    Type({c.key});
    EXPECT_EQ(TextOfKeyNumber(122), c.pairText);
  }
}

// Builds the view with the model value 2014 passed to ViewTest.
class KeyTypingTQ210Test : public ViewTest {
 protected:
  KeyTypingTQ210Test() : ViewTest(2014) {}
};

// Here Backspace (virtual key 8, data 0x0E) empties key 161, but key 122 keeps "old".
TEST_F(KeyTypingTQ210Test, OtherModelsHaveNoKeyLockPair) {
  State().selectedKeyNumber = 161;
  TextOfKeyNumber(161) = "x";
  TextOfKeyNumber(122) = "old";
  State().caret = 1;
  State().caretColumn = 1;
  View().OnKeyDown(8, 1, 0x0E);
  EXPECT_EQ(TextOfKeyNumber(161), "");
  EXPECT_EQ(TextOfKeyNumber(122), "old");
}

// Caps Lock upper-cases letters and Shift inverts it, Shift gives the US symbols of digits and OEM
// keys, keypad keys ignore Shift, and Enter gives [CR] as ASCII but [Enter] as a word; virtual key
// 226 has no ASCII character but a word holding its own byte 0xE2, and virtual key 0 gives empty
// results for both.
TEST(KeyConversionTest, VirtualKeysGiveTheUsCharactersAndWords) {
  struct Case {
    int virtualKey;
    bool shift;
    bool caps;
    std::string ascii;
    std::string word;
  };
  const Case cases[] = {
      {'A', false, false, "a", "[A]"}, {'A', true, false, "A", "[A]"},   {'Z', false, true, "Z", "[Z]"},
      {'Z', true, true, "z", "[Z]"},   {'0', false, false, "0", "[0]"},  {'0', true, false, ")", "[0]"},
      {'2', true, false, "@", "[2]"},  {'9', true, false, "(", "[9]"},   {96, true, false, "0", "[PAD0]"},
      {105, false, false, "9", "[PAD9]"}, {106, false, false, "*", "[PAD*]"}, {107, true, false, "+", "[PAD+]"},
      {108, false, false, ",", "[PAD,]"}, {109, false, false, "-", "[PAD-]"}, {110, false, false, ".", "[PAD.]"},
      {111, false, false, "/", "[PAD/]"}, {12, true, false, "5", "[PAD5]"}, {13, false, false, "[CR]", "[Enter]"},
      {32, true, false, " ", "[Space]"}, {186, false, false, ";", "[;]"}, {186, true, false, ":", "[;]"},
      {187, true, false, "+", "[=]"},   {188, true, false, "<", "[,]"},  {189, true, false, "_", "[-]"},
      {190, true, false, ">", "[.]"},   {191, true, false, "?", "[/]"},  {192, true, false, "~", "[`]"},
      {219, false, false, "[", "[{]"},  {219, true, false, "{", "[{]"},  {220, false, false, "\\", "[\\]"},
      {220, true, false, "|", "[\\]"},  {221, true, false, "}", "[}]"},  {222, false, false, "'", "[']"},
      {222, true, false, "\"", "[']"},  {226, false, false, "", "[\xE2]"}, {0, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.virtualKey);
    EXPECT_EQ(AsciiForKey(c.virtualKey, c.shift, c.caps), c.ascii);
    EXPECT_EQ(ScanCodeWordForKey(c.virtualKey), c.word);
  }
}

}  // namespace
}  // namespace zarvo::testing
