// Undo and redo of every kind of edit, the modified flag at each step, the saved state and the step limit.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "KeyboardViewFixture.h"
#include "ScriptedEditorDialogs.h"
#include "TextTemplate.h"
#include "commands/CommandIds.h"
#include "commands/DocumentCommands.h"
#include "settings/SettingsCommands.h"
#include "testing/MemoryClipboard.h"
#include "typing/ClipboardCommands.h"
#include "typing/KeyEditCommands.h"
#include "view/EditHistory.h"

namespace zarvo::testing {
namespace {

using namespace command;

struct Stroke {
  int virtualKey;
  std::uint16_t keyData;
};
constexpr Stroke kA{'A', 0x1E}, kB{'B', 0x30}, kC{'C', 0x2E}, kEsc{27, 0x01}, kF1{112, 0x3B}, kDown{40, 0x150},
    kUp{38, 0x148}, kBackspace{8, 0x0E};

class EditHistoryTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    InstallKeyEditCommands(View(), dialogs_, ui_);
    InstallSettingsCommands(View(), dialogs_);
    InstallClipboardCommands(View(), clipboard_, ui_);
    documentCommands_ = std::make_unique<DocumentCommands>(
        Doc(), [this](const std::function<void()>& change) { View().RunAsStep(change); });
    // New and Load reset the view as the front ends do.
    Doc().SetChangeListener([this](DocumentChange change) {
      if (change == DocumentChange::Replaced) View().OnInitialUpdate();
    });
  }

  void Press(std::initializer_list<Stroke> keys) {
    for (const Stroke& key : keys) View().OnKeyDown(key.virtualKey, 1, key.keyData);
  }
  void Run(CommandId id) {
    ASSERT_TRUE(View().OnCommand(id) || documentCommands_->OnCommand(id)) << id;
  }
  bool Enabled(CommandId id) { return View().OnUpdateCommand(id).value_or(CommandState{false, false}).enabled; }
  EditState Now() { return CaptureEditState(Doc(), State()); }
  std::string TextAt(int listPosition) { return TextOfKeyNumber(Doc().KeyNumberAt(listPosition)); }

  // The whole state that undo must give back, compared field by field so a failure names what differs.
  void ExpectSame(const EditState& expected, const EditState& actual) {
    EXPECT_FALSE(IsEdited(expected, actual));
    EXPECT_EQ(expected.document.keyTexts, actual.document.keyTexts);
    EXPECT_EQ(expected.document.keyNames, actual.document.keyNames);
    EXPECT_EQ(expected.document.blankMarks, actual.document.blankMarks);
    EXPECT_EQ(expected.document.definedMarks, actual.document.definedMarks);
    EXPECT_EQ(expected.document.image, actual.document.image);
    EXPECT_EQ(expected.document.modelCode, actual.document.modelCode);
    EXPECT_EQ(expected.document.title, actual.document.title);
    EXPECT_EQ(expected.keyModes, actual.keyModes);
    EXPECT_EQ(expected.selectedPosition, actual.selectedPosition);
    EXPECT_EQ(expected.selectedKeyNumber, actual.selectedKeyNumber);
    EXPECT_EQ(expected.caret, actual.caret);
    EXPECT_EQ(expected.asciiDisplayMode, actual.asciiDisplayMode);
  }

  ScriptedEditorDialogs dialogs_;
  std::unique_ptr<DocumentCommands> documentCommands_;
  TempFolder folder_;
};

