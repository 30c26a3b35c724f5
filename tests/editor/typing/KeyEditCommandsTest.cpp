// The Key Edit commands on the selected key, with the value dialogs answered from a script.
#include <optional>
#include <string>

#include "ScriptedEditorDialogs.h"
#include "KeyboardViewFixture.h"
#include "commands/CommandIds.h"
#include "typing/KeyEditCommands.h"
#include "view/KeySelection.h"

namespace zarvo::testing {
namespace {

using namespace command;

// Fixture that installs the key edit commands on the ViewTest view, with dialogs_ answering the
// value prompts from queued answers and ui_ recording message boxes; every helper works on the
// selected key, whose array index is its key number minus one.
class KeyEditCommandsTest : public ViewTest {
 protected:
  // ViewTest::SetUp has to run first so that View() exists before the commands are installed on
  // it.
  void SetUp() override {
    ViewTest::SetUp();
    InstallKeyEditCommands(View(), dialogs_, ui_);
  }

  // The first assert proves the view knows the command, the second that OnCommand reports it
  // handled; a failing ASSERT returns only from Run, so the calling test still reaches its
  // EXPECTs.
  void Run(CommandId id) {
    ASSERT_TRUE(View().HandlesCommand(id)) << id;
    ASSERT_TRUE(View().OnCommand(id));
  }
  // A command with no update state counts as disabled through the {false, false} fallback.
  bool Enabled(CommandId id) { return View().OnUpdateCommand(id).value_or(CommandState{false, false}).enabled; }
  // Key numbers count from 1 and the arrays from 0, so key 1 sits at index 0.
  std::size_t SelectedIndex() { return static_cast<std::size_t>(State().selectedKeyNumber - 1); }
  void SetMode(std::uint8_t mode) { State().keyModes[SelectedIndex()] = mode; }
  // Pads a different key (key 3 when key 2 is selected, else key 2) with 'x' so the document's
  // SpaceLeft ends at exactly space; SpaceLeft is read after the clear, so with 100 bytes free and
  // space 1 the key gets 99 bytes; space must not exceed what is free after the clear.
  void LeaveSpace(int space) {
    std::string& other = TextOfKeyNumber(State().selectedKeyNumber == 2 ? 3 : 2);
    other.clear();
    other.assign(static_cast<std::size_t>(Doc().SpaceLeft() - space), 'x');
    ASSERT_EQ(Doc().SpaceLeft(), space);
  }