// Each kind of step: done on a template that differs from no file, undone, redone. The undo gives back exactly the
// state before (which is the saved state, so the modified flag clears), the redo exactly the state after.
TEST_F(EditHistoryTest, EveryKindOfEditUndoesAndRedoes) {
  struct Case {
    const char* what;
    std::function<void()> prepare;  // before the history starts
    std::function<void()> edit;     // exactly one step
  };
  const std::string importFile = folder_ / "import.txt";
  const std::vector<Case> cases = {
      {"typing into one key", nullptr, [&] { Press({kA, kB, kC, kBackspace}); }},
      {"ESC and F1 put in a word", nullptr, [&] { Press({kEsc, kF1}); }},
      {"insert a delay", nullptr,
       [&] {
         dialogs_.delayAnswers.push_back(15);
         Run(InsertDelayTime);
       }},
      {"clear the key", [&] { SelectedText() = "abc"; }, [&] { Run(ClearKey); }},
      {"scan-code mode erases the content", [&] { SelectedText() = "abc"; }, [&] { Run(SetScanCodeMode); }},
      {"ASCII mode on a scan-code key", [&] {
         SelectedText() = "[A]";
         State().keyModes[static_cast<std::size_t>(State().selectedKeyNumber - 1)] = ViewState::kScanCodeMode;
       },
       [&] { Run(SetAsciiMode); }},
      {"an ASCII code in the decimal display",
       [&] {
         SelectedText() = "B";
         Run(SwitchAsciiDisplay);
       },
       [&] {
         dialogs_.asciiCodeAnswers.push_back(65);
         Run(EnterAsciiCode);
       }},
      {"keyboard properties", nullptr,
       [&] {
         dialogs_.keyboardPropertiesAnswers.push_back([](KeyboardSettings& values) {
           values.beepOnKey = !values.beepOnKey;
           return true;
         });
         Run(KeyboardProperties);
       }},
      {"reader properties", nullptr,
       [&] {
         dialogs_.readerPropertiesAnswers.push_back([](ReaderSettings& values) {
           values.cardPrefix = "%B";
           return true;
         });
         Run(ReaderProperties);
       }},
      {"model change", [&] { SelectedText() = "abc"; },
       [&] {
         dialogs_.Confirm(true);
         Run(SelectMV150);
       }},
      {"import of a text template", nullptr,
       [&] {
         ui_.ChooseFile(importFile);
         Run(ImportText);
       }},
      {"paste", nullptr,
       [&] {
         clipboard_.text = "[CR]x";
         Run(Paste);
       }},
      {"cut", [&] { SelectedText() = "[F2]"; }, [&] { Run(Cut); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Doc().OnNewDocument();
    ASSERT_FALSE(View().CanUndo());
    {
      // A text template whose first key says so, for the import.
      KeyNames names = Doc().keyNames;
      KeyTexts texts{};
      names[0] = "Imported";
      texts[static_cast<std::size_t>(Doc().KeyNumberAt(0) - 1)] = "[F5]";
      ASSERT_TRUE(WriteFileAtomically(importFile, FormatTextTemplate(names, texts, Doc().ModelTables(),
                                                                     Doc().KeyCount()), SystemFileOperations())
                      .Ok());
    }
    Press({kDown, kUp});  // the caret and selection as a user leaves them; sets the modified flag
    if (c.prepare) c.prepare();
    Doc().SetModifiedFlag(false);
    const EditState before = Now();
    c.edit();
    const EditState after = Now();
    ASSERT_TRUE(IsEdited(before, after));
    ASSERT_TRUE(Enabled(Undo));
    EXPECT_FALSE(Enabled(Redo));

    Run(Undo);
    ExpectSame(before, Now());
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Enabled(Undo));
    EXPECT_TRUE(Enabled(Redo));

    Run(Redo);
    ExpectSame(after, Now());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Enabled(Undo));
    EXPECT_FALSE(Enabled(Redo));
  }
}

// Typing is one step per run of typing into one key; selecting another key or running a command starts the next.
TEST_F(EditHistoryTest, TypingGroupsByKey) {
  const int first = State().selectedPosition;
  Press({kA, kB});
  Press({kDown});
  const int second = State().selectedPosition;
  Press({kC});
  Press({kUp, kA});  // back to the first key: a run of its own
  dialogs_.delayAnswers.push_back(2);
  Run(InsertDelayTime);
  Press({kB, kC});  // after a command
  EXPECT_EQ(TextAt(first), "a[Delay2]bcab");
  EXPECT_EQ(View().History().UndoCount(), 5u);

  const std::vector<std::pair<std::string, std::string>> afterEachUndo = {
      {"a[Delay2]ab", "c"}, {"aab", "c"}, {"ab", "c"}, {"ab", ""}, {"", ""}};
  for (const auto& [firstText, secondText] : afterEachUndo) {
    SCOPED_TRACE(firstText + "|" + secondText);
    Run(Undo);
    EXPECT_EQ(TextAt(first), firstText);
    EXPECT_EQ(TextAt(second), secondText);
  }
  EXPECT_EQ(State().selectedPosition, first);
  EXPECT_FALSE(View().CanUndo());
}

// The modified flag: every key press sets it; undoing back to the saved state clears it, anything else sets it; redo
// sets it. A save or a load is where the saved state is; New and Load start a fresh history.
TEST_F(EditHistoryTest, ModifiedFlagFollowsTheSavedState) {
  const std::string file = folder_ / "saved.tpl";
  Press({kA});
  Press({kDown, kB});
  ui_.ChooseFile(file);
  Run(SaveAs);
  ASSERT_FALSE(Doc().IsModified());
  Press({kC});  // typing on after the save is a step of its own
  struct Expect {
    CommandId id;
    bool modified;
    const char* text;  // of the second key
  };
  const Expect steps[] = {
      {Undo, false, "b"},  // back at the saved state
      {Undo, true, ""},    // before it
      {Redo, true, "b"},   // the saved state again, but redo always sets it
      {Undo, true, ""},
      {Redo, true, "b"},
      {Redo, true, "bc"},
      {Undo, false, "b"},
  };
  for (const Expect& step : steps) {
    SCOPED_TRACE(std::to_string(&step - steps));
    Run(step.id);
    EXPECT_EQ(Doc().IsModified(), step.modified);
    EXPECT_EQ(TextAt(State().selectedPosition), step.text);
  }
  // F1 without ESC sets the flag without a step; undo back to the saved state clears it again.
  Press({kF1});
  EXPECT_TRUE(Doc().IsModified());
  Run(Redo);
  Run(Undo);
  EXPECT_FALSE(Doc().IsModified());

  // A new step after undoing past the save: the saved state can never come back.
  Run(Undo);
  Press({kA});
  Run(Undo);
  EXPECT_TRUE(Doc().IsModified());

  // Load starts a fresh history that stands at the saved state.
  ui_.Answer(QuestionAnswer::No);
  ASSERT_TRUE(Doc().OpenDocumentFile(file));
  EXPECT_FALSE(View().CanUndo());
  EXPECT_FALSE(View().CanRedo());
  EXPECT_EQ(Doc().Title(), "saved.tpl");
  Press({kC});
  Run(Undo);
  EXPECT_FALSE(Doc().IsModified());
  Doc().OnNewDocument();
  EXPECT_FALSE(View().CanUndo());
  EXPECT_FALSE(View().CanRedo());
}

// Undo of a model change after a save keeps the caption that names the file; without a file the caption goes
// back with the model.
TEST_F(EditHistoryTest, CaptionFollowsUndoUnlessItNamesTheFile) {
  dialogs_.Confirm(true);
  Run(SelectMV110);
  EXPECT_EQ(Doc().Title(), "Template : MV110");
  EXPECT_FALSE(Enabled(ReaderProperties));
  Run(Undo);
  EXPECT_EQ(Doc().Title(), "Template : TQ480");
  EXPECT_EQ(Doc().ModelCode(), kModelTQ480);
  EXPECT_EQ(profile_.ReadModelCode(), kModelTQ480);  // the profile follows the model put back
  EXPECT_TRUE(Enabled(ReaderProperties));
  Run(Redo);
  EXPECT_EQ(profile_.ReadModelCode(), kModelMV110);
  ui_.ChooseFile(folder_ / "mv.tpl");
  Run(SaveAs);
  Run(Undo);
  EXPECT_EQ(Doc().Title(), "mv.tpl");
  EXPECT_EQ(Doc().ModelCode(), kModelTQ480);
  EXPECT_TRUE(Doc().IsModified());
}

// Commands that change nothing are no step: a cancelled dialog, properties left as they were, a copy.
TEST_F(EditHistoryTest, NoStepWithoutAChange) {
  Run(InsertDelayTime);  // cancelled
  dialogs_.keyboardPropertiesAnswers.push_back([](KeyboardSettings&) { return true; });
  Run(KeyboardProperties);
  EXPECT_TRUE(Doc().IsModified());  // OK marks the template modified all the same
  SelectedText() = "x";
  Run(Copy);
  EXPECT_EQ(clipboard_.text, "x");
  Press({kDown, kUp});
  EXPECT_FALSE(View().CanUndo());
}

// The oldest steps go once there are more than the limit; the newest stay and undo in order.
TEST(EditHistoryLimit, KeepsTheNewestSteps) {
  EditHistory history(3);
  history.Clear();
  std::vector<EditState> states(6);
  for (std::size_t i = 0; i < states.size(); ++i) {
    states[i].caret = static_cast<int>(i);
    if (i > 0) history.Record(states[i - 1]);
  }
  EXPECT_EQ(history.UndoCount(), 3u);
  for (int expected : {4, 3, 2}) {
    const std::optional<EditState> back = history.Undo(EditState{});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->caret, expected);
  }
  EXPECT_FALSE(history.Undo(EditState{}));
  EXPECT_EQ(history.RedoCount(), 3u);
  EXPECT_EQ(EditHistory::kStepLimit, 100u);
}

TEST_F(EditHistoryTest, TheViewKeepsAtMostTheLimit) {
  for (std::size_t i = 0; i < EditHistory::kStepLimit + 5; ++i) {
    Press({kA});
    Press({i % 2 == 0 ? kDown : kUp});
  }
  EXPECT_EQ(View().History().UndoCount(), EditHistory::kStepLimit);
  while (View().CanUndo()) Run(Undo);
  // The first five typed keys are beyond the limit: their "a"s stay.
  EXPECT_EQ(TextAt(0), "aaa");
  EXPECT_TRUE(Doc().IsModified());
}

}  // namespace
}  // namespace zarvo::testing