  // With no answer queued a dialog is shown and counts as cancelled, which
  // CancelledDialogsChangeNothing relies on.
  ScriptedEditorDialogs dialogs_;
};

// The expected caret is the start caret plus the length of the inserted text, e.g. "[Caps]" (6) at
// caret 1 gives 7; the column rises the same way but stops at 85, so "[Separator]" at column 84
// only reaches 85 while the caret goes from 89 to 100.
TEST_F(KeyEditCommandsTest, InsertionsGoInAtTheCaret) {
  struct Case {
    const char* what;
    CommandId id;
    std::string text;
    int caret;
    int column;
    std::optional<int> number;        // delay, shift level or ASCII code answer
    std::optional<std::string> word;  // scan code answer
    std::string expectedText;
    int expectedCaret;
    int expectedColumn;
  };
  // ASCII code 91 goes in as a single "[" rather than an escaped pair, and the empty scan code
  // answer is accepted yet inserts nothing.
  const Case cases[] = {
      {"caps code in the middle", InsertCapsCode, "AB", 1, 1, {}, {}, "A[Caps]B", 7, 7},
      {"level separator at column 84", EnterLevelSeparator, std::string(90, 'a'), 89, 84, {}, {},
       std::string(89, 'a') + "[Separator]a", 100, 85},
      {"delay 100", InsertDelayTime, "", 0, 0, 100, {}, "[Delay100]", 10, 10},
      {"delay 15 at the end", InsertDelayTime, "A", 1, 1, 15, {}, "A[Delay15]", 10, 10},
      {"shift level 9", EnterShiftLevel, "", 0, 0, 9, {}, "[ShiftLevel9]", 13, 13},
      {"ASCII code 65 in front of BC", EnterAsciiCode, "BC", 0, 0, 65, {}, "ABC", 1, 1},
      {"ASCII code 91 is a lone bracket", EnterAsciiCode, "", 0, 0, 91, {}, "[", 1, 1},
      {"ASCII code 200 unchanged", EnterAsciiCode, "", 0, 0, 200, {}, "\xC8", 1, 1},
      {"a scan code word", SelectScanCode, "[F1]", 4, 4, {}, std::string("[F6]"), "[F1][F6]", 8, 8},
      {"free text from the scan code box", SelectScanCode, "", 0, 0, {}, std::string("[Nothing]"), "[Nothing]", 9,
       9},
      {"the empty scan code entry", SelectScanCode, "[F1]", 4, 4, {}, std::string(), "[F1]", 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedText() = c.text;
    // The scan code command runs on a scan-code key and every other command on an ASCII key, the
    // modes in which UpdateRulesFollowTheKeyAfterEachCommand finds them enabled.
    SetMode(c.id == SelectScanCode ? ViewState::kScanCodeMode : ViewState::kAsciiMode);
    State().caret = c.caret;
    State().caretColumn = c.column;
    // Modified flag and both marks are set to the opposite of what is expected, so each case
    // proves the command itself clears the marks and marks the document.
    Doc().SetModifiedFlag(false);
    Doc().blankMarks[SelectedIndex()] = 1;
    Doc().definedMarks[SelectedIndex()] = 1;
    // The one number goes into all three numeric queues, and the command only reads its own; cases
    // without a number open no dialog.
    if (c.number) {
      dialogs_.delayAnswers = {c.number};
      dialogs_.shiftLevelAnswers = {c.number};
      dialogs_.asciiCodeAnswers = {c.number};
    }
    // An empty word is still an answer: the dialog is confirmed, nothing is inserted, yet the
    // document is marked and both marks cleared.
    if (c.word) dialogs_.scanCodeAnswers = {c.word};
    // Cleared per case so that exactly one full repaint must come from this command.
    repaints_.clear();
    Run(c.id);
    EXPECT_EQ(SelectedText(), c.expectedText);
    EXPECT_EQ(State().caret, c.expectedCaret);
    EXPECT_EQ(State().caretColumn, c.expectedColumn);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Doc().blankMarks[SelectedIndex()], 0);
    EXPECT_EQ(Doc().definedMarks[SelectedIndex()], 0);
    EXPECT_EQ(repaints_, std::vector<KeyboardView::RepaintArea>{KeyboardView::RepaintArea::All});
  }
}

// Nothing is queued, so every dialog is cancelled and text, modified flag and repaints stay
// untouched; the counts after the loop show each dialog appeared exactly once across the four
// runs.
TEST_F(KeyEditCommandsTest, CancelledDialogsChangeNothing) {
  for (CommandId id : {InsertDelayTime, EnterShiftLevel, EnterAsciiCode, SelectScanCode}) {
    SCOPED_TRACE(id);
    SetMode(id == SelectScanCode ? ViewState::kScanCodeMode : ViewState::kAsciiMode);
    SelectedText().clear();
    Doc().SetModifiedFlag(false);
    repaints_.clear();
    Run(id);
    EXPECT_EQ(SelectedText(), "");
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_TRUE(repaints_.empty());
  }
  EXPECT_EQ(dialogs_.delayShown, 1);
  EXPECT_EQ(dialogs_.shiftLevelShown, 1);
  EXPECT_EQ(dialogs_.asciiCodeShown, 1);
  EXPECT_EQ(dialogs_.scanCodeShown, 1);
}

// With no space left the delay is refused but still counts as an edit (modified, defined mark
// cleared); with one byte left the whole [Delay5] goes in and the space falls from 1 to -1, so
// only some free space is required, not room for the whole word.
TEST_F(KeyEditCommandsTest, InsertionNeedsOnlySomeSpaceLeft) {
  SelectedText().clear();
  LeaveSpace(0);
  Doc().SetModifiedFlag(false);
  dialogs_.delayAnswers = {5};
  Run(InsertDelayTime);
  EXPECT_EQ(SelectedText(), "");
  EXPECT_TRUE(Doc().IsModified());
  EXPECT_EQ(Doc().definedMarks[SelectedIndex()], 0);

  LeaveSpace(1);
  dialogs_.delayAnswers = {5};
  Run(InsertDelayTime);
  EXPECT_EQ(SelectedText(), "[Delay5]");
  EXPECT_EQ(Doc().SpaceLeft(), -1);
}

// In the decimal display caps, delay and separator insertions send caret, display caret and column
// to 0, while an ASCII code keeps them; both answers are queued every round so whichever command
// runs finds one.
TEST_F(KeyEditCommandsTest, FunctionCodesSendTheCaretsHomeInTheDecimalDisplay) {
  struct Case {
    CommandId id;
    bool home;
  };
  for (const Case& c : {Case{InsertCapsCode, true}, Case{InsertDelayTime, true}, Case{EnterLevelSeparator, true},
                        Case{EnterAsciiCode, false}}) {
    SCOPED_TRACE(c.id);
    SelectedText() = "AB";
    State().asciiDisplayMode = true;
    State().caret = 1;
    State().codeDisplayCaret = 4;
    State().caretColumn = 4;
    dialogs_.delayAnswers = {1};
    dialogs_.asciiCodeAnswers = {67};
    Run(c.id);
    EXPECT_EQ(State().caret == 0 && State().codeDisplayCaret == 0 && State().caretColumn == 0, c.home);
  }
}

TEST_F(KeyEditCommandsTest, AsciiCodeInTheDecimalDisplayGoesInFrontOfTheGroupAtTheCaret) {
  SelectedText() = "A[CR]B";
  State().asciiDisplayMode = true;
  // A click on the [66] group, the third one.
  State().codeDisplayCaret = 0;
  State().caretColumn = 0;
  // The click puts the display caret at 8, behind two groups of four columns, and the text caret
  // at 5, behind "A[CR]".
  ASSERT_EQ(ClickView(State(), Doc(), 99 + 7 * 9, 340), ClickOutcome::CaretPlaced);
  EXPECT_EQ(State().codeDisplayCaret, 8);
  EXPECT_EQ(State().caret, 5);
  dialogs_.asciiCodeAnswers = {67};
  Run(EnterAsciiCode);
  // The new C goes in front of B, and the caret stays at 5 in front of it while the column follows
  // the display caret.
  EXPECT_EQ(SelectedText(), "A[CR]CB");
  EXPECT_EQ(State().caret, 5);
  EXPECT_EQ(State().codeDisplayCaret, 8);
  EXPECT_EQ(State().caretColumn, 8);
  EXPECT_EQ(Doc().definedMarks[SelectedIndex()], 0);
}

// Clearing key 161 also empties key 122, while clearing key 160 leaves it; in both cases every
// caret goes to 0 and only the key information area is repainted.
TEST_F(KeyEditCommandsTest, ClearKeyEmptiesTheKeyAndItsKeyLockPair) {
  struct Case {
    const char* what;
    int keyNumber;
    std::string pairAfter;
  };
  const Case cases[] = {{"the KeyLock key", 161, ""}, {"another key", 160, "pair"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State().selectedKeyNumber = c.keyNumber;
    TextOfKeyNumber(c.keyNumber) = "abc";
    TextOfKeyNumber(122) = "pair";
    State().caret = 2;
    State().caretColumn = 2;
    State().codeDisplayCaret = 3;
    Doc().SetModifiedFlag(false);
    repaints_.clear();
    Run(ClearKey);
    EXPECT_EQ(TextOfKeyNumber(c.keyNumber), "");
    EXPECT_EQ(TextOfKeyNumber(122), c.pairAfter);
    EXPECT_EQ(State().caret, 0);
    EXPECT_EQ(State().caretColumn, 0);
    EXPECT_EQ(State().codeDisplayCaret, 0);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(repaints_, std::vector<KeyboardView::RepaintArea>{KeyboardView::RepaintArea::KeyInformation});
  }
}

// A mode change empties the text only when the mode really changes; in every case the decimal
// display is switched off and the caret goes home, yet neither the modified flag nor the defined
// mark is touched.
TEST_F(KeyEditCommandsTest, ModeCommandsEmptyAKeyOfTheOtherModeWithoutMarkingAnything) {
  struct Case {
    const char* what;
    CommandId id;
    std::uint8_t modeBefore;
    std::string text;
    std::string textAfter;
    std::uint8_t modeAfter;
  };
  const Case cases[] = {
      {"scan-code mode on an ASCII key", SetScanCodeMode, ViewState::kAsciiMode, "abc", "", ViewState::kScanCodeMode},
      {"ASCII mode on a scan-code key", SetAsciiMode, ViewState::kScanCodeMode, "[F1]", "", ViewState::kAsciiMode},
      {"ASCII mode on an ASCII key", SetAsciiMode, ViewState::kAsciiMode, "abc", "abc", ViewState::kAsciiMode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SelectedText() = c.text;
    SetMode(c.modeBefore);
    State().asciiDisplayMode = true;
    State().caret = 1;
    State().caretColumn = 1;
    Doc().SetModifiedFlag(false);
    Doc().definedMarks[SelectedIndex()] = 1;
    Run(c.id);
    EXPECT_EQ(SelectedText(), c.textAfter);
    EXPECT_EQ(State().keyModes[SelectedIndex()], c.modeAfter);
    EXPECT_FALSE(State().asciiDisplayMode);
    EXPECT_EQ(State().caret, 0);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().definedMarks[SelectedIndex()], 1);
  }
}

// A text that parses as ASCII and words toggles the decimal display and homes caret and column;
// "A[F1]" is refused with one message box, leaving display mode and caret unchanged.
TEST_F(KeyEditCommandsTest, SwitchingTheDisplayNeedsAnAsciiText) {
  SelectedText() = "A[CR]";
  State().caret = 2;
  State().caretColumn = 2;
  Run(SwitchAsciiDisplay);
  EXPECT_TRUE(State().asciiDisplayMode);
  EXPECT_EQ(State().caret, 0);
  EXPECT_EQ(State().caretColumn, 0);
  Run(SwitchAsciiDisplay);
  EXPECT_FALSE(State().asciiDisplayMode);
  EXPECT_TRUE(ui_.Shown().empty());

  SelectedText() = "A[F1]";
  State().caret = 2;
  Run(SwitchAsciiDisplay);
  EXPECT_FALSE(State().asciiDisplayMode);
  EXPECT_EQ(State().caret, 2);
  ASSERT_EQ(ui_.Shown().size(), 1u);
  EXPECT_EQ(ui_.Shown()[0].text, "Wrong ASCII or function word!!");
  EXPECT_EQ(ui_.Shown()[0].caption, "Zarvo");
}

// Enablement is re-evaluated from the key's current text and mode: once the text holds
// [ShiftLevel9], shift level is disabled and ClearKey enabled, and after the switch to scan-code
// mode only the scan-code, ASCII-mode, delay and separator commands checked here remain enabled.
TEST_F(KeyEditCommandsTest, UpdateRulesFollowTheKeyAfterEachCommand) {
  SelectedText().clear();
  SetMode(ViewState::kAsciiMode);
  EXPECT_TRUE(Enabled(EnterShiftLevel));
  EXPECT_FALSE(Enabled(ClearKey));
  dialogs_.shiftLevelAnswers = {9};
  Run(EnterShiftLevel);
  EXPECT_EQ(SelectedText(), "[ShiftLevel9]");
  EXPECT_FALSE(Enabled(EnterShiftLevel));
  EXPECT_TRUE(Enabled(ClearKey));
  Run(SetScanCodeMode);
  EXPECT_TRUE(Enabled(SelectScanCode));
  EXPECT_TRUE(Enabled(SetAsciiMode));
  for (CommandId id : {SetScanCodeMode, InsertCapsCode, EnterShiftLevel, EnterAsciiCode, SwitchAsciiDisplay}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Enabled(id));
  }
  EXPECT_TRUE(Enabled(InsertDelayTime));
  EXPECT_TRUE(Enabled(EnterLevelSeparator));
}

}  // namespace
}  // namespace zarvo::testing
